// The XML object and the XML list made of documents, and records written back as XML.
#include <functional>

#include "ToolkitTest.h"
#include "kaLIpe/Global/Values.h"
#include "platform/value/ScriptError.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlParser.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

// Fixture for the conversions between XML and script values. Tests call the functions directly
// through misc where they need typed results, and by name through call() where they check what a
// script would see.
class XmlObjectTest : public ToolkitTest {
 protected:
  // Flattens the whole result into one string, so key order, nesting and numbering are all checked
  // by a single comparison.
  std::string object(const std::string& xml) { return describe(misc->XMLToObject(xml)); }
};

// The `name` attribute keys its element and stays among its attributes (the sound archive
// reads it as one of a noise's choices).
TEST_F(XmlObjectTest, DocumentsAsRecords) {
  struct Case {
    const char* name;
    const char* xml;
    const char* object;
  };
  // A key gets a number when its element has several children of that key, and counting starts
  // afresh inside the next element: two way elements become way1 and way2, the first holds step1
  // and step2, the second a plain step. In the replacement case the two item elements take item1
  // and item2, then the lone item1 element overwrites the first value but keeps its place, giving
  // 3 before 2.
  const std::vector<Case> cases = {
      {"the data file",
       "<DATA><values quality=\"HIGH\"/><step name=\"a\">x</step><page/><page/></DATA>",
       "{values: {Contenu: , Parametres: {quality: HIGH}}, a: {Contenu: x, Parametres: {name: a}}, "
       "page1: {Contenu: }, "
       "page2: {Contenu: }}"},
      {"the root's attributes", "<R v=\"2\" w=\"\"><c>1</c></R>",
       "{Parametres: {v: 2, w: }, c: {Contenu: 1}}"},
      {"numbered per element and per key",
       "<R><way id=\"1\"><step/><step/></way><way id=\"2\"><step/></way><x/></R>",
       "{way1: {Parametres: {id: 1}, step1: {Contenu: }, step2: {Contenu: }}, way2: {Parametres: "
       "{id: 2}, step: {Contenu: }}, x: {Contenu: }}"},
      {"names and element names counted together", "<R><v name=\"k\">1</v><k>2</k></R>",
       "{k1: {Contenu: 1, Parametres: {name: k}}, k2: {Contenu: 2}}"},
      {"an empty name attribute", "<R><x name=\"\">1</x></R>",
       "{: {Contenu: 1, Parametres: {name: }}}"},
      {"a later key replaces an earlier one", "<R><item>1</item><item>2</item><item1>3</item1></R>",
       "{item1: {Contenu: 3}, item2: {Contenu: 2}}"},
      {"a child named Parametres replaces the attributes",
       "<R a=\"1\"><Parametres>p</Parametres></R>", "{Parametres: {Contenu: p}}"},
      {"a text with markup characters is a leaf", "<R><t>a &gt; b</t></R>",
       "{t: {Contenu: a > b}}"},
      {"a text among elements is keyed null", "<R>hello<b>1</b></R>",
       "{null: {Contenu: hello}, b: {Contenu: 1}}"},
      {"comments, instructions and blanks dropped",
       "<?xml version=\"1.0\"?><R><!-- c --><?pi x?>\n  <a>  x y  </a>\n</R>",
       "{a: {Contenu: x y}}"},
      {"an empty root", "<R/>", "{}"},
  };
  for (const auto& c : cases) {
    // Names the failing case in the output, since all cases share one assertion.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(object(c.xml), c.object);
  }
}

TEST_F(XmlObjectTest, LeavesKeepTheirNodesAndAttributes) {
  // Three shapes of element: attributes without text, text with an attribute, and an element
  // child.
  const Value data = misc->XMLToObject(
      "<DATA><values quality=\"HIGH\"/><step name=\"a\">x</step><w><t>1</t></w></DATA>");
  const Value values = data.get("values");
  // With no text and no children, the element's own node stands as its Contenu, which is why the
  // table above prints it as blank.
  auto node = values.get("Contenu").as<platform::XmlNode>();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->name(), "values");
  auto quality = values.get("Parametres").get("quality").as<platform::XmlNode>();
  ASSERT_TRUE(quality);
  EXPECT_TRUE(quality->isAttribute());
  // An attribute node still compares equal to its text under loose equality, so scripts can test
  // it like a string.
  EXPECT_TRUE(platform::looseEquals(Value(quality), Value("HIGH")));
  EXPECT_EQ(call("typeOf", {data.get("a").get("Contenu")}).toText(), "String");
  // An element with element children has no Contenu.
  EXPECT_FALSE(data.get("w").has("Contenu"));
  // An element of a document, and a record to fill.
  auto target = makeRecord({{"kept", 1}});
  // The second argument is filled and returned as the same object, not copied. Its earlier keys
  // stay in front, as the ten characters compared on the next line show.
  EXPECT_EQ(misc->XMLToObject(Value(node->parent()), Value(target)).object(), target.get());
  EXPECT_EQ(describe(Value(target)).substr(0, 10), "{kept: 1, ");
  EXPECT_TRUE(call("XMLToObject", {"<a/>"}).isObject());
}

// An element's attributes are read into their record when it is first used, whatever
// the way in; the record then stands on its own, the object and the parse gone.
TEST_F(XmlObjectTest, AttributesAreReadOnFirstUseByAnyWay) {
  using platform::Record;
  // The target already holds b, so putInto overwrites that key in place and appends the others: b,
  // a, c rather than a, b, c.
  const auto lifted = [](const Record& r) {
    auto target = platform::makeRecord({{"b", 0}});
    r.putInto(*target);
    return Value(target);
  };
  // Turns a bool or a size into digits, so true reads as "1" and a count of three as "3".
  const auto text = [](auto answer) { return std::to_string(answer); };
  struct Case {
    const char* name;
    std::function<std::string(Record&)> use;
    const char* answer;
    const char* after;  // the record then
  };
  // Each case touches a fresh record in one way first. Values coming from attributes print bare,
  // while a string put in by a case prints quoted, as in b: "B", which tells a kept node from a
  // replaced value.
  const std::vector<Case> cases = {
      {"a member", [](Record& r) { return r.at("b").toText(); }, "2", "{a: 1, b: 2, c: 3}"},
      {"a script read", [](Record& r) { return r.get("b").toText(); }, "2", "{a: 1, b: 2, c: 3}"},
      {"an own key", [&](Record& r) { return text(kaLIpe::hasOwnKey(Value(r.sharedSelf()), "b")); },
       "1", "{a: 1, b: 2, c: 3}"},
      {"its keys", [&](Record& r) { return text(r.memberKeys().size()); }, "3",
       "{a: 1, b: 2, c: 3}"},
      {"its size", [&](Record& r) { return text(r.size()); }, "3", "{a: 1, b: 2, c: 3}"},
      {"a walk",
       [](Record& r) {
         std::string keys;
         r.map().forEach([&](const std::string& k, const Value&) { keys += k; });
         return keys;
       },
       "abc", "{a: 1, b: 2, c: 3}"},
      {"a key added", [](Record& r) { return r.put("d", 4), std::string(); }, "",
       "{a: 1, b: 2, c: 3, d: 4}"},
      {"a key replaced", [](Record& r) { return r.put("b", "B"), std::string(); }, "",
       "{a: 1, b: \"B\", c: 3}"},
      {"a key removed", [&](Record& r) { return text(r.erase("a")); }, "1", "{b: 2, c: 3}"},
      {"a script write", [](Record& r) { return r.set("a", 5), std::string(); }, "",
       "{a: 5, b: 2, c: 3}"},
      {"a script removal", [&](Record& r) { return text(r.remove("b")); }, "1", "{a: 1, c: 3}"},
      {"put into another", [&](Record& r) { return describe(lifted(r)); }, "{b: 2, a: 1, c: 3}",
       "{a: 1, b: 2, c: 3}"},
      {"put into another once changed",
       [&](Record& r) { return r.put("b", 5), describe(lifted(r)); }, "{b: 5, a: 1, c: 3}",
       "{a: 1, b: 5, c: 3}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the inner block so that it outlives the object it was taken from; by the
    // time it is used, nothing else here holds the parse.
    std::shared_ptr<Record> attributes;
    {
      const Value object = misc->XMLToObject("<R><v a=\"1\" b=\"2\" c=\"3\">x</v></R>");
      attributes = object.get("v").get("Parametres").as<Record>();
    }
    ASSERT_TRUE(attributes);
    // The use has to come before describe, which would itself read the attributes and hide a way
    // in that fails to.
    EXPECT_EQ(c.use(*attributes), c.answer);
    EXPECT_EQ(describe(Value(attributes)), c.after);
    EXPECT_EQ(describe(Value(attributes->shallowCopy())), c.after);
    // Its values are the document's attribute nodes, the document kept by them.
    auto node = attributes->at("c").as<platform::XmlNode>();
    // c is a key that no case replaces or removes, so its node can be checked after all of them.
    // Its parent must still be reachable and must return this very node for c.
    ASSERT_TRUE(node);
    EXPECT_EQ(node->parent()->name(), "v");
    EXPECT_EQ(node->parent()->attribute("c"), node);
  }
}

TEST_F(XmlObjectTest, MalformedTextFailsAsTheParserDoes) {
  // Without an error argument a parse failure is thrown as a ScriptError, for the object and the
  // list alike.
  EXPECT_THROW(call("XMLToObject", {"<a><b></a>"}), platform::ScriptError);
  EXPECT_THROW(call("XMLToArray", {"not xml"}), platform::ScriptError);
  std::string error;
  // With an error argument the same failure returns null and fills in the message instead of
  // throwing, and nothing is traced.
  EXPECT_TRUE(misc->XMLToObject("<a><b></a>", "", &error).isNull());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(traces().empty());
}

TEST_F(XmlObjectTest, ListsByPosition) {
  // Attributes of the root are left out of the list. The element with children becomes a nested
  // list, and loose text takes its own position; the empty z still holds a place, hence the blank
  // after 2.
  const Value list = misc->XMLToArray("<R a=\"1\"><x>1</x><y><z>2</z><z/></y>t</R>");
  EXPECT_EQ(describe(list), "[1, [2, ], t]");
  EXPECT_TRUE(list.get(0).ptr<platform::XmlNode>());
  EXPECT_TRUE(list.get(1).ptr<platform::List>());
  auto root = platform::XmlParser::parse("<r><leaf>t</leaf><y><z/><z/></y><m>hi<b/></m></r>").root;
  const auto children = root->children();
  // A text that is the sole child does not count, so the leaf gives 0. Beside an element it does:
  // m holds "hi" and b, which makes 2.
  EXPECT_EQ(misc->NodeNumber(Value(children[0])), 0);
  EXPECT_EQ(misc->NodeNumber(Value(children[1])), 2);
  EXPECT_EQ(misc->NodeNumber(Value(children[2])), 2);
  EXPECT_EQ(call("nodeNumber", {Value(root)}).toNumber(), 3);
}

TEST_F(XmlObjectTest, RecordsWrittenAsWellFormedXml) {
  auto self = makeRecord({{"a", 1}});
  // The record now contains itself, to check that writing stops at the cycle.
  self->put("self", Value(self));
  const auto record = makeRecord({{"a", 1},
                                  {"b", Value(makeRecord({{"c", "x<y & \"z\" 'q' >"}}))},
                                  {"l", Value(makeList({1, "2"}))},
                                  {"n", Value::null()},
                                  {"r", Value(self)}});
  const std::string xml = misc->ObjectToXML(Value(record));
  // The null n is left out, the list is joined with a comma, and r is written without its
  // reference to itself. The five markup characters are escaped.
  EXPECT_EQ(xml,
            "<XML><a>1</a><b><c>x&lt;y &amp; &quot;z&quot; &apos;q&apos; &gt;</c></b><l>1,2</l>"
            "<r><a>1</a></r></XML>");
  EXPECT_TRUE(platform::XmlParser::parse(xml).ok());
  // Reading the output back must restore the unescaped text exactly.
  EXPECT_EQ(misc->XMLToObject(xml).get("b").get("c").get("Contenu").toText(), "x<y & \"z\" 'q' >");
  // The second argument names the root element, which is XML when it is not given. An empty record
  // still gets an opening and a closing tag.
  EXPECT_EQ(call("objectToXML", {Value(makeRecord()), "Root"}).toText(), "<Root></Root>");
  // Breaks the cycle, as a record that owns itself would otherwise not be freed.
  self->erase("self");
}
