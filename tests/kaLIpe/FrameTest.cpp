// Construction of a toolkit object, its links to the stage and the root, its legacy layer
// and the counting of former operation names.
#include "ToolkitTest.h"

#include "kaLIpe/Global/Utf8.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"
#include "platform/value/ScriptError.h"

using namespace kaLIpe_test;
using kaLIpe::MiscTools;
using platform::Value;

namespace {

// The stage, the program's root clip on it, and a clip to link through, not shown yet.
struct Scene {
  // The members below are initialised before this body runs, so root already exists. The stage is
  // the runtime's shared one and is held by reference, not owned.
  Scene() : stage(platform::Stage::current()) {
    root->setIsRoot(true);
    stage.addChild(root);
  }
  // The stage outlives the scene, so the root has to be taken off it, or it would stay there for
  // the rest of the test.
  ~Scene() { stage.removeChild(root); }
  // Puts the clip under the root and thereby on the stage. Before this call the clip has no way up
  // to either, which is the failing case of Connexion.
  void show() { root->addChild(clip); }

  platform::Stage& stage;
  std::shared_ptr<platform::MovieClip> root = std::make_shared<platform::MovieClip>();
  std::shared_ptr<platform::MovieClip> clip = std::make_shared<platform::MovieClip>();
};

// The start of the expected message; the tests append the text form of the link that was refused.
const std::string kConnexionError = "Impossible de récupérer le stage ou le root depuis ";

}  // namespace

class FrameTest : public ToolkitTest {};

TEST_F(FrameTest, ConnexionLinksOnceAnElementIsOnTheStage) {
  Scene s;
  auto m = MiscTools::create();
  traces();
  // Not on the stage yet: the error, no link.
  EXPECT_FALSE(m->Connexion(Value(s.clip)));
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "Connexion", {kConnexionError + "[object MovieClip]."}));
  EXPECT_TRUE(m->RootLink.isNothing());
  s.show();
  EXPECT_TRUE(m->Connexion(Value(s.clip)));
  EXPECT_TRUE(traces().empty());
  EXPECT_EQ(m->StageLink.value().object(), &s.stage);
  EXPECT_EQ(m->RootLink.value().object(), s.root.get());
  EXPECT_EQ(m->ThisLink.value().object(), s.clip.get());
  // The list lives as a member on the root clip itself, which is how toolkit objects sharing a
  // root are registered together.
  auto list = s.root->get("kaLIpeScriptList").as<platform::List>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->at(0).object(), m.get());
  EXPECT_TRUE(m->get("IsConnected").toBool());
  EXPECT_EQ(m->get("This").object(), m.get());

  // A second link changes nothing, and the object joins the list only once.
  Scene other;
  other.show();
  // Makes sure the second clip really leads to a different root. Otherwise the checks that the
  // first link is kept would prove nothing.
  ASSERT_EQ(other.clip->root(), other.root.get());
  // True means that the object is connected, not that this argument was used: the links still
  // point to the first scene and the other root gets no list.
  EXPECT_TRUE(m->Connexion(Value(other.clip)));
  EXPECT_EQ(m->RootLink.value().object(), s.root.get());
  EXPECT_EQ(list->size(), 1u);
  EXPECT_FALSE(other.root->has("kaLIpeScriptList"));
}

TEST_F(FrameTest, ConnexionCases) {
  struct Case {
    const char* name;
    // A function rather than a value, so the link is made when its case runs. report is the second
    // argument of Connexion, linked tells whether the stage and root links are set, and connected
    // is the result.
    std::function<Value()> link;
    bool report;
    bool linked;
    bool connected;
    std::vector<std::string> lines;
  };
  Scene shown;
  shown.show();
  auto sealed = std::make_shared<SealedRoot>();
  // A clip right under the stage has the stage as its root, which carries no members.
  auto underStage = std::make_shared<platform::MovieClip>();
  shown.stage.addChild(underStage);
  // Being linked and being connected can differ. A clip directly under the stage finds a stage and
  // a root, but that root cannot hold the script list, so the links are set and the result is
  // false. Among the refused links just the record is reported, and only when report is true;
  // null, a text and the sealed object fail without a line.
  const std::vector<Case> cases = {
      {"nothing", [] { return Value::null(); }, true, false, false, {}},
      {"a record", [] { return Value(platform::makeRecord({})); }, true, false, false,
       errorBlock("MiscTools", "Connexion", {kConnexionError + "[object Object]."})},
      {"a record, not reported",
       [] { return Value(platform::makeRecord({})); },
       false,
       false,
       false,
       {}},
      {"an object that cannot be asked", [&] { return Value(sealed); }, true, false, false, {}},
      {"a text", [] { return Value("root"); }, true, false, false, {}},
      {"a root that carries no members", [&] { return Value(underStage); }, true, true, false, {}},
      {"an element on the stage", [&] { return Value(shown.clip); }, true, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case, because one that is already connected ignores later links.
    auto m = MiscTools::create();
    shown.root->remove("kaLIpeScriptList");
    traces();
    EXPECT_EQ(m->Connexion(c.link(), c.report), c.connected);
    EXPECT_EQ(traces(), c.lines);
    EXPECT_EQ(!m->RootLink.isNothing(), c.linked);
    EXPECT_EQ(!m->StageLink.isNothing(), c.linked);
  }
  // The destructor of the scene takes only its root off the stage, so this clip has to be removed
  // here.
  shown.stage.removeChild(underStage);
}

TEST_F(FrameTest, ConstructionLinksAndHandsTheLinksToTheLegacyLayer) {
  Scene s;
  s.show();
  auto linked = MiscTools::create(Value(s.clip));
  EXPECT_TRUE(linked->IsConnected);
  // The layer receives the links that its owner has at construction. This is a single handover, as
  // the service below shows: it connects later and its layer stays without links.
  EXPECT_EQ(linked->Obsolete->StageLink.value().object(), &s.stage);
  EXPECT_EQ(linked->Obsolete->RootLink.value().object(), s.root.get());

  // A service is made without link and links itself afterwards: its layer keeps no links.
  auto service = std::make_shared<MiscTools>();
  // construct() is a separate step after make_shared, and the layer is there only once it has run.
  // Called without arguments it makes no link.
  service->construct();
  EXPECT_TRUE(service->Connexion(Value(s.clip)));
  EXPECT_TRUE(service->Obsolete->StageLink.isNothing());
  EXPECT_TRUE(service->Obsolete->RootLink.isNothing());

  // Each toolkit object has a layer of its own, with its own carrier clips.
  EXPECT_NE(linked->Obsolete, service->Obsolete);
  EXPECT_TRUE(linked->Obsolete->TransitionCountdown && linked->Obsolete->TransitionInstant &&
              linked->Obsolete->TransitionRebours);
  EXPECT_TRUE(linked->TransitionCountdown && linked->TransitionInstant && linked->TransitionWait);
  EXPECT_NE(linked->TransitionCountdown, linked->TransitionInstant);
}

TEST_F(FrameTest, TheLegacyLayerHoldsTheFormerNameTable) {
  const auto& table = *misc->Obsolete->ObsoleteFunctionList;
  // The table keeps the order of insertion, so its size together with its first and last key
  // catches a lost or misplaced row. The rows below sample the various forms of text: a call, a
  // bare name and whole sentences.
  EXPECT_EQ(table.size(), 119u);
  const std::vector<std::string> keys = table.keys();
  EXPECT_EQ(keys.front(), "PoppingEspace");
  EXPECT_EQ(keys.back(), "TraceError");
  struct Row {
    const char* name;
    const char* replacement;
  } rows[] = {
      {"PoppingEspace", "TrimSpace()"},
      {"ConversionCaractère", "CharacterConversion()"},
      {"CleeCryptee", "GetEncryption()"},
      {"Fluidite",
       "NumberGoTo(), Attention ! La méthode ne renvoie plus la valeur entre les deux mais la "
       "nouvelle valeur du premier chiffre passé la modification."},
      {"GetChemin", "StringToKey()"},
      {"DisparitionTaille", "Disappear( monClip , \"Taille\" )"},
      {"TakeAllPerfect", "SetAll( monElement , mesModifs , mesRejets , { Unicite:true } )"},
      {"Array2Object", "ArrayToObject"},
      {"AbsolutRemoveAllEvents", "Rien, cette méthode est nulle et plantée réguliérement"},
      {"AbsolutPauseEvents",
       "la méthode remixée prévue pour la remplacé, pour l'instant nommée AbsolutPauseEvents2()"},
      {"SceneName", "GetSceneName()"},
      {"TraceError", "TraceError()"},
  };
  for (const auto& r : rows) EXPECT_EQ(table.at(r.name).toText(), r.replacement) << r.name;
  // The report prints these texts as they are, so a row without text would give an advice line
  // that ends in nothing.
  table.map().forEach([](const std::string& k, const Value& v) {
    EXPECT_TRUE(v.isText() && !v.asText().empty()) << k;
  });
  // The layer's own tables.
  EXPECT_EQ(misc->Obsolete->ColorList->at("orange").toText(), "FF660");
  EXPECT_EQ(misc->Obsolete->TableauCouleurs->at("orange").toNumber(), 0xFF6600);
  EXPECT_EQ(misc->Obsolete->kaLIpeScriptList->size(), 34u);
  EXPECT_EQ(misc->Obsolete->kaLIpeModuleList->size(), 9u);
  EXPECT_EQ(misc->Obsolete->kaLIpeModule->size(), 10u);
}

TEST_F(FrameTest, FormerNamesAreCountedPerObjectAndReported) {
  auto other = MiscTools::create();
  // The layer counts through its owner.
  for (int i = 0; i < 3; ++i) misc->Obsolete->AddObsolete.call({Value("CleeCryptee")});
  misc->Obsolete->AddObsolete.call({Value("Fluidite")});
  misc->Obsolete->AddObsolete.call({Value("Array2Object")});
  // Names without a row are not counted.
  for (const char* name : {"TraceErreur", "FullStringOrNumber", "Inconnue"})
    call("addObsolete", {Value(name)});
  // The size is the number of different names, not of calls: five counted calls, three of them for
  // the same name, give 3 entries.
  EXPECT_EQ(misc->ObsoletesFunctions->size(), 3u);
  EXPECT_EQ(other->ObsoletesFunctions->size(), 0u);
  traces();
  call("traceObsolete");
  const std::string rule = kaLIpe::utf8::repeat("—", 54);
  EXPECT_EQ(
      traces(),
      (std::vector<std::string>{
          rule, kaLIpe::utf8::repeat("—", 8) + " - - TRACE OBSOLETE",
          "Vous avez utilisées les méthodes obsoletes suivantes :",
          "CleeCryptee() a été utilisée 3 fois : Il vaut mieux utiliser GetEncryption()",
          "Fluidite() a été utilisée 1 fois : Il vaut mieux utiliser NumberGoTo(), Attention "
          "! La méthode ne renvoie plus la valeur entre les deux mais la nouvelle valeur du "
          "premier chiffre passé la modification.",
          "Array2Object() a été utilisée 1 fois : Il vaut mieux utiliser ArrayToObject", rule}));
  other->TraceObsolete();
  // With nothing counted the report still has its frame: two rules, the title and the
  // introduction. The report above has the same four lines plus one for each of its three names.
  EXPECT_EQ(traces().size(), 4u);
  misc->Silence = true;
  misc->TraceObsolete();
  EXPECT_TRUE(traces().empty());
}

TEST_F(FrameTest, TheLayerDoesNotKeepItsOwnerAlive) {
  // The owner holds the layer and the layer holds this function. If the function in turn held its
  // owner strongly, the circle would keep all three alive and the weak pointer would not expire.
  // The copy in counter outlives the owner on purpose, to call it afterwards.
  std::weak_ptr<MiscTools> weak = misc;
  Value counter = misc->Obsolete->AddObsolete;
  misc.reset();
  EXPECT_TRUE(weak.expired());
  counter.call({Value("CleeCryptee")});  // an owner gone counts nothing
}

TEST_F(FrameTest, ToolkitClassesAreKnownByName) {
  // These objects differ from one another only in the text they return, so the recognition tested
  // here rests on the "[object Name]" form and not on the C++ type.
  struct Named : platform::Object {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string toText() const override { return "[object " + name + "]"; }
    std::string name;
  };
  struct Case {
    const char* className;
    bool toolkit;
  } cases[] = {
      {"MiscTools", true},     {"WebLink", true},      {"SoundProcess", true},
      {"FileProcess", true},   {"PaperTools", true},   {"PixelTools", true},
      {"AssistFactory", true}, {"LoadProcess", false}, {"ResponsiveTools", false},
      {"Sprite", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(misc->IsKaLIpe(Value(std::make_shared<Named>(c.className))), c.toolkit)
        << c.className;
  EXPECT_TRUE(call("isKaLIpe", {Value(misc)}).toBool());
  EXPECT_FALSE(call("isKaLIpe", {Value::null()}).toBool());
}

TEST_F(FrameTest, PrototypeSetsWithoutInstallerAreReported) {
  traces();
  // The null link adds no line of its own: the unknown prototype set is the only thing reported.
  auto m = MiscTools::create(Value::null(), Value("Nope"));
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "Initialisation", {"Le Prototypage de Nope n'existe pas."}));
}

TEST_F(FrameTest, SwitchValueAndSceneName) {
  using platform::makeList;
  // Each pair is a value to look for and its replacement. A value without a matching pair, or a
  // call without any table, comes back unchanged, and the number 2 matches the text "2".
  const Value pairs(
      makeList({Value(makeList({"Valeur", "value"})), Value(makeList({"Taille", "length"}))}));
  EXPECT_EQ(call("switchValue", {Value("Taille"), pairs}).toText(), "length");
  EXPECT_EQ(
      call("switchValue", {Value("x"), Value(makeList({Value(makeList({"Valeur", "value"}))}))})
          .toText(),
      "x");
  EXPECT_EQ(
      call("switchValue", {Value(2), Value(makeList({Value(makeList({"2", "two"}))}))}).toText(),
      "two");
  EXPECT_EQ(call("switchValue", {Value("y")}).toText(), "y");

  traces();
  // The fixture's object has no root link and no argument is given, so there is no scene to ask:
  // the result is null together with a report, and no exception.
  EXPECT_TRUE(call("getSceneName").isNull());
  EXPECT_EQ(traces(), errorBlock("MiscTools", "GetSceneName",
                                 {"Vous devez donner un lien de la scène à la fonction en "
                                  "argumentou une connexion RootLink au script"}));
  // A plain record is enough, since the name comes from loaderInfo.url alone:
  // "ORV/data/graphics/Scene.swf" loses its folders and its extension and leaves "Scene".
  auto movie = platform::makeRecord(
      {{"loaderInfo", Value(platform::makeRecord({{"url", "ORV/data/graphics/Scene.swf"}}))}});
  EXPECT_EQ(call("getSceneName", {Value(movie)}).toText(), "Scene");
}

TEST_F(FrameTest, CrashTracesItsReasonAndStopsTheCaller) {
  const std::string rule = kaLIpe::utf8::repeat("—", 60);
  traces();
  // The exception is how the caller is stopped. The lines are written before it is thrown, so they
  // are complete when the caller gets control back. Without a reason the message ends after its
  // first words.
  EXPECT_THROW(call("crash", {Value("test")}), platform::ScriptError);
  EXPECT_EQ(traces(), (std::vector<std::string>{
                          rule, "Crash automatique Pour les raisons suivantes : test", rule}));
  EXPECT_THROW(misc->Crash(), platform::ScriptError);
  EXPECT_EQ(traces(), (std::vector<std::string>{rule, "Crash automatique", rule}));
}

TEST_F(FrameTest, StandardPrototypeGivesClipsGetChild) {
  auto parent = std::make_shared<platform::MovieClip>();
  auto first = std::make_shared<platform::MovieClip>();
  auto last = std::make_shared<platform::MovieClip>();
  // Gives index 0 a clip, 1 a shape and 2 a clip. Without an argument getChild takes index 0, and
  // -1 counts from the end: 3 - 1 = 2, the last clip.
  parent->addChild(first);
  parent->addChild(std::make_shared<platform::Shape>());
  parent->addChild(last);
  // The clips exist already when the prototype is installed, so the method has to reach existing
  // instances as well as later ones.
  call("setStandardPrototype");
  EXPECT_EQ(parent->callMethod("getChild").object(), first.get());
  EXPECT_EQ(parent->callMethod("getChild", {-1}).object(), last.get());
  // A child that is not a timeline clip, or no child at that index: nothing.
  EXPECT_TRUE(parent->callMethod("getChild", {1}).isNull());
  EXPECT_TRUE(parent->callMethod("getChild", {7}).isNull());
}
