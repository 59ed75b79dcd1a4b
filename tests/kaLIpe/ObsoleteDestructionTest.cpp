// The legacy layer's former destruction and tree walks: the traced Annihilation and its
// fades, the framework links, the timeline walks, the two-frame playing test and the
// pause, each beside the toolkit operation that replaces it.
#include "ObsoleteTest.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/Timeline.h"

using namespace kaLIpe_test;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::MovieClip;
using platform::Value;

namespace {

// The dash takes several bytes in UTF-8, so a string built from a count and one char could not
// hold it.
std::string rule(int n) {
  return kaLIpe::utf8::repeat("—", n);
}

// Builders for the clips these tests destroy or walk. They keep shared pointers, so a test can
// still question a clip after the layer has taken it off the display tree.
class ObsoleteDestructionTest : public ObsoleteTest {
 protected:
  std::shared_ptr<MovieClip> timeline(const std::string& name,
                                      const std::shared_ptr<MovieClip>& in = {}) {
    // Twenty frames leave room for every frame the walks ask for, the highest being 4. The clip is
    // both a display child and a field of its parent under its name, so code that goes by either
    // route reaches it.
    auto c = MovieClip::create(std::make_shared<platform::Timeline>(20));
    c->setName(name);
    auto parent = in ? in : root;
    parent->addChild(c);
    parent->set(name, Value(c));
    return c;
  }
  // A clip with a drawn area, so that it has a size.
  std::shared_ptr<MovieClip> area(const std::string& name, double w, double h) {
    auto c = shownClip(name);
    c->graphics().beginFill(0);
    c->graphics().drawRect(0, 0, w, h);
    c->graphics().endFill();
    return c;
  }
};

// One traced call on a parent with three children is compared line by line, in order: 4 opening
// lines, 3 for the children and 13 for the stages, 20 in all. The spelling of the stage names is
// part of what is compared, so it has to stay as the layer writes it.
TEST_F(ObsoleteDestructionTest, AnnihilationTracesItsStagesAndTakesTheChildren) {
  auto p = shownClip("p");
  std::vector<std::shared_ptr<MovieClip>> kids = {shownClip("c1", p), shownClip("c2", p),
                                                  shownClip("c3", p)};
  // The fourth argument is given for p alone. The nested calls on the children add no stage lines
  // of their own, as the expected list has lines for p only.
  old("Annihilation", {p, Value(), true, true});
  const std::string s = rule(4);
  std::vector<std::string> expected = {rule(60), "Tentative d'annihilation sur [object MovieClip]",
                                       "p : " + s + "CONVERSION", "p : " + s + "PARCOURS"};
  for (const char* k : {"c1", "c2", "c3"})
    expected.push_back(std::string("p : Annihilation lancé pour l'enfant ") + k);
  for (const std::string& line :
       {"p : " + s + "RAFRAICHISSEMENT", std::string("p : RemoveAllEvents"),
        std::string("p : AbsolutStop"), "p : " + s + "DESTRUCTION KAL1PE",
        "p : " + s + "DISAFFICHAGE", "p : " + s + "DESRUCTION DES LIENS",
        "p : " + s + "DESTRUCTION LINK KAL1PE", "p : " + s + "MISE A NULL",
        "p : " + s + "NETTOYAGE", std::string("p : Element c1 nettoyé"),
        std::string("p : Element c2 nettoyé"), std::string("p : Element c3 nettoyé"),
        "p : " + rule(10) + "ELEMENT ENTIEREMENT ANNIHILÉ" + rule(10)})
    expected.push_back(line);
  // Reading the traces also empties them, which is why the check after DestroyElement below sees
  // only what that call wrote.
  EXPECT_EQ(traces(), expected);
  EXPECT_EQ(p->numChildren(), 0);
  for (const auto& k : kids) EXPECT_FALSE(k->parent());
  EXPECT_FALSE(p->parent());
  EXPECT_TRUE(root->get("p").isNull());
  // One call for p and one for each of its three children make 4; the other two counts follow the
  // same sum.
  EXPECT_EQ(uses("Annihilation"), 4);
  EXPECT_EQ(uses("AbsolutStop"), 4);
  EXPECT_EQ(uses("RemoveAllEvents"), 4);

  // The replacement runs the same stages without a trace.
  auto q = shownClip("q");
  shownClip("d1", q);
  call("DestroyElement", {q});
  EXPECT_EQ(q->numChildren(), 0);
  EXPECT_FALSE(q->parent());
  EXPECT_TRUE(traces().empty());
}

// Destruction can be delayed by a fade named in the Disparition field. Each part steps frames
// until the clip loses its parent, then compares the number of frames with the number of fade
// steps.
TEST_F(ObsoleteDestructionTest, FadesEndInTheDestruction) {
  auto fading = shownClip("f");
  fading->set("Disparition", "Alpha 10");
  old("Annihilation", {fading});
  EXPECT_EQ(fading->parent(), root.get()) << "it stays while it fades";
  int expected = 0;
  // The steps are counted by the same repeated subtraction instead of being written as 10. In
  // doubles, ten subtractions of 0.1 from 1 leave about 1.4e-16, still above zero, so an eleventh
  // step is needed.
  for (double a = 1; a > 0; a -= 0.1) ++expected;
  int frame = 0;
  // The limit of 40 frames turns a fade that does not end into a failed comparison instead of an
  // endless loop.
  while (fading->parent() && frame < 40) {
    loop().stepFrame();
    ++frame;
  }
  EXPECT_EQ(frame, expected);
  EXPECT_TRUE(fading->get("AlphaDisparition").isNull());

  // "Taille" without a speed shrinks by 2 a frame until a side is 2 or less.
  auto shrinking = area("s", 22, 11);
  shrinking->set("Disparition", "Taille");
  old("Annihilation", {shrinking});
  frame = 0;
  while (shrinking->parent() && frame < 40) {
    loop().stepFrame();
    ++frame;
  }
  EXPECT_EQ(frame, 5) << "11, 9, 7, 5, 3, then 1";
  EXPECT_EQ(uses("HomotethieBy"), 5);

  // A speed that would never end takes the default.
  auto stuck = shownClip("z");
  // A speed of 0 would leave the alpha where it is. The expected count is worked out with 0.05 a
  // frame, the step the layer falls back on.
  old("DisparitionAlpha", {stuck, 0});
  expected = 0;
  for (double a = 1; a > 0; a -= 0.05) ++expected;
  frame = 0;
  while (stuck->parent() && frame < 40) {
    loop().stepFrame();
    ++frame;
  }
  EXPECT_EQ(frame, expected);

  // A numeric counter: never destroyed, and reported past 400 calls; the replacement
  // leaves counters out of its fade test and destroys.
  auto counted = shownClip("n");
  counted->set("Disparition", 1);
  // The first 399 calls leave the clip in place and say nothing; the 400th, made separately below,
  // brings the report. Changing either number moves the test off that boundary.
  for (int i = 0; i < 399; ++i) old("Annihilation", {counted});
  EXPECT_TRUE(traces().empty());
  old("Annihilation", {counted});
  EXPECT_EQ(traces(), oldBlock("Annihilation", {"L'élément n ne peut pas être détruit car il "
                                                "contient une variable «Disparition»."}));
  EXPECT_EQ(counted->parent(), root.get());
  call("DestroyElement", {counted});
  EXPECT_FALSE(counted->parent());
}

// The same two link fields are destroyed first without the layer's modules, which gives warnings,
// then with them, which gives calls to the modules and no warnings.
TEST_F(ObsoleteDestructionTest, FrameworkLinksAreReleasedOrReported) {
  auto linked = shownClip("l");
  linked->set("Link2HitProcess", "body");
  linked->set("Link2KeyboardPort", makeList({"k1"}));
  old("Annihilation", {linked});
  auto lines = traces();
  // This has to be an assertion that stops the test, because the lines below index up to 11. Two
  // reports of eight lines each make the 16; the text starts at index 3 in the first and so at 3 +
  // 8 = 11 in the second.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(
      std::vector<std::string>(lines.begin() + 3, lines.begin() + 7),
      (std::vector<std::string>{
          "Attention! Des éléments reliés au HitProcess sont détruits par l'Annihilation sans",
          "que le HitLink n'ai été donné en liaison à la WorldTools.",
          "Vous devez donner le lien vers le HitLink à la WorldTools ou il risque d'y avoir un",
          "calcul exponentiel du côté du HitProcess."}));
  EXPECT_EQ(lines[11],
            "Attention! Des éléments reliés au KeyboardPort sont détruits par "
            "l'Annihilation sans");
  EXPECT_FALSE(linked->parent()) << "destroyed all the same";

  // With the modules given, each is told; the linked elements go too.
  std::vector<std::string> calls;
  // The modules are plain records whose functions note their arguments in one shared list, so the
  // list also shows the order: the hit module first, then the two keyboard functions, both given
  // "k1".
  layer->HitLink = makeRecord({{"SupressionElement", argumentRecorder(calls)}});
  layer->KeyboardLink = makeRecord({{"supressionEvénement", argumentRecorder(calls)},
                                    {"SupprimeEvenement", argumentRecorder(calls)}});
  auto withLinks = shownClip("w");
  auto partner = shownClip("partner");
  withLinks->set("Link2HitProcess", "body");
  withLinks->set("Link2KeyboardPort", makeList({"k1"}));
  // The partner is not a child of the clip; it is destroyed only because this list names it.
  withLinks->set("LinkIn", makeList({partner}));
  old("Annihilation", {withLinks});
  EXPECT_EQ(calls, (std::vector<std::string>{"\"body\" ", "\"k1\" ", "\"k1\" "}));
  EXPECT_FALSE(partner->parent());
  EXPECT_TRUE(traces().empty());
}

// Three nested timelines are put through each former walk and then its replacement, from the same
// starting state, and must end alike.
TEST_F(ObsoleteDestructionTest, TimelineWalksBesideTheReplacements) {
  auto outer = timeline("outer"), inner = timeline("inner", outer);
  auto deeper = timeline("deeper", inner);
  struct Walk {
    const char* former;
    Args formerArgs;
    const char* replacement;
    Args replacementArgs;
  };
  // One word per clip, from the outermost inwards: "3p " is a clip playing at frame 3, "4s " one
  // stopped at frame 4.
  auto state = [&] {
    std::string out;
    for (const auto& c : {outer, inner, deeper})
      out += std::to_string(c->currentFrame()) + (c->isPlaying() ? "p " : "s ");
    return out;
  };
  const std::vector<Walk> walks = {
      {"AbsolutStop", {outer}, "TotalStop", {outer}},
      {"AbsolutGotoAndPlay", {deeper, 3, 2}, "TotalGotoAndPlay", {deeper, 3, 2}},
      {"AbsolutGotoAndStop", {outer, "4"}, "TotalGotoAndStop", {outer, "4"}},
      {"AbsolutPlay", {inner}, "TotalPlay", {inner}},
      {"AbsolutGift", {inner, "mark", 8}, "TotalSet", {inner, "mark", 8}},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(w.former);
    // Every clip is set playing from frame 1 before each of the two calls; otherwise the second
    // would start from the result of the first and could match without doing anything.
    for (const auto& c : {outer, inner, deeper}) c->gotoAndPlay(1);
    old(w.former, w.formerArgs);
    const std::string former = state();
    for (const auto& c : {outer, inner, deeper}) c->gotoAndPlay(1);
    call(w.replacement, w.replacementArgs);
    EXPECT_EQ(state(), former);
  }
  // The walk that sets a field moves no playhead, so the state text says nothing about it. The
  // field is read on the innermost clip, one level below the clip the walk started from.
  EXPECT_EQ(deeper->get("mark").toNumber(), 8);
  EXPECT_EQ(uses("Parental"), 1) << "the two levels up of AbsolutGotoAndPlay";
  checkReplacements(
      {{"FindChild",
        {outer, "deeper"},
        "[object MovieClip]",
        "GetTheChild",
        {outer, "deeper"},
        "[object MovieClip]"},
       {"FindChild", {outer, "none"}, "null", "GetTheChild", {outer, "none"}, "null"}});

  // A launch record for each direct child.
  std::vector<std::string> calls;
  // The outer clip has a single direct child, so one recorded call is expected; the clip nested
  // deeper gets none.
  const Value each = makeRecord({{"Fonction", argumentRecorder(calls)}, {"Cible", "bad"}});
  old("ForAllClipIn", {outer, each});
  EXPECT_EQ(calls, (std::vector<std::string>{"{Cible: [object MovieClip]} "}));
  EXPECT_EQ(traces().size(), 8u) << "the text target is reported, then taken as \"self\"";
  calls.clear();
  old("ForAllClipIn",
      {outer, makeRecord({{"Fonction", argumentRecorder(calls)}, {"Cible", outer}})});
  EXPECT_EQ(calls,
            (std::vector<std::string>{"true {Cible: [object MovieClip]} [object MovieClip] "}));
  EXPECT_TRUE(traces().empty());
}

// Both operations spread over two frames, so what is checked after the first frame matters as much
// as the final result.
TEST_F(ObsoleteDestructionTest, ThePlayingTestAndThePauseTakeTwoFrames) {
  auto top = timeline("top"), playing = timeline("playing", top), still = timeline("still", top);
  still->stop();
  old("AbsolutIsPlaying", {top});
  EXPECT_EQ(uses("Rebours"), 3) << "every clip has its own second pass";
  loop().stepFrame();
  // Only the direct call is counted after one frame. The second frame adds a pass for each of the
  // three clips, 1 + 3 = 4.
  EXPECT_EQ(uses("AbsolutIsPlaying"), 1);
  loop().stepFrame();
  EXPECT_EQ(uses("AbsolutIsPlaying"), 4);
  EXPECT_TRUE(top->get("AbsolutIsPlayingSave").isNumber());

  // Pausing waits one frame; the sound script and the former registrations follow.
  std::vector<std::string> sounds;
  playing->set("Echo", Value(makeRecord({{"PauseAllSound", argumentRecorder(sounds)}})));
  auto holder = makeRecord({{"step", log.fn("step")}});
  old("AddEvents", {playing, makeList({"EF", holder, "step"})});
  old("AbsolutPause", {top});
  // The repeated request falls while the first is still waiting. The sound function must still be
  // told only once, as the single "true " below shows.
  old("AbsolutPause", {top});
  loop().stepFrame();
  EXPECT_TRUE(playing->isPlaying());
  loop().stepFrame();
  EXPECT_FALSE(playing->isPlaying());
  EXPECT_FALSE(top->isPlaying());
  EXPECT_EQ(sounds, (std::vector<std::string>{"true "}));
  // Calls logged during the two frames of waiting are dropped, so the next count covers the paused
  // frame alone.
  log.take();
  loop().stepFrame();
  EXPECT_EQ(log.count("step"), 0u) << "the former registration is paused";
  // Resuming takes effect within the call, with no frame stepped before the checks. Only clips
  // that were playing when the pause fell are started again.
  old("AbsolutPause", {top, false});
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_TRUE(top->isPlaying());
  EXPECT_FALSE(still->isPlaying()) << "it was not playing";
  EXPECT_EQ(sounds, (std::vector<std::string>{"true ", "false "}));
  loop().stepFrame();
  EXPECT_EQ(log.count("step"), 1u);
  old("RemoveAllEvents", {playing});
  EXPECT_TRUE(traces().empty());
}

}  // namespace
