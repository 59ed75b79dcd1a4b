// The event registry: event words, holders, registrations by name, launch-element
// listeners, the removal forms and protection, refreshing, pausing, and listeners that
// change the registry while an event is dispatched.
#include <algorithm>

#include "LinkedToolkitTest.h"
#include "kaLIpe/VodedI/EventRegistration.h"
#include "platform/core/Event.h"
#include "platform/display/Shape.h"

using namespace kaLIpe_test;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

// The name is set because the expected traces quote it as the label of the target, and because the
// tree test also uses it as the name of each recorded listener.
std::shared_ptr<platform::MovieClip> clipNamed(const std::string& name) {
  auto c = std::make_shared<platform::MovieClip>();
  c->setName(name);
  return c;
}

// op is the operation that traces the block, so AddEvents and RemoveEvents can be checked against
// the same sentence with a different heading.
std::vector<std::string> unknownEvent(const std::string& op, const std::string& word) {
  return errorBlock("MiscTools", op,
                    {"L'événement \"" + word + "\" n'existe pas ou n'a pas été trouvé."});
}

// Registration names kept on a holder, in order.
std::vector<std::string> namesOn(const Value& holder) {
  std::vector<std::string> out;
  // A holder that never had a registration has no EventsObject, and one whose registrations all
  // went has no names left. Both give an empty list, so an empty result does not tell the two
  // apart.
  auto events = holder.get("EventsObject").as<platform::Record>();
  if (!events) return out;
  // Pause is the holder's state flag, kept in the same record as the registrations, so it is left
  // out of the names.
  for (const auto& k : events->keys())
    if (k != "Pause") out.push_back(k);
  return out;
}

}  // namespace

// GoogleTest builds a new fixture object for each test, so each starts with a fresh button. The
// button has no parent until a test adds it to one, so events reach it by direct dispatch.
class EventTest : public LinkedToolkitTest {
 protected:
  std::shared_ptr<platform::MovieClip> button = clipNamed("button");
};

TEST_F(EventTest, EveryEventWordAndAliasReachesItsRuntimeEvent) {
  // Each row pairs the runtime event name with the words a script may give for it. The runtime
  // name itself is not an accepted word: "mouseUp" is among the rejected ones below.
  const std::vector<std::pair<std::string, std::vector<std::string>>> words = {
      {"mouseDown", {"MOUSE_DOWN", "MDown", "MouseDown", "Mouse_Down", "Appuie Souris"}},
      {"mouseUp", {"MOUSE_UP", "MUp", "MouseUp", "Mouse_Up", "Relache Souris"}},
      {"mouseOver", {"MOUSE_OVER", "MOver", "MouseOver", "Mouse_Over", "Survol Souris"}},
      {"mouseOut", {"MOUSE_OUT", "MOut", "MouseOut", "Mouse_Out", "Desurvol Souris"}},
      {"mouseMove", {"MOUSE_MOVE", "MMove", "MouseMove", "Mouse_Move", "Bouge Souris"}},
      {"mouseWheel", {"MOUSE_WHEEL", "MWheel", "MouseWheel", "Mouse_Wheel", "Molette Souris"}},
      {"enterFrame", {"ENTER_FRAME", "EF", "EnterFrame", "Enter_Frame", "Boucle"}},
      {"click", {"CLICK", "Clk", "Click", "Click Souris"}},
      {"keyDown", {"KEY_DOWN", "KDown", "KeyDown", "Appuie Touche"}},
      {"keyUp", {"KEY_UP", "KUp", "KeyUp", "Relache Touche"}},
      {"ioError", {"IO_ERROR", "IOErr", "IOError", "Erreur"}},
      {"complete", {"COMPLETE", "Comp", "Complete", "Termine"}},
      {"uploadCompleteData",
       {"UPLOAD_COMPLETE_DATA", "UCData", "UploadCompleteData", "Donnees Uploadees"}},
      {"select", {"SELECT", "Slct", "Select", "Selection"}},
      {"progress", {"PROGRESS", "Prgs", "Progress", "Progression"}},
      {"soundComplete", {"SOUND_COMPLETE", "SCmp", "SoundComplete", "Son Termine"}},
      {"connect", {"CONNECT", "Conn", "Connect", "Connection"}},
      {"data", {"DATA", "Data", "Donnees"}},
      {"change", {"CHANGE", "Change", "Changement", "Au Changement"}},
  };
  // Ties the table to the toolkit's own list: an event added to EventList fails here until it gets
  // a row above and the count is raised.
  EXPECT_EQ(misc->EventList->size(), 19u);
  const Value f = log.fn("f");
  for (const auto& [runtimeName, accepted] : words)
    for (const auto& word : accepted) {
      SCOPED_TRACE(word);
      // The name "w" is used again for each word, so the removal at the end of the round has to
      // succeed for the next count to start from zero.
      EXPECT_TRUE(misc->AddEvents(Value(button), f, word, "w"));
      EXPECT_EQ(button->listenerCount(runtimeName), 1u);
      button->dispatch(runtimeName);
      EXPECT_EQ(log.take().size(), 1u);
      // Removal by name answers true rather than a number, unlike removal by function or type,
      // which answers how many registrations went.
      EXPECT_EQ(misc->RemoveEvents(Value(button), Value(), Value(), "w"), Value(true));
      EXPECT_EQ(button->listenerCount(runtimeName), 0u);
    }
  EXPECT_TRUE(traces().empty());
  // Words are matched exactly, case and separators included: "Mouse_Up" and "Relache Souris" pass
  // while "mouse_up" and "Mouse Up" do not. An empty word given explicitly is an unknown event
  // too, not a request for a default.
  for (const std::string word : {"Mouse Up", "mouseUp", "MOUSEUP", "mouse_up", ""}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(misc->AddEvents(Value(button), f, word));
    EXPECT_EQ(traces(), unknownEvent("AddEvents", word));
  }
  EXPECT_EQ(namesOn(Value(button)), std::vector<std::string>{});
}

TEST_F(EventTest, ANameRegisteredAgainReplacesItsListener) {
  const Value f = log.fn("f");
  EXPECT_TRUE(misc->AddEvents(Value(button), f, "MOUSE_UP", "a"));
  // MUp is another word for MOUSE_UP, so this repeats the same registration. The single log entry
  // below shows that the listener is not attached twice.
  EXPECT_TRUE(misc->AddEvents(Value(button), f, "MUp", "a"));
  EXPECT_EQ(namesOn(Value(button)), std::vector<std::string>{"a"});
  button->dispatch("mouseUp");
  EXPECT_EQ(log.take().size(), 1u);
  // Under the same name, another listener and another event take its place.
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("g"), "MOUSE_DOWN", "a"));
  // The replaced registration must also leave the dispatcher. If just the record were overwritten,
  // f would still run on mouseUp with no name left to remove it by.
  EXPECT_FALSE(button->hasEventListener("mouseUp"));
  button->dispatch("mouseDown");
  EXPECT_EQ(log.take(), std::vector<std::string>{"g(Event(mouseDown))"});
}

// The members a registration exposes, and how the options record is merged into it: Protection and
// extra carry over, while the option given as 0 leaves no member at all.
TEST_F(EventTest, RegistrationRecords) {
  const Value f = log.fn("f");
  EXPECT_TRUE(misc->AddEvents(Value(button), f, "MOUSE_UP", "a",
                              makeRecord({{"Protection", true}, {"extra", "kept"}, {"no", 0}})));
  auto reg = button->get("EventsObject").get("a").as<kaLIpe::EventRegistration>();
  ASSERT_TRUE(reg);
  EXPECT_EQ(reg->get("Type").toText(), "mouseUp");
  EXPECT_EQ(reg->get("Nom").toText(), "a");
  EXPECT_EQ(reg->get("Cible").object(), button.get());
  EXPECT_EQ(reg->get("Fonction").object(), f.object());
  // For a listener given as a function, the attached function and the one read back are the same
  // object. A text listener differs: there GetFonction stays the text and SetFonction is a
  // function.
  EXPECT_EQ(reg->get("SetFonction").object(), f.object());
  EXPECT_EQ(reg->get("GetFonction").object(), f.object());
  EXPECT_TRUE(reg->get("Protection").toBool());
  EXPECT_EQ(reg->get("extra").toText(), "kept");
  EXPECT_FALSE(reg->has("no"));
  EXPECT_TRUE(reg->get("NomStock").toText().starts_with("a"));
  // InitialFonction is filled in for a text listener but not for a function given directly.
  EXPECT_TRUE(reg->get("InitialFonction").isUndefined());
  EXPECT_FALSE(button->get("EventsObject").get("Pause").toBool());
}

// namesOn cannot serve here because the stage has no EventsObject of its own, so the test looks at
// the dispatcher and at the calls made.
TEST_F(EventTest, TargetsThatCarryNoMembersUseTheSharedHolder) {
  const Value loop_ = log.fn("loop");
  EXPECT_TRUE(misc->AddEvents(Value(stage.shared_from_this()), loop_, "ENTER_FRAME"));
  EXPECT_TRUE(stage.hasEventListener("enterFrame"));
  loop().stepFrame();
  EXPECT_EQ(log.take().size(), 1u);
  // No name was given at registration, so the removal goes by function and event word, and answers
  // the count 1.
  EXPECT_EQ(misc->RemoveEvents(Value(stage.shared_from_this()), loop_, "ENTER_FRAME"), Value(1));
  EXPECT_FALSE(stage.hasEventListener("enterFrame"));
  loop().stepFrame();
  EXPECT_TRUE(log.take().empty());
  EXPECT_TRUE(traces().empty());
}

TEST_F(EventTest, ALaunchElementListenerIsCalledWithoutTheEventFirst) {
  auto w = clipNamed("w");
  w->addChild(button);
  // close takes the window only: called once per release.
  EXPECT_TRUE(misc->AddEvents(Value(button),
                              Value(makeRecord({{"Fonction", log.fn("close", 1, 1)},
                                                {"Arguments", Value(makeList({Value(w)}))}})),
                              "MOUSE_UP"));
  // The log must hold exactly one entry: a second call made with the event in front would show up
  // as an extra line.
  button->dispatch("mouseUp");
  EXPECT_EQ(log.take(), std::vector<std::string>{"close([object MovieClip])"});
  EXPECT_TRUE(traces().empty());
  // Both parts register without a name on the same button and event. Clearing the first keeps its
  // listener out of the second part's log.
  misc->RemoveEvents(Value(button));

  // close needs the event too: the first call fails (traced), the second gets the event first.
  EXPECT_TRUE(misc->AddEvents(Value(button),
                              Value(makeRecord({{"Fonction", log.fn("close", 2, 2)},
                                                {"Arguments", Value(makeList({Value(w)}))}})),
                              "MOUSE_UP"));
  button->dispatch("mouseUp");
  EXPECT_EQ(log.take(), std::vector<std::string>{"close(Event(mouseUp), [object MovieClip])"});
  const auto lines = traces();
  ASSERT_FALSE(lines.empty());
  // Index 3 is the first message line of a traced block; the lines before it are the block's
  // heading.
  EXPECT_EQ(lines[3], "Impossible de lancer la méthode par function close().");
  // The listener holds the window, which holds the button: the removal undoes that.
  misc->RemoveEvents(Value(button));
}

// The text is looked up on the target when the event comes, so replacing the member changes what
// runs without registering again. The empty parentheses in the log show that the member is called
// without the event.
TEST_F(EventTest, ATextListenerNamesAMemberOfTheTargetReadAtEachEvent) {
  button->set("onUp", log.fn("first"));
  EXPECT_TRUE(misc->AddEvents(Value(button), "onUp", "MOUSE_UP", "up"));
  button->dispatch("mouseUp");
  button->set("onUp", log.fn("second"));
  button->dispatch("mouseUp");
  EXPECT_EQ(log.take(), (std::vector<std::string>{"first()", "second()"}));
  auto reg = button->get("EventsObject").get("up");
  EXPECT_EQ(reg.get("GetFonction").toText(), "onUp");
  EXPECT_EQ(reg.get("initial").toText(), "onUp");
  EXPECT_EQ(reg.get("InitialFonction").object(), reg.get("SetFonction").object());
}

TEST_F(EventTest, AddEventsFailures) {
  const Value f = log.fn("f");
  // The label in the message comes from the registration name when there is no target to ask:
  // "Eventbutton" gives "button", its leading "Event" dropped.
  EXPECT_FALSE(misc->AddEvents(Value::null(), f, "MOUSE_UP", "Eventbutton"));
  EXPECT_EQ(traces(), errorBlock("MiscTools", "AddEvents", {"button : La cible n'existe pas."}));
  // Nothing usable to listen with: traced, nothing kept, and the answer is false.
  EXPECT_FALSE(misc->AddEvents(Value(button), Value(), "MOUSE_UP", "b"));
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "AddEvents",
                       {"Impossible d'appliquer l'événement à l'élément \"button\" : "
                        "[object MovieClip]( MovieClip )",
                        "La fonction indiquée pour le type d'événement \"mouseUp\" n'existe pas.",
                        "Cet Event est nommé \"b\" ( Si vous n'avez indiqué aucun nom, ce "
                        "dernier a été donné par défaut. )"}));
  // The button has no member called Tracer, so the lookup fails. Unlike the case before, this
  // traces two blocks, one for the lookup and one for the refused registration.
  EXPECT_FALSE(misc->AddEvents(Value(button), "Tracer", "MOUSE_UP", "c"));
  // A text names a member of the target: the preparation error, then the block.
  const auto lines = traces();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[3],
            "Impossible de trouver la fonction \"Tracer\" sur \"button\" : [object MovieClip]( "
            "MovieClip ).");
  // A refused registration must leave neither a name on the holder nor a listener on the
  // dispatcher, so both are checked.
  EXPECT_EQ(namesOn(Value(button)), std::vector<std::string>{});
  EXPECT_FALSE(button->hasEventListener("mouseUp"));
}

TEST_F(EventTest, AFrameListenerWithoutStageLinkIsWarnedAboutAndRegistered) {
  auto alone = kaLIpe::MiscTools::create();
  // Empties the trace log of whatever creating the unlinked object wrote, so that the next check
  // sees the warning alone.
  traces();
  // The missing link is a warning and not a refusal: the answer is true, and the frame step
  // further down does call the listener.
  EXPECT_TRUE(alone->AddEvents(Value(button), log.fn("f"), "ENTER_FRAME"));
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "AddEvents",
                       {"Vous avez demandez l'application d'une boucle ENTER_FRAME par le biais "
                        "d'AddEvents,",
                        "cependant, le script que vous utilisez pour cela ne dispose pas de lien "
                        "vers sa racine.",
                        "La boucle ne pourra, ainsi, pas être correctement nettoyée par "
                        "TotalRefreshAllEvents() si",
                        "la scène est chargée dans une autre.",
                        "Pour éviter ce problème, il est recommandé de donner \"this\" comme "
                        "premier argument lors",
                        "de la création du script ou bien de lui donner directement par sa "
                        "méthode Connexion().",
                        "Exemple : World.Connexion( this );"}));
  loop().stepFrame();
  EXPECT_EQ(log.take().size(), 1u);
  // A clip on the stage links the toolkit object: no warning then.
  root->addChild(button);
  // The toolkit object takes its link from the target, which is now under the root. That is why
  // IsConnected turns true without any explicit connection.
  EXPECT_TRUE(alone->AddEvents(Value(button), log.fn("g"), "ENTER_FRAME"));
  EXPECT_TRUE(traces().empty());
  EXPECT_TRUE(alone->IsConnected);
  alone->RefreshAllEvents();
}

TEST_F(EventTest, ArgumentShapes) {
  // A function first: registered on the root, as a launch element by default.
  const Value f = log.fn("f", 0, 0);
  // With a function as the sole argument, the root becomes the target and the event is the frame
  // loop, which is why one stepFrame is enough to call it.
  EXPECT_TRUE(misc->AddEvents(f));
  loop().stepFrame();
  EXPECT_EQ(log.take(), std::vector<std::string>{"f()"});
  EXPECT_EQ(namesOn(Value(root)).size(), 1u);
  // A record first, with no second argument.
  EXPECT_TRUE(
      misc->AddEvents(Value(makeRecord({{"Fonction", log.fn("r")}})), Value(), "MOUSE_UP", "r"));
  // As with a function first, a record in the first place is the listener and the root is the
  // target, so the event is dispatched on the root and not on the button.
  root->dispatch("mouseUp");
  EXPECT_EQ(log.take(), std::vector<std::string>{"r()"});
  // A flag in the name place is the launch flag; a record there is the options.
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("g", 0, 0), "MOUSE_UP", true));
  button->dispatch("mouseUp");
  EXPECT_EQ(log.take(), std::vector<std::string>{"g()"});
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("h"), "MOUSE_DOWN",
                              makeRecord({{"Protection", true}})));
  // Two registrations are on the button, g and the protected h. A plain removal takes g and
  // answers 1, which proves that the record in the name place was read as options.
  EXPECT_EQ(misc->RemoveEvents(Value(button)), Value(1));
  EXPECT_EQ(namesOn(Value(button)).size(), 1u);
  // Clears the protected h as well, since a refresh does not honour Protection.
  misc->RefreshAllEvents();
}

// A trailing number in the given name is where the series starts from: "n" gives n1 and n2, while
// "step7" gives step8 and step9.
TEST_F(EventTest, AListRegistersEachMemberUnderTheNextNameOfTheSeries) {
  EXPECT_TRUE(
      misc->AddEvents(Value(button), Value(makeList({log.fn("f"), log.fn("g")})), "MOUSE_UP", "n"));
  EXPECT_EQ(namesOn(Value(button)), (std::vector<std::string>{"n1", "n2"}));
  EXPECT_TRUE(misc->AddEvents(
      Value(button),
      Value(makeList(
          {log.fn("a"), Value(makeList({log.fn("b"), "MOUSE_DOWN", "", Value(), Value()}))})),
      "MOUSE_UP", "step7"));
  // The second member is a list of its own arguments. Its event word replaces the shared MOUSE_UP,
  // and its empty name falls back to the series, so it becomes step9 on mouseDown.
  EXPECT_EQ(namesOn(Value(button)), (std::vector<std::string>{"n1", "n2", "step8", "step9"}));
  EXPECT_EQ(button->get("EventsObject").get("step9").get("Type").toText(), "mouseDown");
  // A member that fails makes the answer false; the others are kept.
  EXPECT_FALSE(misc->AddEvents(
      Value(button), Value(makeList({log.fn("c"), Value(makeList({log.fn("d"), "Nope"}))})),
      "MOUSE_UP", "m"));
  // Drops the error traced for the word "Nope", which is not what this test checks.
  traces();
  // c was kept as m1. The failed member left nothing behind, so m1 is still the last name.
  EXPECT_EQ(namesOn(Value(button)).back(), "m1");
  // Unnamed, the default name gets 1, 2...
  auto other = clipNamed("other");
  EXPECT_TRUE(
      misc->AddEvents(Value(other), Value(makeList({log.fn("f"), log.fn("g")})), "MOUSE_UP"));
  const auto names = namesOn(Value(other));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].starts_with("Event") && names[0].ends_with("1"));
  // Swaps the final digit of the first name for 2, so the default name itself, whatever it is, has
  // to be the same for both members.
  EXPECT_EQ(names[1], names[0].substr(0, names[0].size() - 1) + "2");
}

TEST_F(EventTest, RemovalForms) {
  // One way of calling RemoveEvents and its full outcome: the answer as text, the names left in
  // registration order, and the lines traced.
  struct Case {
    const char* name;
    std::function<Value(kaLIpe::MiscTools&, const Value&, const Value& f, const Value& g)> remove;
    std::string answer;
    std::vector<std::string> left;
    std::vector<std::string> traced;
  };
  // Each row starts from the same five registrations: a is f on MOUSE_UP, b is f on ENTER_FRAME, c
  // and p are g on MOUSE_UP with p protected, and d is the text "onDown" on MOUSE_DOWN. Removing
  // by f therefore takes a and b, answers 2 and leaves c, p and d.
  const std::vector<Case> cases = {
      {"by function, every type",
       [](auto& m, auto& b, auto& f, auto&) { return m.RemoveEvents(b, f); },
       "2",
       {"c", "p", "d"},
       {}},
      {"everything unprotected",
       [](auto& m, auto& b, auto&, auto&) { return m.RemoveEvents(b); },
       "4",
       {"p"},
       {}},
      {"by type",
       [](auto& m, auto& b, auto&, auto&) { return m.RemoveEvents(b, Value::null(), "MOUSE_UP"); },
       "2",
       {"b", "p", "d"},
       {}},
      {"an event word as function",
       [](auto& m, auto& b, auto&, auto&) { return m.RemoveEvents(b, "ENTER_FRAME"); },
       "1",
       {"a", "c", "p", "d"},
       {}},
      {"a registration name as function",
       [](auto& m, auto& b, auto&, auto&) { return m.RemoveEvents(b, "c"); },
       "true",
       {"a", "b", "p", "d"},
       {}},
      {"a member's name as function",
       [](auto& m, auto& b, auto&, auto&) { return m.RemoveEvents(b, "onDown"); },
       "1",
       {"a", "b", "c", "p"},
       {}},
      {"by function and type",
       [](auto& m, auto& b, auto& f, auto&) { return m.RemoveEvents(b, f, "MOUSE_UP"); },
       "1",
       {"b", "c", "p", "d"},
       {}},
      {"protection off",
       [](auto& m, auto& b, auto&, auto&) {
         // The fifth argument overrides protection for this call: false lets p go with the others,
         // so the answer is 5 instead of 4.
         return m.RemoveEvents(b, Value::null(), Value::null(), "", false);
       },
       "5",
       {},
       {}},
      {"protection on, given",
       [](auto& m, auto& b, auto&, auto&) {
         return m.RemoveEvents(b, Value::null(), Value::null(), "", true);
       },
       "4",
       {"p"},
       {}},
      {"a flag in the type place",
       [](auto& m, auto& b, auto&, auto& g) { return m.RemoveEvents(b, g, false); },
       "2",
       {"a", "b", "d"},
       {}},
      {"a protected one by its name",
       [](auto& m, auto& b, auto&, auto&) {
         // Protection holds against removal in bulk, not against a removal that names the
         // registration: p goes without any flag.
         return m.RemoveEvents(b, Value::null(), Value::null(), "p");
       },
       "true",
       {"a", "b", "c", "d"},
       {}},
      {"a list",
       [](auto& m, auto& b, auto& f, auto& g) {
         // f takes a and b, and g takes c, so three registrations go while the answer is 2. For a
         // list the answer does not count registrations; p stays because it is protected.
         return m.RemoveEvents(b, Value(makeList({f, g})));
       },
       "2",
       {"p", "d"},
       {}},
      {"an unknown word widens to every type",
       [](auto& m, auto& b, auto& f, auto&) { return m.RemoveEvents(b, f, "Nope"); },
       "2",
       {"c", "p", "d"},
       unknownEvent("RemoveEvents", "Nope")},
      {"a name never registered",
       [](auto& m, auto& b, auto&, auto&) {
         // An unknown name removes nothing, even though function and type are null. It must not
         // widen to the whole target as an unknown event word does.
         return m.RemoveEvents(b, Value::null(), Value::null(), "zz");
       },
       "false",
       {"a", "b", "c", "p", "d"},
       errorBlock("MiscTools", "RemoveEvents",
                  {"L'événement nommé \"zz\" n'a pas été trouvé sur \"button\" : [object "
                   "MovieClip]( MovieClip )"})},
      {"a name never registered, errors off",
       [](auto& m, auto& b, auto&, auto&) {
         // The options record silences the trace alone; the answer is still false.
         return m.RemoveEvents(b, Value::null(), Value::null(), "zz",
                               makeRecord({{"error", false}}));
       },
       "false",
       {"a", "b", "c", "p", "d"},
       {}},
      {"a launch element without a function name",
       [](auto& m, auto& b, auto& f, auto&) {
         // A launch element is wrapped before it is attached, so f itself is not what listens. The
         // request is refused with an explanation and a count of 0, and a and b stay although they
         // use f.
         return m.RemoveEvents(b, Value(makeRecord({{"Fonction", f}})));
       },
       "0",
       {"a", "b", "c", "p", "d"},
       errorBlock("MiscTools", "RemoveEvents",
                  {"Pour pouvoir retirer une événement à partir d'un objet Launch vous devez ",
                   "donner le nom de votre fonction sous forme de string."})},
      {"no target",
       [](auto& m, auto&, auto&, auto&) { return m.RemoveEvents(Value::null()); },
       "false",
       {"a", "b", "c", "p", "d"},
       errorBlock("MiscTools", "RemoveEvents", {" : La cible n'existe pas."})},
  };
  const Value f = log.fn("f"), g = log.fn("g");
  // The rows share one button, so each must end with an empty registry. The refresh at the end of
  // the loop does that and is checked before the next row begins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Value b(button);
    button->set("onDown", log.fn("down"));
    ASSERT_TRUE(misc->AddEvents(b, f, "MOUSE_UP", "a"));
    ASSERT_TRUE(misc->AddEvents(b, f, "ENTER_FRAME", "b"));
    ASSERT_TRUE(misc->AddEvents(b, g, "MOUSE_UP", "c"));
    ASSERT_TRUE(misc->AddEvents(b, g, "MOUSE_UP", "p", makeRecord({{"Protection", true}})));
    ASSERT_TRUE(misc->AddEvents(b, "onDown", "MOUSE_DOWN", "d"));
    EXPECT_EQ(describe(c.remove(*misc, b, f, g)), c.answer);
    EXPECT_EQ(namesOn(b), c.left);
    EXPECT_EQ(traces(), c.traced);
    // What is left still listens (c and p share g), what went does not.
    const auto left = [&](const char* n) {
      return std::find(c.left.begin(), c.left.end(), n) != c.left.end();
    };
    // The dispatcher holds one listener for the same function on the same event, so c and p
    // together count once. With all five left the count is 1 + 1 = 2; after removal by f it is 0 +
    // 1 = 1. Removing c must not detach g while p still needs it.
    EXPECT_EQ(button->listenerCount("mouseUp"),
              static_cast<std::size_t>(left("a")) + (left("c") || left("p")));
    EXPECT_EQ(button->listenerCount("mouseDown"), static_cast<std::size_t>(left("d")));
    EXPECT_EQ(button->listenerCount("enterFrame"), static_cast<std::size_t>(left("b")));
    // The refresh answers how many registrations it took off, p included. A match with the
    // expected names shows that the toolkit object's own list agrees with the holder after each
    // form of removal.
    EXPECT_EQ(misc->RefreshAllEvents(), static_cast<double>(c.left.size()));
    EXPECT_FALSE(button->hasEventListener("mouseUp") || button->hasEventListener("mouseDown") ||
                 button->hasEventListener("enterFrame"));
  }
}

TEST_F(EventTest, RefreshRemovesEverythingTheObjectRegistered) {
  auto other = kaLIpe::MiscTools::create(Value(root));
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("f"), "MOUSE_UP", "a",
                              makeRecord({{"Protection", true}})));
  EXPECT_TRUE(misc->AddEvents(Value(stage.shared_from_this()), log.fn("s"), "ENTER_FRAME", "s"));
  EXPECT_TRUE(other->AddEvents(Value(button), log.fn("o"), "MOUSE_DOWN", "o"));
  // The two are the protected a on the button and s on the stage. The one made by the other
  // toolkit object stays, although it sits on the same button.
  EXPECT_EQ(misc->RefreshAllEvents(), 2);
  EXPECT_FALSE(stage.hasEventListener("enterFrame"));
  EXPECT_EQ(namesOn(Value(button)), std::vector<std::string>{"o"});
  // A registration removed through another toolkit object is reported as not found.
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("f"), "MOUSE_UP", "x"));
  // Registrations live on the target, so another toolkit object can remove x by name. misc is not
  // told: its refresh still tries x, finds nothing, traces that and counts 0.
  EXPECT_EQ(other->RemoveEvents(Value(button), "x"), Value(true));
  EXPECT_EQ(misc->RefreshAllEvents(), 0);
  EXPECT_EQ(traces(),
            errorBlock("MiscTools", "RemoveEvents",
                       {"L'événement nommé \"x\" n'a pas été trouvé sur \"button\" : [object "
                        "MovieClip]( MovieClip )"}));
  // Every toolkit object of the root at once.
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("f"), "MOUSE_UP", "y"));
  // Takes y, made by misc, and o, made by the other object, since both are linked to the same
  // root. Without a link there is no root to find the others from, hence the error for the
  // unlinked object below.
  misc->TotalRefreshAllEvents();
  EXPECT_EQ(namesOn(Value(button)), std::vector<std::string>{});
  EXPECT_TRUE(traces().empty());
  auto unlinked = kaLIpe::MiscTools::create();
  unlinked->TotalRefreshAllEvents();
  EXPECT_EQ(traces(), errorBlock("MiscTools", "TotalRefreshAllEvents",
                                 {"Le script ne possède pas de lien vers le root."}));
}

TEST_F(EventTest, PauseDetachesAndResumeAttachesAgain) {
  const Value f = log.fn("f");
  EXPECT_TRUE(misc->AddEvents(Value(button), f, "MOUSE_UP", "a"));
  // Without a flag the call turns the state over; with true or false it sets it. The registrations
  // keep their names while paused and just stop listening.
  misc->PauseAllEvents(Value(button));
  button->dispatch("mouseUp");
  EXPECT_TRUE(log.take().empty());
  misc->PauseAllEvents(Value(button), true);  // already paused: nothing
  // Added while paused: it waits for the resume.
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("g"), "MOUSE_UP", "b"));
  button->dispatch("mouseUp");
  EXPECT_TRUE(log.take().empty());
  misc->PauseAllEvents(Value(button), false);
  button->dispatch("mouseUp");
  // Two calls, one for a and one for b: the resume attaches what was added during the pause along
  // with what was there before.
  EXPECT_EQ(log.take().size(), 2u);
  misc->PauseAllEvents(Value(button));
  misc->PauseAllEvents(Value(button));
  button->dispatch("mouseUp");
  // Two calls without a flag cancel out, so both listeners answer again, once each.
  EXPECT_EQ(log.take().size(), 2u);
  // A target that carries no members keeps no pause of its own.
  misc->PauseAllEvents(Value(stage.shared_from_this()));
  EXPECT_TRUE(traces().empty());
}

TEST_F(EventTest, TotalPauseTurnsEachElementOfTheTreeOver) {
  // root > panel > [button, shape, inner]; inner already paused.
  auto panel = clipNamed("panel"), inner = clipNamed("inner");
  root->addChild(panel);
  panel->addChild(button);
  // A shape with no registrations sits between the clips, to check that the walk goes on past it
  // to inner.
  panel->addChild(std::make_shared<platform::Shape>());
  panel->addChild(inner);
  for (const auto& c : {panel, button, inner})
    EXPECT_TRUE(misc->AddEvents(Value(c), log.fn(c->name()), "MOUSE_UP", "up"));
  misc->PauseAllEvents(Value(inner));
  // The 1 moves the start from the button up to the panel. Each element is turned over from its
  // own state, so panel and button become paused while inner, paused beforehand, resumes.
  misc->TotalPauseAllEvents(Value(button), 1);  // from the parent
  for (const auto& c : {panel, button, inner}) c->dispatch("mouseUp");
  EXPECT_EQ(log.take(), std::vector<std::string>{"inner(Event(mouseUp))"});
}

TEST_F(EventTest, ListenersThatChangeTheRegistryDuringADispatch) {
  // First listener: removes itself, removes the third, adds a fourth.
  const Value third = log.fn("third");
  const Value first = Value(platform::Function::make1([&](const Value&) {
    // Written to the log by hand, without arguments, because this listener is a plain function and
    // not a recorder. It therefore shows as "first()" and not with the event.
    log.fn("first").call({});
    misc->RemoveEvents(Value(button), Value::null(), Value::null(), "one");
    misc->RemoveEvents(Value(button), Value::null(), Value::null(), "three");
    misc->AddEvents(Value(button), log.fn("fourth"), "MOUSE_UP", "four");
  }));
  EXPECT_TRUE(misc->AddEvents(Value(button), first, "MOUSE_UP", "one"));
  EXPECT_TRUE(misc->AddEvents(Value(button), log.fn("second"), "MOUSE_UP", "two"));
  EXPECT_TRUE(misc->AddEvents(Value(button), third, "MOUSE_UP", "three"));
  button->dispatch("mouseUp");
  // The dispatch under way skips three, removed before its turn, and does not reach four, added
  // during it. Removing one from inside its own call does not make the loop miss two.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"first()", "second(Event(mouseUp))"}));
  button->dispatch("mouseUp");
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"second(Event(mouseUp))", "fourth(Event(mouseUp))"}));
  // The holder's order matches the order of the calls: two kept its place and four was added at
  // the end.
  EXPECT_EQ(namesOn(Value(button)), (std::vector<std::string>{"two", "four"}));
}
