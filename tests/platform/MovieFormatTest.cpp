// Reading graphics movie files: what a well-formed movie gives, and the first problem of
// a malformed one, with its element and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/movie/MovieFile.h"
#include "platform/movie/MovieFormat.h"
#include "platform/movie/MovieParser.h"
#include "platform/movie/MovieRoot.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {

// A movie whose library starts on line 3 and whose timeline follows it.
std::string movie(const std::string& library, const std::string& timeline = "") {
  return "<movie format=\"1\">\n<library>\n" + library + "\n</library>\n<timeline>\n" + timeline +
         "\n</timeline>\n</movie>\n";
}

}  // namespace

// GoogleTest does not let TEST and TEST_F share a suite name, so the test that builds display
// objects has a suite of its own. The other tests here call just MovieParser::parse and the
// MovieFormat functions, without a fixture.
class MovieFormatRuntimeTest : public testing_support::RuntimeTest {};

TEST(MovieFormatTest, MalformedMoviesReportTheirFirstProblemWithElementAndLine) {
  // error holds the whole text of describe(): the line, the element, then the message. Where the
  // XML itself is not well formed no element is named, as in the first case.
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"not XML", "<movie format=\"1\">\n<library>\n</movie>\n",
       "line 3: not well-formed XML: Start-end tags mismatch"},
      {"no movie", "<?xml version=\"1.0\"?>\n<film/>",
       "line 2, <film>: a graphics movie begins with <movie>"},
      {"no format", "<movie/>", "line 1, <movie>: the attribute format is required"},
      {"newer format", "<movie format=\"2\" depth=\"3\"/>",
       "line 1, <movie>: format 2 is newer than this runtime reads (1)"},
      {"unknown element", movie("<movieclip class=\"A\"/>"),
       "line 3, <movieclip>: unknown element <movieclip>"},
      {"element out of place", movie("<frame/>"),
       "line 3, <frame>: <frame> cannot stand inside <library>, which holds <clip> and <sprite> "
       "symbols"},
      {"unknown attribute", movie("<sprite class=\"A\" colour=\"red\"/>"),
       "line 3, <sprite>: unknown attribute colour"},
      {"bad number", movie("<sprite class=\"A\">\n  <shape x=\"12px\"/>\n</sprite>"),
       "line 4, <shape>: x is not a number: \"12px\""},
      {"not a finite number", movie("<sprite class=\"A\"><shape y=\"nan\"/></sprite>"),
       "line 3, <shape>: y is not a number: \"nan\""},
      {"bad colour",
       movie("<sprite class=\"A\">\n<shape>\n<beginFill color=\"red\"/>\n</shape>\n</sprite>"),
       "line 5, <beginFill>: color is not a colour (#RRGGBB or 0xRRGGBB): \"red\""},
      {"alpha out of range", movie("<sprite class=\"A\"><shape alpha=\"2\"/></sprite>"),
       "line 3, <shape>: alpha must lie between 0 and 1: \"2\""},
      {"bad flag", movie("<sprite class=\"A\"><shape visible=\"yes\"/></sprite>"),
       "line 3, <shape>: visible must be true or false: \"yes\""},
      {"missing symbol",
       movie("<sprite class=\"A\"/>", "<frame>\n<instance symbol=\"Nope\"/>\n</frame>"),
       "line 7, <instance>: the library has no symbol \"Nope\""},
      {"instance without symbol", movie("<sprite class=\"A\"><instance name=\"x\"/></sprite>"),
       "line 3, <instance>: the attribute symbol is required"},
      {"class defined twice", movie("<sprite class=\"A\"/>\n<clip class=\"A\"/>"),
       "line 4, <clip>: the library already defines A (line 3)"},
      {"not a class name", movie("<sprite class=\"1A\"/>"),
       "line 3, <sprite>: class is not a class name: \"1A\""},
      {"symbol containing itself",
       movie("<sprite class=\"A\">\n<instance symbol=\"B\"/>\n</sprite>\n<clip class=\"B\">\n"
             "<frame><instance symbol=\"A\"/></frame>\n</clip>"),
       "line 7, <instance>: the symbol A would contain itself (A > B > A)"},
      {"unknown behaviour", movie("<sprite class=\"A\" behaviour=\"vanish\"/>"),
       "line 3, <sprite>: unknown behaviour \"vanish\" (removeOnFirstFrame, "
       "removeOnFirstFrameIfTransparent)"},
      {"label twice",
       movie("<clip class=\"A\">\n<frame label=\"on\"/>\n<frame label=\"on\"/>\n</clip>"),
       "line 5, <frame>: the label \"on\" is already on frame 1"},
      {"span to an unknown label",
       movie("<clip class=\"A\">\n<frame label=\"on\"/>\n<span to=\"off\"/>\n</clip>"),
       "line 5, <span>: to: no frame is labelled \"off\""},
      {"key outside its frames",
       movie("<clip class=\"A\">\n<frame duration=\"2\">\n<shape name=\"s\"><key frame=\"3\" "
             "x=\"1\"/>"
             "</shape>\n</frame>\n</clip>"),
       "line 5, <key>: frame: frame 3 lies outside the frames 1 to 2"},
      {"key on the first frame of its item",
       movie("<clip class=\"A\">\n<frame duration=\"2\">\n<shape name=\"s\"><key frame=\"1\" "
             "x=\"1\"/>"
             "</shape>\n</frame>\n</clip>"),
       "line 5, <key>: frame 1 is not one of the later frames of its item (1 to 2)"},
      {"mask naming nothing",
       movie("<sprite class=\"A\">\n<shape name=\"s\" mask=\"m\"/>\n</sprite>"),
       "line 4, <shape>: no item named \"m\" is there to mask it on frame 1"},
      {"masked item without a name", movie("<sprite class=\"A\"><shape mask=\"m\"/></sprite>"),
       "line 3, <shape>: an item with a mask needs a name"},
      {"drawing call unknown", movie("<sprite class=\"A\"><shape>\n<drawStar/>\n</shape></sprite>"),
       "line 4, <drawStar>: <drawStar> is not a drawing call of a <shape>"},
      {"bad path data",
       movie("<sprite class=\"A\"><shape><path d=\"M 0 0 L 5\"/></shape></sprite>"),
       "line 3, <path>: path data: a number is expected at character 10"},
      {"picture outside the movie's folder",
       movie("<sprite class=\"A\">\n<bitmap file=\"../secret.png\"/>\n</sprite>"),
       "line 4, <bitmap>: the file \"../secret.png\" must be a relative path inside the movie's "
       "folder"},
      {"text where items go", movie("<sprite class=\"A\">hello</sprite>"),
       "line 3, <sprite>: unexpected text inside <sprite>"},
      {"gradient lists of other lengths",
       movie("<sprite class=\"A\"><shape>\n<beginGradientFill type=\"linear\" colors=\"#000000 "
             "#FFFFFF\" alphas=\"1\"/>\n</shape></sprite>"),
       "line 4, <beginGradientFill>: colors, alphas and ratios must hold as many values each"},
      {"matrix and position",
       movie("<sprite class=\"A\"><shape x=\"1\" matrix=\"1 0 0 1 0 0\"/></sprite>"),
       "line 3, <shape>: matrix cannot be given with x, y, scaleX, scaleY or rotation"},
      {"too many frames", movie("<clip class=\"A\"><frame duration=\"20000\"/></clip>"),
       "line 3, <frame>: duration must lie between 1 and 16000: \"20000\""},
      {"a library twice", "<movie format=\"1\">\n<library/>\n<library/>\n</movie>",
       "line 3, <library>: a movie holds one <library>"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after one fails, and what tells which
  // case it was.
  for (const auto& c : cases) {
    const MovieParseResult r = MovieParser::parse(c.text);
    EXPECT_FALSE(r.ok()) << c.what;
    // The match is exact, so rewording a parser message means changing its case here too.
    EXPECT_EQ(r.error.describe(), c.error) << c.what;
  }
}

TEST(MovieFormatTest, WellFormedMovieGivesItsSymbolsFramesAndItems) {
  const std::string text = R"(<movie format="1" width="320" height="240">
  <library>
    <clip class="game.Badge" behaviour="removeOnFirstFrameIfTransparent" export="false">
      <frame label="on" stop="true">
        <text name="_Text" font="DejaVu Sans" size="12" type="input" wordWrap="true">
          Bonjour
        </text>
      </frame>
      <frame label="off" duration="3"/>
      <span from="on" to="off">
        <shape name="_Back" x="1" y="2" tint="#FF0000">
          <path d="M 0 0 H 10 V 5 Z"/>
          <key frame="3" x="5"/>
        </shape>
      </span>
    </clip>
    <sprite class="Holder">
      <instance symbol="game.Badge" name="_B" scaleX="2"/>
      <bitmap name="_P" file="p/a.png"/>
      <shape><beginBitmapFill file="p/a.png"/><drawRect x="0" y="0" width="4" height="4"/></shape>
      <bitmap file="b.jpg"/>
    </sprite>
  </library>
</movie>)";
  const MovieParseResult r = MovieParser::parse(text);
  // ASSERT leaves the test on a parse error, before r.movie is dereferenced. The size checks below
  // guard the indexing in the same way.
  ASSERT_TRUE(r.ok()) << r.error.describe();
  const MovieDefinition& m = *r.movie;
  EXPECT_EQ(m.format, 1);
  // The text gives no generation, and the parser then fills in kGeneration.
  EXPECT_EQ(m.generation, MovieFormat::kGeneration);
  EXPECT_EQ(*m.width, 320);
  ASSERT_EQ(m.symbols.size(), 2u);
  const SymbolDef& badge = *m.symbols[0];
  EXPECT_EQ(badge.className, "game.Badge");
  EXPECT_EQ(badge.behaviour, kRemoveOnFirstFrameIfTransparent);
  EXPECT_FALSE(badge.exported);
  // The frame labelled on lasts one frame by default and off lasts three, so 1 + 3 = 4 frames in
  // all, held as two entries. The second entry therefore starts at frame 2.
  EXPECT_EQ(badge.timeline.totalFrames, 4);
  ASSERT_EQ(badge.timeline.frames.size(), 2u);
  EXPECT_TRUE(badge.timeline.frames[0].stop);
  EXPECT_EQ(badge.timeline.frames[1].first, 2);
  ASSERT_EQ(badge.timeline.items.size(), 2u);
  // Items of frames and of spans share one list. The text belongs to the frame labelled on alone,
  // so its last frame is 1.
  const ItemDef& text_ = badge.timeline.items[0];
  // The line breaks and indentation around the word are trimmed.
  EXPECT_EQ(text_.text.content, "Bonjour");
  EXPECT_TRUE(text_.text.input);
  EXPECT_EQ(text_.lastFrame, 1);
  const ItemDef& back = badge.timeline.items[1];
  // The span runs from the start of on to the end of off, that is frames 1 to 4. A key must fall
  // on a later frame than the item's first, so frame 3 is accepted.
  EXPECT_EQ(back.firstFrame, 1);
  EXPECT_EQ(back.lastFrame, 4);  // "off" lasts three frames
  ASSERT_EQ(back.keys.size(), 1u);
  EXPECT_EQ(back.keys[0].frame, 3);
  EXPECT_EQ(back.drawing.size(), 4u);  // moveTo, two lines, the closing line
  EXPECT_EQ(back.state.colorTransform->color(), 0xFF0000u);
  // The shape comes after the text in the document and gets the greater depth.
  EXPECT_GT(back.depth, text_.depth);
  // Each picture once, at its first use.
  ASSERT_EQ(m.files.size(), 2u);
  EXPECT_EQ(m.files[0].file, "p/a.png");
  EXPECT_EQ(m.files[0].element, "bitmap");
  EXPECT_EQ(m.files[0].line, 19);
  EXPECT_EQ(m.files[1].file, "b.jpg");
}

// The test movie cut short, or with any one line left out, is read without harm: an
// error with its line, or a movie whose every symbol can be made.
TEST_F(MovieFormatRuntimeTest, DamagedMoviesNeverHarm) {
  const auto folder = std::filesystem::path(GUIDE_TEST_DATA) / "movie";
  std::ifstream in(folder / "sample.gmovie");
  std::ostringstream text;
  // If the sample cannot be opened, whole stays empty and neither loop below makes a damaged text;
  // the final check on built then fails the test.
  text << in.rdbuf();
  const std::string whole = text.str();
  std::vector<std::string> damaged;
  // Takes prefixes of 0, 11, 22 and more bytes. The first is an empty text, and a cut may fall in
  // the middle of a tag or an attribute. The undamaged text is not among them, since cut stays
  // below its size.
  for (std::size_t cut = 0; cut < whole.size(); cut += 11) damaged.push_back(whole.substr(0, cut));
  for (std::size_t at = 0; at < whole.size();) {
    const auto end = whole.find('\n', at);
    if (end == std::string::npos) break;
    // Leaves out the bytes from at through the newline, so the numbering of later lines moves up
    // by one. Text after the last newline is not tried, because the search then ends the loop.
    damaged.push_back(whole.substr(0, at) + whole.substr(end + 1));
    at = end + 1;
  }
  int built = 0;
  for (const std::string& t : damaged) {
    const MovieReadResult r = MovieFile::fromText(t, folder, "damaged.gmovie");
    if (!r.ok()) {
      // Being refused is a valid outcome, provided the error says something.
      EXPECT_FALSE(r.error.message.empty());
      continue;
    }
    ++built;
    // Being read without an error is not enough: the movie must also be able to make its root and
    // each symbol, where a bad reference let through by the reader could show.
    EXPECT_TRUE(r.library->createRoot());
    for (const auto& s : r.library->symbols()) EXPECT_TRUE(s->create()) << s->className();
  }
  // Keeps the test from passing emptily. If every damaged text were refused, the creation checks
  // above would never run.
  EXPECT_GT(built, 10);
}

TEST(MovieFormatTest, LinksAddressesAndSniffing) {
  // A link without the extension gets it appended.
  EXPECT_EQ(MovieFormat::linkWithExtension("ORV/data/graphics/Scene"),
            "ORV/data/graphics/Scene.gmovie");
  // Backslashes turn into slashes, an extension already present is not doubled, and the query
  // stays at the end.
  EXPECT_EQ(MovieFormat::linkWithExtension("ORV\\data\\Scene.gmovie?v=2"),
            "ORV/data/Scene.gmovie?v=2");
  // The movie's query and file name are dropped before the picture's path is joined to the folder
  // that is left.
  EXPECT_EQ(MovieFormat::besideMovie("ORV/data/graphics/Scene.gmovie?v=1", "pictures/a.png"),
            "ORV/data/graphics/pictures/a.png");
  // A movie address without a folder leaves the picture's path as it is.
  EXPECT_EQ(MovieFormat::besideMovie("Scene.gmovie", "a.png"), "a.png");
  // An empty result means the path is refused. The list covers climbing out of the folder,
  // absolute paths, schemes, backslashes, empty or dot segments, queries and the empty path.
  for (const char* bad : {"../a.png", "/etc/a.png", "a/../../b.png", "http://x/a.png", "a\\b.png",
                          "a//b.png", "./a.png", "a.png?x", ""})
    EXPECT_EQ(MovieFormat::besideMovie("m/Scene.gmovie", bad), "") << bad;
  // The extension in the address is enough, even with no content and with a query behind it.
  EXPECT_TRUE(MovieFormat::looksLikeMovie("", "x/Scene.gmovie?uniq=3"));
  // Here the address says nothing, so the content decides: the byte order mark, the XML
  // declaration and the comment are passed over to reach the movie tag.
  EXPECT_TRUE(MovieFormat::looksLikeMovie(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- m -->\n<movie format=\"1\"/>", "x.bin"));
  // The tag name must match as a whole; movies merely begins with movie.
  EXPECT_FALSE(MovieFormat::looksLikeMovie("<movies/>", "x.xml"));
  EXPECT_FALSE(MovieFormat::looksLikeMovie("\x89PNG\r\n", "x.png"));
}
