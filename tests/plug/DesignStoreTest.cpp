// Design files under names, the merge of a further file, the current design, entry lookup
// and the name matching of clips.
#include "EngineTest.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"

namespace plug_test {
namespace {

using platform::Record;
using platform::Value;

// Rebuilds the lines of one engine error: the rule, two lines naming the failing operation and the
// engine, the messages, the rule again. One message makes five lines. Tests compare the result
// with the traces by equality, so a line more, a line less or another order fails.
std::vector<std::string> errorBlock(const std::string& op, const std::vector<std::string>& lines) {
  const std::string rule = "——————————————————————————————————————————————————————";
  std::vector<std::string> out{rule, "Erreur dans la fonction " + op + "() de ResponsiveTools",
                               "Erreur provoquée par ResponsiveTools"};
  out.insert(out.end(), lines.begin(), lines.end());
  out.push_back(rule);
  return out;
}

class DesignStoreTest : public EngineTest {
 protected:
  // Reading the traces also empties them, so this drops what the set-up wrote and a test sees its
  // own lines. The same holds later: a second read right after a first one gives nothing.
  DesignStoreTest() { traces(); }
};

TEST_F(DesignStoreTest, FirstLoadedDesignIsCurrentUntilAnotherIsDefined) {
  const Value a = loadDesign("<scene><title visible='1'/></scene>", "a");
  const Value b = loadDesign("<scene><title visible='0'/></scene>", "b");
  EXPECT_TRUE(engine->design == a);
  engine->defineDesign("b");
  EXPECT_TRUE(engine->design == b);
  engine->defineDesign("nothing");
  EXPECT_TRUE(engine->design == b);
  EXPECT_TRUE(traces().empty());
  // A design loaded again under a name replaces it in the store only.
  const Value c = loadDesign("<scene/>", "a");
  EXPECT_TRUE(engine->allDesigns->at("a") == c);
  EXPECT_TRUE(engine->design == b);
}

TEST_F(DesignStoreTest, ClipsMatchEntriesByTheirNameWithoutUnderscoresInLowerCase) {
  // Keys come from tag names in lower case. A repeated tag is numbered, so the two lines are found
  // as line1 and line2 and plain line finds nothing, while Title and title still answer to title.
  // A name attribute stands in for the tag. A parent attribute limits the entry to clips under
  // that parent, and an empty one sets no limit.
  loadDesign(R"(<scene>
      <line visible="1"/><line visible="0"/>
      <Title visible="1"/><title visible="1"/>
      <entry name="buttonclose" visible="1"/>
      <logo parent="_Header" visible="1"/><free parent="" visible="1"/>
      <sceneheader/>
    </scene>)");
  // Two parents that differ in one capital: the parent's name is compared as written, while the
  // clip's own name is folded first.
  auto header = box("_Header", 0, 0, scene);
  auto lower = box("_header", 0, 0, scene);
  struct Case {
    const char* name;
    std::shared_ptr<platform::MovieClip> parent;
    const char* key;  // "" for no match
  };
  const std::vector<Case> cases = {
      {"_ButtonClose", scene, "buttonclose"},
      {"_Button_close", scene, "buttonclose"},
      {"line", scene, ""},
      {"_line1", scene, "line1"},
      {"_Line2", scene, "line2"},
      {"_Title", scene, "title"},
      {"title", scene, "title"},
      {"_Logo", header, "logo"},
      {"_Logo", lower, ""},
      {"_Logo", scene, ""},
      {"_Free", lower, "free"},
      {"_Free", scene, "free"},
      {"_SceneHeader", scene, "sceneheader"},
  };
  for (const auto& c : cases) {
    auto clip = box(c.name, 0, 0, c.parent);
    std::string key;
    // The key is written through the pointer, so it is read below just when an entry came back; a
    // miss counts as the empty key.
    const Value found = engine->matchingEntry(*clip, &key);
    EXPECT_EQ(found.isObject() ? key : "", c.key) << c.name << " under " << c.parent->name();
  }
  EXPECT_EQ(ResponsiveTools::designKey("_My_Long_Name"), "mylongname");
}

TEST_F(DesignStoreTest, LookupRecordsTheEntryOnTheClip) {
  loadDesign("<scene><title visible='1'/></scene>");
  auto clip = box("_Title", 0, 0, scene);
  const Value found = engine->getDesignById(Value(clip), "title");
  ASSERT_TRUE(found.isObject());
  EXPECT_TRUE(clip->get("ResponsiveDesign") == found);
  EXPECT_TRUE(engine->getDesignById(Value(clip), "") == found);
  auto other = box("_Other", 0, 0, scene);
  // With false the entry is returned but not recorded. The clip therefore still has none when the
  // empty id is tried below, which gives the message about a clip without a design.
  engine->getDesignById(Value(other), "title", false);
  EXPECT_TRUE(other->get("ResponsiveDesign").isUndefined());
  EXPECT_TRUE(traces().empty());

  engine->getDesignById(Value(other), "");
  EXPECT_EQ(traces(),
            errorBlock("getDesignByID", {"L'élément nommé « _Other » de type [object MovieClip] ne "
                                         "possède pas encore de Design implémenté."}));
  engine->getDesignById(Value(other), "missing");
  EXPECT_EQ(traces(),
            errorBlock("getDesignByID", {"Le Design nommé « missing » est introuvable."}));
  // A text field records nothing: an empty id is looked up as the key "".
  auto field = std::make_shared<platform::TextField>();
  field->setName("_Title");
  engine->getDesignById(Value(field), "");
  EXPECT_EQ(traces(), errorBlock("getDesignByID", {"Le Design nommé «  » est introuvable."}));
  EXPECT_TRUE(engine->getDesignById(Value(field), "title").isObject());
}

TEST_F(DesignStoreTest, LookupWithoutDesign) {
  auto clip = box("_Title", 0, 0, scene);
  // No file has been loaded here, so the current design itself is absent: the answer is nothing,
  // under another message than that of a missing name.
  EXPECT_TRUE(engine->getDesignById(Value(clip), "title").isNothing());
  EXPECT_EQ(traces(), errorBlock("getDesignByID", {"Aucun Design n'a été chargé"}));
}

TEST_F(DesignStoreTest, MergeAddsAttributesAndReplacesSubEntries) {
  loadDesign(R"(<scene>
      <title size="50"><stateopen width="10"/></title>
      <keep visible="1"/>
    </scene>)");
  // Kept from before the merge: the later checks read through this value, so they show that the
  // stored design is changed in place.
  const Value stored = engine->design;
  const Value before = kaLIpe::readMember(kaLIpe::readMember(stored, "title"), "stateopen");
  const Value added = engine->XMLToObject(Value(R"(<scene>
      <title visible="0" size="60"><stateopen height="20"/></title>
      <extra visible="1"/>
    </scene>)"));
  std::vector<std::string> log;
  engine->addDesign_load(added, Value(platform::Function::make0([&] { log.push_back("end"); })),
                         "design");
  EXPECT_EQ(log, std::vector<std::string>{"end"});
  Record& title = attributes("title");
  EXPECT_EQ(title.at("size").toText(), "60");
  EXPECT_EQ(title.at("visible").toText(), "0");
  const Value open = kaLIpe::readMember(kaLIpe::readMember(stored, "title"), "stateopen");
  // Attributes merge one by one, but a sub-entry is swapped whole: the old stateopen had width 10,
  // the new one has height 20, and afterwards the width reads as empty text.
  EXPECT_FALSE(open == before);
  EXPECT_EQ(entry::text(entry::parameters(open), "height"), "20");
  EXPECT_EQ(entry::text(entry::parameters(open), "width"), "");
  // An entry that the stored design does not have is dropped, not added.
  EXPECT_TRUE(kaLIpe::readMember(stored, "extra").isUndefined());
  EXPECT_EQ(attributes("keep").at("visible").toText(), "1");
}

TEST_F(DesignStoreTest, MergeIntoAnUnknownDesignLoadsNothing) {
  // The target name is checked in the call itself. The frames run afterwards would give a started
  // load time to trace something, and the empty traces show that none did.
  engine->addDesign(Value("ORV/data/build/design/home_add"), Value::null(), Value::null(), "home");
  EXPECT_EQ(traces(), errorBlock("addDesign", {"Le design nommé « home » n'existe pas."}));
  frames(3);
  EXPECT_TRUE(traces().empty());
}

TEST_F(DesignStoreTest, LinksAreUnderThePathRoot) {
  EXPECT_EQ(engine->getLink("data/bitmap/a.png"), "data/bitmap/a.png");
  engine->pathRoot = "ORV";
  EXPECT_EQ(engine->getLink("data/bitmap/a.png"), "ORV/data/bitmap/a.png");
}

TEST_F(DesignStoreTest, TestDesignListsEntries) {
  loadDesign(R"(<scene>
      <title info="Le titre" size="50"><stateopen width="10"/></title>
    </scene>)");
  auto clip = box("_Title", 0, 0, scene);
  engine->testDesign(Value(clip));
  auto lines = traces();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "TEST DESIGN : Design pour « _Title ».\r");
  EXPECT_EQ(lines[1], "Le titre\r");

  // The flag asks for the detailed list, which a lookup by text gives without it. Just the heading
  // differs, since it repeats the clip's name or the given text, so the comparison skips it.
  engine->testDesign(Value(clip), true);
  const auto detailed = traces();
  engine->testDesign(Value("title"));
  const auto byText = traces();
  EXPECT_EQ(byText.front(), "TEST DESIGN : Design pour « title ».\r");
  EXPECT_EQ(std::vector<std::string>(detailed.begin() + 1, detailed.end()),
            std::vector<std::string>(byText.begin() + 1, byText.end()));
  const std::vector<std::string> body(byText.begin() + 1, byText.end() - 1);
  EXPECT_EQ(body, (std::vector<std::string>{"Le titre\r", "size : 50", "", "—————— - stateopen",
                                            "Parametres", "\twidth : 10"}))
      << "info is not listed among the attributes";

  engine->testDesign(Value("nothing"));
  lines = traces();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Il n'y a aucun design au nom de « nothing ».");
  EXPECT_EQ(lines[2], byText.back());
}

TEST_F(DesignStoreTest, AnEmptyAddFileMatchesNothing) {
  loadDesign("<scene></scene>", "bookmark");
  loadDesign("<scene><sceneheader/></scene>", "bookmark_add");
  engine->defineDesign("bookmark_add");
  auto header = box("_SceneHeader", 0, 0, scene);
  engine->buildDesign(Value(scene), Value(platform::makeRecord({{"calibrate", true}})));
  // The clip's key equals the tag of the file's one bare entry, yet marking gives it no
  // applyDesign_Object and traces nothing.
  EXPECT_TRUE(header->get("applyDesign_Object").isUndefined());
  EXPECT_TRUE(traces().empty());
}

}  // namespace
}  // namespace plug_test
