/*
 * Pins down how a text box measures, formats, edits, wraps and places text, without a display
 * object around it. The tests set a default format and then the text, and read back sizes, lines,
 * HTML or the format at a character position. Many expected numbers build on two measurements,
 * 69.322265625 for the width of "Hello World" in Arial 12 and 13.96875 for one line, plus a gutter
 * of 2 on each side. A change of fonts or measuring therefore shows up in several tests at once.
 */
#include <gtest/gtest.h>

#include "platform/text/StyleSheet.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Record.h"
#include "support/TestRuntime.h"

using namespace platform;
using testing_support::RuntimeTest;

namespace {

// Sets only the font and the size. The other properties stay unset, so a caller can add one, such
// as align or leading, before handing the format over.
std::shared_ptr<TextFormat> format(std::string font, double size) {
  auto f = std::make_shared<TextFormat>();
  f->font = std::move(font);
  f->size = size;
  return f;
}

}  // namespace

class TextBoxTest : public RuntimeTest {};

// Fixed strings in fixed fonts: the numbers are pango units (1/1024 px) of DejaVu with
// hinting off, the same on every run and every machine with the same fonts.
TEST_F(TextBoxTest, MeasuresFixedTextExactly) {
  struct Case {
    const char* font;
    double size;
    const char* text;
    double width, height;
  };
  // The sizes are whole multiples of 1/1024, which a double holds exactly: 69.322265625 is 70986 /
  // 1024. They do not include the gutter. Empty text measures 0 by 0, not one line high.
  const std::vector<Case> cases = {
      {"Arial", 12, "Hello World", 69.322265625, 13.96875},
      {"Times New Roman", 20, "Circuit", 69.775390625, 23.28125},
      {"Courier New", 10, "0123456789", 60.205078125, 11.640625},
      {"Arial", 12, "", 0, 0},
  };
  for (const auto& c : cases) {
    TextBox box;
    box.setDefaultTextFormat(*format(c.font, c.size));
    box.setText(c.text);
    const double w = box.textWidth(), h = box.textHeight();
    // Twice: the same numbers.
    TextBox again;
    again.setDefaultTextFormat(*format(c.font, c.size));
    again.setText(c.text);
    // Compared bit for bit, since the same steps must repeat exactly; the checks against the
    // written constants allow the few units of rounding of EXPECT_DOUBLE_EQ.
    EXPECT_EQ(again.textWidth(), w);
    EXPECT_EQ(again.textHeight(), h);
    EXPECT_DOUBLE_EQ(w, c.width) << c.font << " " << c.text;
    EXPECT_DOUBLE_EQ(h, c.height) << c.font << " " << c.text;
  }
}

TEST_F(TextBoxTest, HtmlWithStyleSheetFormatsByTagAndClass) {
  auto sheet = std::make_shared<StyleSheet>();
  // Sizes with and without "px" are both read, and the comment between the rules is skipped. The
  // test stops here if parsing fails, as the later checks depend on these styles.
  ASSERT_TRUE(
      sheet->parseCSS("body { font-family: Arial; font-size: 14px; color: #333333 }\n"
                      "/* classes */ .title { font-size: 20; font-weight: bold } .link { color: "
                      "#0000FF; text-decoration: underline }"));
  // A style given as a record uses the camel-case names of the properties, and joins the rules
  // already parsed instead of replacing them.
  sheet->setStyle(".italic", Value(makeRecord({{"fontStyle", "italic"}, {"letterSpacing", 2}})));
  TextBox box;
  box.setStyleSheet(sheet);
  const std::string html =
      "<body><span class='title'>Titre</span><br/>Un <span class=\"link\"><a "
      "href='event:http://x.fr'>lien</a></span>"
      " &amp; <span class='italic'>fin</span>&nbsp;&#233;</body>";
  box.setHtmlText(html);
  EXPECT_EQ(box.text(), "Titre\rUn lien & fin\u00a0\u00e9");
  EXPECT_EQ(box.htmlText(), html);  // the source is kept while a sheet is set
  struct Expect {
    long at;
    double size;
    std::uint32_t color;
    bool bold, italic, underline;
    std::string url;
  };
  // Positions in "Titre\rUn lien & fin": 0 is the title, 6 the "U" after the line break, 9 the
  // start of "lien", 16 the "f" of "fin". The title has its own size 20 but keeps the body's
  // colour, which shows that a class only overrides what it names.
  const std::vector<Expect> expects = {
      {0, 20, 0x333333, true, false, false, ""},
      {6, 14, 0x333333, false, false, false, ""},
      {9, 14, 0x0000FF, false, false, true, "event:http://x.fr"},
      {16, 14, 0x333333, false, true, false, ""},
  };
  for (const auto& e : expects) {
    auto f = box.getTextFormat(e.at);
    EXPECT_EQ(*f->font, "Arial") << e.at;
    EXPECT_EQ(*f->size, e.size) << e.at;
    EXPECT_EQ(*f->color, e.color) << e.at;
    EXPECT_EQ(*f->bold, e.bold) << e.at;
    EXPECT_EQ(*f->italic, e.italic) << e.at;
    EXPECT_EQ(*f->underline, e.underline) << e.at;
    EXPECT_EQ(*f->url, e.url) << e.at;
  }
  EXPECT_EQ(*box.getTextFormat(16)->letterSpacing, 2);
  // setTextFormat is refused while a sheet is set.
  EXPECT_FALSE(box.setTextFormat(*format("Courier", 30)));
  // A new sheet re-reads the same HTML.
  auto bigger = std::make_shared<StyleSheet>();
  bigger->parseCSS("body { font-size: 30 }");
  // The new sheet has no .title rule, so the title loses its bold and falls back to the body's
  // size 30.
  box.setStyleSheet(bigger);
  EXPECT_EQ(*box.getTextFormat(0)->size, 30);
  EXPECT_FALSE(*box.getTextFormat(0)->bold);
  // Style names are found without regard to case, and the CSS name font-weight is stored as
  // fontWeight. An unknown style gives an empty record, not null.
  EXPECT_EQ(sheet->getStyle(".TITLE")->at("fontWeight").toText(), "bold");
  EXPECT_EQ(sheet->getStyle("none")->size(), 0u);
}

TEST_F(TextBoxTest, HtmlWithoutStyleSheetReadsInlineTags) {
  struct Case {
    const char* html;
    const char* text;
  };
  // Paragraphs are joined by one "\r" with none after the last, and tag names may be in either
  // case. Text that only looks like markup stays as it is: an unknown entity, a "<" before a
  // space, a tag without its ">". Numeric entities may be hexadecimal or decimal, so &#x41; and
  // &#66; give "AB".
  const std::vector<Case> cases = {
      {"<p align='center'>a</p><p>b</p>", "a\rb"},
      {"x<br>y<BR/>z", "x\ry\rz"},
      {"<b>bold <i>both</i></b> none", "bold both none"},
      {"a &lt; b &gt; c &quot;d&quot; &apos;e&apos; &unknown; &#x41;&#66;",
       "a < b > c \"d\" 'e' &unknown; AB"},
      {"1 < 2 and <notatag", "1 < 2 and <notatag"},
      {"<font color='#FF0000' size='+2'>red</font><!-- gone -->", "red"},
      {"unclosed <b>bold", "unclosed bold"},
      {"stray </i>close", "stray close"},
  };
  for (const auto& c : cases) {
    TextBox box;
    box.setHtmlText(c.html);
    EXPECT_EQ(box.text(), c.text) << c.html;
  }
  TextBox box;
  box.setHtmlText("<p align='center'>a</p><p>b</p>");
  EXPECT_EQ(*box.getTextFormat(0)->align, "center");
  // In "a\rb" the line break takes position 1, so the second paragraph starts at 2. Its align is
  // back to left: the centring ends with its own paragraph.
  EXPECT_EQ(*box.getTextFormat(2)->align, "left");
  box.setHtmlText("<font color='#FF0000' size='+2'>r</font><b><u>u</u></b>");
  EXPECT_EQ(*box.getTextFormat(0)->color, 0xFF0000u);
  // A signed size is relative: the default size 12 plus 2 gives 14.
  EXPECT_EQ(*box.getTextFormat(0)->size, 14);
  EXPECT_TRUE(*box.getTextFormat(1)->bold);
  EXPECT_TRUE(*box.getTextFormat(1)->underline);
  // Without a sheet the HTML is written anew from the formats, not kept from the source. Text that
  // came without a paragraph gets one, and each run of equal format gets its own FONT with the
  // full set of attributes, including defaults.
  EXPECT_EQ(box.htmlText(),
            "<P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"14\" COLOR=\"#FF0000\" "
            "LETTERSPACING=\"0\" "
            "KERNING=\"0\">r</FONT><FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" "
            "LETTERSPACING=\"0\" "
            "KERNING=\"0\"><B><U>u</U></B></FONT></P>");
}

TEST_F(TextBoxTest, TextFormatsApplyToTextPresentAndDefaultToTextSetLater) {
  TextBox box;
  box.setDefaultTextFormat(*format("Arial", 10));
  box.setText("abcdef");
  TextFormat red;
  red.color = 0xFF0000;
  red.bold = true;
  // Only the colour and bold are set in this format, so the font and size of the characters are
  // left alone. The end is exclusive: positions 1 and 2 change.
  box.setTextFormat(red, 1, 3);
  TextFormat centred;
  centred.align = "center";
  box.setTextFormat(centred, 4);  // one character; align reaches the whole paragraph
  struct Case {
    long begin, end;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
  };
  // A property that differs within the range comes back empty. From 2 to 4, position 2 is red and
  // bold while 3 is black and plain, so both are empty. Size and align are the same throughout,
  // which is why the loop can read them directly.
  const std::vector<Case> cases = {
      {0, 1, 0x000000, false},
      {1, 3, 0xFF0000, true},
      {0, 3, std::nullopt, std::nullopt},
      {2, 4, std::nullopt, std::nullopt},
      {3, 6, 0x000000, false},
  };
  for (const auto& c : cases) {
    auto f = box.getTextFormat(c.begin, c.end);
    EXPECT_EQ(f->color, c.color) << c.begin << "-" << c.end;
    EXPECT_EQ(f->bold, c.bold) << c.begin << "-" << c.end;
    EXPECT_EQ(*f->size, 10);
    EXPECT_EQ(*f->align, "center");
  }
  // Text set afterwards takes the default format, not what setTextFormat gave.
  box.setText("new text");
  EXPECT_EQ(*box.getTextFormat()->color, 0u);
  EXPECT_EQ(*box.getTextFormat()->align, "left");
  // appendText and replaceText insert in the default format and keep the rest.
  box.setTextFormat(red);
  box.appendText("+");
  // Replaces "new" in the bold text. Position 0 is then inserted text and plain, 4 is the old "t"
  // and still bold, and 8 is the appended "+" and plain.
  box.replaceText(0, 3, "NEW");
  EXPECT_EQ(box.text(), "NEW text+");
  EXPECT_FALSE(*box.getTextFormat(0)->bold);
  EXPECT_TRUE(*box.getTextFormat(4)->bold);
  EXPECT_FALSE(*box.getTextFormat(8)->bold);
}

TEST_F(TextBoxTest, InputRestrictionAndMaxChars) {
  struct Case {
    std::optional<std::string> restrict;
    int maxChars;
    bool multiline;
    std::u32string typed;
    std::string result;
  };
  // A maxChars of 0 means no limit. A leading "^" allows everything but what follows, while a
  // later one takes characters out of the set before it, so "A-Z^Q" refuses only the Q of "PQRS".
  // The last two rows show that a typed "\r" is dropped unless the box is multiline.
  const std::vector<Case> cases = {
      {std::nullopt, 0, false, U"Abc 12!", "Abc 12!"},
      {"A-Z/0-9", 0, false, U"ab/12-x", "AB/12X"},  // refused letters typed in the allowed case
      {"0-9", 0, false, U"a1b2", "12"},
      {"^0-9", 0, false, U"a1b2", "ab"},
      {"A-Z^Q", 0, false, U"PQRS", "PRS"},
      {"a\\-z", 0, false, U"a-zb", "a-z"},  // escaped "-": only a, "-" and z
      {"", 0, false, U"abc", ""},
      {std::nullopt, 3, false, U"abcdef", "abc"},
      {std::nullopt, 0, false, U"a\rb", "ab"},
      {std::nullopt, 0, true, U"a\rb", "a\rb"},
  };
  for (const auto& c : cases) {
    TextBox box;
    box.setInput(true);
    box.setRestrict(c.restrict);
    box.setMaxChars(c.maxChars);
    box.setMultiline(c.multiline);
    box.typeText(c.typed);
    EXPECT_EQ(box.text(), c.result) << (c.restrict ? *c.restrict : "null");
  }
  // maxChars counts the selection being replaced; dynamic fields take no typing.
  TextBox box;
  box.setInput(true);
  box.setMaxChars(4);
  box.setText("abcd");
  // Replacing "bc" leaves two characters, so the limit of 4 has room for two more: X and Y go in,
  // Z is dropped, and the call still returns true. The caret ends behind them, at 1 + 2 = 3.
  box.setSelection(1, 3);
  EXPECT_TRUE(box.typeText(U"XYZ"));
  EXPECT_EQ(box.text(), "aXYd");
  EXPECT_EQ(box.caretIndex(), 3u);
  EXPECT_TRUE(box.editKey(TextBox::EditKey::Backspace));
  EXPECT_EQ(box.text(), "aXd");
  // The box holds three of its four characters, so it is the control character that is refused,
  // not the length.
  EXPECT_FALSE(box.typeText(U"\x01"));
  box.setInput(false);
  EXPECT_FALSE(box.typeText(U"q"));
}

TEST_F(TextBoxTest, AutoSizeFollowsTheTextAndKeepsItsAnchor) {
  struct Case {
    AutoSize mode;
    bool wordWrap;
    // The check below only asks whether this is 0; the direction itself follows from the exact
    // shift expected there.
    double shiftSign;  // -1 left edge moves left, 0 stays
  };
  const std::vector<Case> cases = {{AutoSize::Left, false, 0},
                                   {AutoSize::Center, false, -1},
                                   {AutoSize::Right, false, -1},
                                   {AutoSize::Left, true, 0}};
  for (const auto& c : cases) {
    TextBox box;
    box.setDefaultTextFormat(*format("Arial", 12));
    box.setWidth(20);
    box.setHeight(5);
    box.setWordWrap(c.wordWrap);
    box.setAutoSize(c.mode);
    box.setText("Hello World");
    // Fits the box to the text and returns how far its left edge has to move. The width grows from
    // 20 to 73.32, so a centred box moves by -26.66, half the growth, and a right-aligned one by
    // -53.32, the whole of it.
    const double shift = box.settle();
    if (c.wordWrap) {
      EXPECT_EQ(box.width(), 20);  // the width stays, the height grows with the lines
      EXPECT_GT(box.numLines(), 1);
    } else {
      EXPECT_DOUBLE_EQ(box.width(), 69.322265625 + 4);
      EXPECT_EQ(box.numLines(), 1);
    }
    EXPECT_DOUBLE_EQ(box.height(), box.textHeight() + 4);
    if (c.shiftSign == 0)
      EXPECT_EQ(shift, 0);
    else
      EXPECT_DOUBLE_EQ(shift,
                       c.mode == AutoSize::Center ? (20 - box.width()) / 2 : 20 - box.width());
  }
}

TEST_F(TextBoxTest, WrappingLinesAndScrolling) {
  TextBox box;
  box.setDefaultTextFormat(*format("Arial", 12));
  box.setWidth(80);
  // Less the gutter, 30 remain: two lines take 27.94, a third would need 41.91.
  box.setHeight(34);  // room for two lines of 13.97
  box.setWordWrap(true);
  box.setMultiline(true);
  box.setText("un deux trois quatre cinq six sept huit");
  const int n = box.numLines();
  EXPECT_GE(n, 4);
  TextBox::LineMetrics m;
  ASSERT_TRUE(box.lineMetrics(0, m));
  EXPECT_DOUBLE_EQ(m.height, 13.96875);
  EXPECT_DOUBLE_EQ(m.x, 2);
  // Line numbers here count from 0, so n is already one too far. The scroll positions below count
  // from 1: with two lines visible, the last position is n - 1, which shows lines n - 1 and n.
  EXPECT_FALSE(box.lineMetrics(n, m));
  EXPECT_EQ(box.maxScrollV(), n - 1);
  EXPECT_EQ(box.bottomScrollV(), 2);
  // Values out of range are clamped to 1 and the maximum. The call with 0 also brings the first
  // line back to the top before the point checks.
  box.setScrollV(99);
  EXPECT_EQ(box.scrollV(), n - 1);
  box.setScrollV(0);
  EXPECT_EQ(box.scrollV(), 1);
  // Characters under points: the first one, and nothing in the gutter.
  EXPECT_EQ(box.charIndexAtPoint(3, 5), 0);
  EXPECT_EQ(box.charIndexAtPoint(1, 5), -1);
  EXPECT_EQ(box.lineIndexOfChar(0), 0);
  EXPECT_EQ(box.lineIndexOfChar(box.length() - 1), n - 1);
}

TEST_F(TextBoxTest, AlignmentMarginsAndIndentPlaceLines) {
  const double w = 69.322265625;  // "Hello World" in Arial 12
  struct Case {
    const char* align;
    double leftMargin, rightMargin, indent, boxWidth;
    double x;
  };
  // The gutter leaves 196 of 200, and margins take more. Left with margin 10 and indent 5 gives 2
  // + 10 + 5 = 17; right with a right margin of 10 gives 2 + 186 - 69.32 = 118.68. In the box of
  // 50 plain centring would give about -9.66, so the line is held at the gutter instead.
  const std::vector<Case> cases = {
      {"left", 0, 0, 0, 200, 2},
      {"center", 0, 0, 0, 200, 2 + (196 - w) / 2},
      {"right", 0, 0, 0, 200, 2 + 196 - w},
      {"left", 10, 0, 5, 200, 17},
      {"right", 0, 10, 0, 200, 2 + 186 - w},
      {"center", 0, 0, 0, 50, 2},  // wider than the box: from the left edge
  };
  for (const auto& c : cases) {
    TextBox box;
    auto f = format("Arial", 12);
    f->align = c.align;
    f->leftMargin = c.leftMargin;
    f->rightMargin = c.rightMargin;
    f->indent = c.indent;
    box.setDefaultTextFormat(*f);
    box.setWidth(c.boxWidth);
    box.setText("Hello World");
    TextBox::LineMetrics m;
    ASSERT_TRUE(box.lineMetrics(0, m));
    EXPECT_DOUBLE_EQ(m.x, c.x) << c.align << " " << c.leftMargin << " " << c.rightMargin;
  }
  // Leading adds space after each line but the last.
  TextBox box;
  auto f = format("Arial", 12);
  f->leading = 6;
  box.setDefaultTextFormat(*f);
  box.setText("a\rb");
  EXPECT_DOUBLE_EQ(box.textHeight(), 2 * 13.96875 + 6);
  TextBox::LineMetrics m;
  ASSERT_TRUE(box.lineMetrics(0, m));
  EXPECT_DOUBLE_EQ(m.height, 13.96875 + 6);
}

TEST_F(TextBoxTest, HtmlTextReadBackGivesTheSameTextAndFormats) {
  TextBox first;
  first.setHtmlText(
      "<p align='center'><font face='Arial' size='20' color='#112233'>Titre <b>gras</b></font></p>"
      "<p><i>pench&#233;</i> &amp; <u><a href='event:x' target='_self'>lien</a></u></p>"
      "<textformat leftmargin='8' leading='3'><p>marge</p></textformat>");
  TextBox second;
  // The first box has no sheet, so this is the HTML it writes from its formats, not the source
  // string above.
  second.setHtmlText(first.htmlText());
  EXPECT_EQ(second.text(), first.text());
  EXPECT_EQ(second.htmlText(), first.htmlText());
  // Equal HTML alone would not show a property that the writer leaves out, since it would be
  // missing from both strings. Comparing the formats character by character does.
  for (long i = 0; i < static_cast<long>(first.length()); ++i) {
    auto a = first.getTextFormat(i), b = second.getTextFormat(i);
    EXPECT_EQ(a->font, b->font) << i;
    EXPECT_EQ(a->size, b->size) << i;
    EXPECT_EQ(a->color, b->color) << i;
    EXPECT_EQ(a->bold, b->bold) << i;
    EXPECT_EQ(a->italic, b->italic) << i;
    EXPECT_EQ(a->underline, b->underline) << i;
    EXPECT_EQ(a->url, b->url) << i;
    EXPECT_EQ(a->align, b->align) << i;
    EXPECT_EQ(a->leftMargin, b->leftMargin) << i;
    EXPECT_EQ(a->leading, b->leading) << i;
  }
}
