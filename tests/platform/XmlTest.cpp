/*
 * Parses small documents with XmlParser and compares the XmlNode tree, its texts and its markup
 * with exact expectations. The XmlParse tests cover reading: what is dropped or trimmed, how bytes
 * become text, and which error is reported at which place. The XmlNodes tests cover what holds
 * afterwards: node identity, a document kept alive by one of its nodes, markup that reads back the
 * same, and methods called by name through Value.
 */
#include <gtest/gtest.h>

#include "platform/value/List.h"
#include "platform/xml/XmlParser.h"

using namespace platform;

namespace {

const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- board configuration -->
<DATA z="last" a="first" m="&amp; middle">
  <?builder skip me?>
  <values quality="HIGH"/>
  hello   <!-- inside -->
  <step name="a">  x  </step>
  <b>a &gt; b</b>
  tail
  <page/><page></page>
  <note><![CDATA[  <raw> & text  ]]></note>
  <blank>   </blank>
</DATA>
)";

// Kind and name or text of each child, in order.
std::vector<std::string> childList(const XmlNode& n) {
  std::vector<std::string> out;
  for (const auto& c : n.children())
    out.push_back(c->isElement() ? "<" + std::string(c->name()) + ">"
                                 : "'" + std::string(c->value()) + "'");
  return out;
}

}  // namespace

TEST(XmlParse, FixtureDropsCommentsAndInstructionsAndTrimsTexts) {
  const XmlParseResult r = XmlParser::parse(kFixture);
  ASSERT_TRUE(r.ok()) << r.error.describe();
  const XmlNode& root = *r.root;
  EXPECT_EQ(root.name(), "DATA");
  EXPECT_EQ(root.parent(), nullptr);
  std::vector<std::string> attrs;
  for (const auto& [name, value] : root.attributes())
    attrs.push_back(std::string(name) + "=" + std::string(value));
  EXPECT_EQ(attrs, (std::vector<std::string>{"z=last", "a=first", "m=& middle"}));
  // Comments and the instruction leave no node behind, and the line breaks between elements give
  // no texts of their own.
  EXPECT_EQ(childList(root),
            (std::vector<std::string>{"<values>", "'hello'", "<step>", "<b>", "'tail'", "<page>",
                                      "<page>", "<note>", "<blank>"}));
  const auto kids = root.children();
  EXPECT_EQ(kids[2]->text(), "x");
  EXPECT_EQ(kids[3]->text(), "a > b");
  // Blanks are trimmed inside CDATA too, while the markup characters in it stay plain text.
  EXPECT_EQ(kids[7]->text(), "<raw> & text");
  // A text of blanks alone gives no child at all, not an empty text node.
  EXPECT_TRUE(kids[8]->children().empty());
  EXPECT_EQ(kids[1]->nodeKind(), XmlNode::NodeKind::Text);
  EXPECT_EQ(kids[1]->parent(), r.root);
}

TEST(XmlParse, SimpleContentTextFormAndEquality) {
  const XmlParseResult r =
      XmlParser::parse(R"(<a n="12"><leaf>12</leaf><empty/><mixed>t<i>x</i></mixed></a>)");
  ASSERT_TRUE(r.ok());
  const auto kids = r.root->children();
  struct Case {
    XmlNode::Ptr node;
    bool simple;
    std::string text;
  };
  // An element with simple content converts to its bare text, an empty one to the empty string. An
  // element child, as in mixed, switches the text form to indented markup. Text and attribute
  // nodes count as simple too.
  const std::vector<Case> cases = {
      {kids[0], true, "12"},
      {kids[1], true, ""},
      {kids[2], false, "<mixed>\n  t\n  <i>x</i>\n</mixed>"},
      {kids[2]->children()[0], true, "t"},
      {r.root->attribute("n"), true, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.node->hasSimpleContent(), c.simple);
    EXPECT_EQ(Value(c.node).toText(), c.text);
  }
  // Loose comparison lets a node with the text 12 equal both the number and the string. Strict
  // comparison does not, since the node is an object and not a string.
  EXPECT_TRUE(looseEquals(Value(kids[0]), Value(12)));
  EXPECT_TRUE(looseEquals(Value(kids[0]), Value("12")));
  EXPECT_TRUE(looseEquals(Value(r.root->attribute("n")), Value(12.0)));
  EXPECT_FALSE(strictEquals(Value(kids[0]), Value("12")));
  EXPECT_EQ(Value(kids[0]).asObject()->className(), "XML");
}

TEST(XmlParse, Latin1WhenDeclaredUtf8Otherwise) {
  // The bytes C7, E0 and E9 are Ç, à and é in ISO-8859-1 and would be invalid here as UTF-8. The
  // expected strings are UTF-8, so the declaration has to bring about a conversion.
  const XmlParseResult latin = XmlParser::parse(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t v=\"\xC7\xE0\">\xE9t\xE9</t>");
  ASSERT_TRUE(latin.ok()) << latin.error.describe();
  EXPECT_EQ(latin.root->text(), "été");
  EXPECT_EQ(*latin.root->attributeValue("v"), "Çà");
  const XmlParseResult utf8 = XmlParser::parse("<t>été</t>");
  ASSERT_TRUE(utf8.ok());
  EXPECT_EQ(utf8.root->text(), "été");
}

TEST(XmlParse, MalformedDocumentsGiveAnErrorWithItsPlace) {
  struct Case {
    std::string text;
    std::string described;
    std::size_t offset;
  };
  std::string deep;
  // Counting up to and including the limit makes 1001 levels, one too many. An opening tag is
  // three bytes long, so the refused one starts at offset 3000.
  for (std::size_t i = 0; i <= XmlParser::kMaxDepth; ++i) deep += "<d>";
  for (std::size_t i = 0; i <= XmlParser::kMaxDepth; ++i) deep += "</d>";
  std::string many = "<a";
  for (int i = 0; i < 40; ++i) many += " k" + std::to_string(i) + "='v'";
  // The same forty attributes without the second k7 are accepted at the end of this test, so the
  // repetition alone makes the element fail.
  const std::string manyTwice = many + " k7='w'/>";
  const std::vector<Case> cases = {
      {"<a>\n  <b></a>", "Start-end tags mismatch at line 2, column 8", 11},
      {"<a><b>", "Start-end tags mismatch at line 1, column 6", 5},
      {"", "No document element found at line 1, column 1", 0},
      {"<!-- only a comment -->", "No document element found at line 1, column 24", 23},
      {"<a/><b/>", "Multiple root elements at line 1, column 5", 4},
      {"<a/>junk", "Text outside the root element at line 1, column 5", 4},
      {"<a x='1' x='2'/>", "Duplicate attribute at line 1, column 1", 0},
      {manyTwice, "Duplicate attribute at line 1, column 1", 0},
      {"<a x=1/>", "Error parsing element attribute at line 1, column 6", 5},
      {deep, "Elements nested deeper than 1000 at line 1, column 3001", 3000},
      // U+0000 cannot be in a document, written or referred to (the text after it was
      // lost once), nor a number past Unicode.
      {"<a>x&#0;y</a>", "Invalid character reference at line 1, column 5", 4},
      {"<a v='x&#x00;'/>", "Invalid character reference at line 1, column 8", 7},
      {"<a>&#1114112;</a>", "Invalid character reference at line 1, column 4", 3},
      {std::string("<a>x\0y</a>", 9), "Invalid character at line 1, column 5", 4},
      {"<? no target?><a/>",
       "Error parsing document declaration/processing instruction at "
       "line 1, column 3",
       2},
      {"<a><!DOCTYPE b></a>", "Error parsing document type declaration at line 1, column 4", 3},
      {"<a>x < y</a>", "Could not determine tag type at line 1, column 7", 6},
      {"<a x='1'y='2'/>", "Error parsing element attribute at line 1, column 9", 8},
      {"<a><!-- open", "Error parsing comment at line 1, column 12", 11},
      // Texts read through a conversion are placed in bytes of the text as given.
      {std::string("\xFF\xFE<\0a\0>\0<\0b\0>\0", 14),
       "Start-end tags mismatch at line 1, column 13", 12},
      {std::string("\0<\0a\0>\0\n\x20\xAC\0 \0<\0b\0>\0<\0/\0a\0>", 26),
       "Start-end tags mismatch at line 2, column 15", 22},
      {"<?xml version='1.0' encoding='iso-8859-1'?><a>\xE9<b></a>",
       "Start-end tags mismatch at line 1, column 53", 52},
  };
  for (const auto& c : cases) {
    // The trace is cut short because the deep case alone is 7007 bytes long.
    SCOPED_TRACE(c.text.substr(0, 30));
    const XmlParseResult r = XmlParser::parse(c.text);
    EXPECT_FALSE(r.ok());
    EXPECT_LE(r.error.offset, c.text.size());
    EXPECT_EQ(r.error.describe(), c.described);
    EXPECT_EQ(r.error.offset, c.offset);
  }
  EXPECT_TRUE(XmlParser::parse(many + "/>").ok());
}

// References, ends of lines and blanks in attribute values as the standard reads them;
// the document type, CDATA and byte-order marks.
TEST(XmlParse, TextsAndValuesAsTheStandardReadsThem) {
  struct Case {
    std::string xml;
    std::string text;   // the root's text
    std::string value;  // its attribute v
  };
  const std::string utf16 =
      std::string("\xFF\xFE<\0a\0 \0v\0=\0'\0\xE9\0'\0>\0t\0<\0/\0a\0>\0", 30);
  // Raw tabs and line breaks in a value turn into one space each, CR LF counting as one break,
  // while a break written as a reference stays. In a text, a leading space written as a reference
  // survives the trimming and a trailing one does not. The document type holds closing characters
  // inside a quoted value and a comment, and neither may end it.
  const std::vector<Case> cases = {
      {"<a v='&lt;&amp;&quot;'>x&lt;&gt;&amp;&apos;&quot;y</a>", "x<>&'\"y", "<&\""},
      {"<a>&#65;&#x42;&#233;&#x1F600;</a>", "AB\u00E9\U0001F600", ""},
      // Anything else after "&" stays as written.
      {"<a>&foo; &amp &#; &#xZZ; &</a>", "&foo; &amp &#; &#xZZ; &", ""},
      {"<a v='1\t2\n3\r\n4&#10;'>l1\r\nl2\rl3</a>", "l1\nl2\nl3", "1 2 3 4\n"},
      {"<a>  &#32;x&#32;  </a>", " x", ""},
      {"<a><![CDATA[ <x> &amp; ]]></a>", "<x> &amp;", ""},
      {"<!DOCTYPE a [<!ENTITY e 'v>'> <!-- ] > -->]><a v=\"]]>\">t</a>", "t", "]]>"},
      {"\xEF\xBB\xBF<a v='\xC3\xA9'/>", "", "\u00E9"},
      {utf16, "t", "\u00E9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const XmlParseResult r = XmlParser::parse(c.xml);
    ASSERT_TRUE(r.ok()) << r.error.describe();
    EXPECT_EQ(r.root->text(), c.text);
    // A missing attribute reads as empty here, so cases without v expect an empty string.
    EXPECT_EQ(r.root->attributeValue("v").value_or(""), c.value);
  }
}

TEST(XmlNodes, AttributeNodesKeepIdentityWhileHeld) {
  const XmlParseResult r = XmlParser::parse(R"(<a id="x" k="v"/>)");
  ASSERT_TRUE(r.ok());
  auto id = r.root->attribute("id");
  ASSERT_TRUE(id);
  // The second lookup must give the very same node, not an equal one; id holds it in between.
  EXPECT_EQ(r.root->attribute("id"), id);
  EXPECT_EQ(id->name(), "id");
  EXPECT_EQ(id->value(), "x");
  EXPECT_EQ(id->parent(), r.root);
  EXPECT_EQ(r.root->attribute("none"), nullptr);
  EXPECT_EQ(r.root->attributeNodes()[1]->name(), "k");
}

TEST(XmlNodes, ANodeKeptAloneKeepsItsDocument) {
  XmlNode::Ptr leaf;
  {
    XmlParseResult r = XmlParser::parse("<a><b>text</b><c/></a>");
    leaf = r.root->children()[0];
  }
  // The parse result is gone by now, so leaf alone has to keep its parent and siblings alive.
  ASSERT_TRUE(leaf->parent());
  EXPECT_EQ(leaf->parent()->name(), "a");
  EXPECT_EQ(leaf->parent()->children()[0], leaf);
  EXPECT_EQ(leaf->text(), "text");
}

TEST(XmlNodes, MarkupEscapesAndReadsBackTheSame) {
  const std::string compact =
      R"(<r q="a&quot;b&lt;c&amp;d&#xA;e"><c>1 &lt; 2 &amp; 3 &gt; 0</c><empty/>tail</r>)";
  const XmlParseResult r = XmlParser::parse(compact);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r.root->attributeValue("q"), "a\"b<c&d\ne");
  // The line break in q is written as a reference because a raw one would read back as a space.
  EXPECT_EQ(r.root->toMarkup(false), compact);
  EXPECT_EQ(r.root->toMarkup(),
            "<r q=\"a&quot;b&lt;c&amp;d&#xA;e\">\n  <c>1 &lt; 2 &amp; 3 &gt; 0</c>\n  <empty/>\n  "
            "tail\n</r>");
  // Indenting adds blanks around the texts, which parsing trims again, so the compact form comes
  // out unchanged.
  const XmlParseResult back = XmlParser::parse(r.root->toMarkup());
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.root->toMarkup(false), compact);
}

TEST(XmlNodes, ReachableByNameThroughTheClassTable) {
  const XmlParseResult r = XmlParser::parse(R"(<a k="v">t<b/></a>)");
  ASSERT_TRUE(r.ok());
  Value a(r.root);
  EXPECT_EQ(a.callMethod("name").toText(), "a");
  EXPECT_EQ(a.callMethod("nodeKind").toText(), "element");
  EXPECT_EQ(a.callMethod("attribute", {"k"}).toText(), "v");
  EXPECT_TRUE(a.callMethod("attribute", {"none"}).isUndefined());
  // The text t counts as a child but not as an element.
  EXPECT_EQ(a.callMethod("children").ptr<List>()->size(), 2u);
  EXPECT_EQ(a.callMethod("elements").ptr<List>()->size(), 1u);
  EXPECT_FALSE(a.callMethod("hasSimpleContent").toBool());
  EXPECT_FALSE(a.asObject()->canCarryMembers());
  // A method taken as a function holds its node, and so the document.
  Value text;
  {
    const XmlParseResult alone = XmlParser::parse(R"(<a k="v"/>)");
    text = Value(alone.root).callMethod("attribute", {"k"}).get("toString");
  }
  EXPECT_EQ(text.call().toText(), "v");
}
