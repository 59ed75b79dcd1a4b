// Opening a scene: the first display during loading, the slide between two scenes, the
// pictures loaded around each opening, the footer mode of each scene, and the history.
#include <algorithm>

#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "plug/ResponsiveTools.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// The steps of an opening are kept by tweens on the sections: they hold the scenes weakly.
using Weak = std::weak_ptr<plug::SceneInterface>;

// Gives the side facing a slide. When the old scene leaves to the left, the new one has to wait on
// the right. A direction outside the four known words comes back unchanged.
std::string opposite(const std::string& direction) {
  if (direction == "left") return "right";
  if (direction == "right") return "left";
  if (direction == "up") return "down";
  if (direction == "down") return "up";
  return direction;
}

// Puts a section at once, without a tween, where one of its named states says. Only the axes
// present in that state are written, so a state holding x alone leaves y as it was.
void placeAt(const ORVCore::ScenePtr& scene, const std::string& stateName) {
  const Value targets = readMember(readMember(Value(scene->section), "States"), stateName);
  for (const char* axis : {"x", "y"}) {
    const Value v = readMember(targets, axis);
    if (!v.isNothing()) Value(scene->section).set(axis, v);
  }
}

}  // namespace

// Chooses the footer mode from the scene's name and from what it currently shows. The result
// depends on the actual step or way, so it has to be asked for once the scene holds its content. A
// null scene gives an empty mode.
std::string ORVCore::footerModeOf(const ScenePtr& scene) {
  if (!scene) return "";
  const std::string name = scene->name();
  if (name == "step") {
    auto step = std::dynamic_pointer_cast<ORVStep>(scene);
    const bool quiz = step && kaLIpe::textOf(readMember(readMember(step->actualStep, "Parametres"),
                                                        "score")) == "1";
    // The quiz footer is for the first page of a step whose score parameter reads "1". With that
    // parameter at "1", numberNumero 1 gives page_quiz and numberNumero 2 gives page_multiple. A
    // scene that is not an ORVStep falls back to page_quiz.
    return step && (step->numberNumero > 1 || !quiz) ? "page_multiple" : "page_quiz";
  }
  if (name == "way") {
    auto way = std::dynamic_pointer_cast<ORVWay>(scene);
    return way && readMember(way->actualWay, "score").toNumber() >= 1 ? "way_score" : "way";
  }
  return name;
}

// Checks the request, records the new current scene and the history, then loads the design and
// leaves the display to a later step. Nothing is changed before the three refusals have passed, so
// a refused call leaves the current scene and the list as they were.
void ORVCore::openScene(const std::string& requested, const std::string& direction,
                        bool withHistory, int previousPosition) {
  // An empty name means the current scene. Asking for the scene already shown does nothing, except
  // during the first opening, when the current name may be set before anything is displayed.
  const std::string name = requested.empty() ? actualSceneName() : requested;
  if (!sectionEnable() || (name == actualSceneName() && !isOpening())) return;
  ScenePtr scene = listSceneByName->at(name).as<plug::SceneInterface>();
  if (!scene || !scene->section) {
    tError("openScene", "no scene " + name + " with a section");
    return;
  }
  if (openingUnderWay) {
    // The later steps of an opening act on the scene that is current: a second opening
    // before the first has ended is refused.
    tError("openScene", name + " refused: the opening of " + actualSceneName() + " is under way");
    return;
  }
  ORVFooter::closeAllSub();
  // The direction is the one in which the old scene leaves. With "left", the old section slides to
  // leftClose while the new one starts at rightClose and slides to the centre.
  const std::string back = opposite(direction);
  actualSceneName() = name;
  ++CoreInputState::current().sceneOpenings;
  if (auto* layer = kaLIpe::containerOf(sections())) layer->addChild(scene->section);
  scene->defineOpenBeforeLoad();

  // A new visit drops what lay ahead in the history, as a browser does. With four entries and
  // position 1, the list is cut to two, the position becomes 2 and the scene is stored there. From
  // position -1 the list is emptied and the scene lands at 0.
  if (withHistory) {
    listHistoric.resize(static_cast<std::size_t>(std::max(0, actualHistoricPosition + 1)));
    ++actualHistoricPosition;
    listHistoric.push_back(scene);
  }

  // The first display has no scene to replace, so there is no slide: the section goes straight to
  // its final place and stays hidden until its design is loaded.
  if (isOpening()) {
    scene->section->setX(0);
    scene->section->setY(0);
    scene->section->setVisible(false);
    // Raised before the load starts, because a design with no clip to wait for can reach its end
    // inside loadDesignScene, and the end step is what lowers it.
    openingUnderWay = true;
    loadDesignScene(scene, coreStep(
                               *this,
                               [weak = Weak(scene)](ORVCore& c) {
                                 if (auto s = weak.lock()) c.openScene_firstDisplay(s);
                               },
                               "openScene_firstDisplay"));
    return;
  }

  // Moving through the history has already changed the position, so openHistoric hands over the
  // one being left. Without a valid index, the scene given by prevScene is the one that leaves.
  ScenePtr previous =
      previousPosition >= 0 && previousPosition < static_cast<int>(listHistoric.size())
          ? listHistoric[static_cast<std::size_t>(previousPosition)]
          : prevScene();
  prevSceneDirect() = previous;
  if (previous && previous->section == scene->section) return;
  if (previous) previous->enabled(false);
  // The section is placed outside the view before it is made visible. In the other order it could
  // appear for a moment at its old place.
  placeAt(scene, back + "Close");
  scene->section->setVisible(true);
  openingUnderWay = true;
  loadDesignScene(scene, coreStep(
                             *this,
                             [weak = Weak(scene), before = Weak(previous), direction](ORVCore& c) {
                               if (auto s = weak.lock())
                                 c.openScene_transition(s, before.lock(), direction);
                             },
                             "openScene_transition"));
}

// The end of the first opening. It does by itself what transition and refresh share for later
// openings, including lowering openingUnderWay, since no slide will end to do it.
void ORVCore::openScene_firstDisplay(const ScenePtr& scene) {
  if (!scene->hasHeaderApply() && !Tools::hasInternet()) ORVHeader::openMode(scene->name(), false);
  if (scene->name() != "setting")
    ORVFooter::change(footerModeOf(scene));
  else
    ORVFooter::open(false);
  scene->defineLoad();
  scene->section->setVisible(true);
  openingUnderWay = false;
  addLoad("bitmap_first_scene");
  playMusic(scene->labelMusic());
}

// Runs once the new scene's design is loaded, and starts both slides. They end independently and
// in either order, so the shared Slides record tells when the last of them is over.
void ORVCore::openScene_transition(const ScenePtr& scene, const ScenePtr& previous,
                                   const std::string& direction) {
  if (!scene->hasHeaderApply()) ORVHeader::openMode(scene->name());
  ORVFooter::change(footerModeOf(scene));
  scene->section->setCacheAsBitmap(true);
  // The new scene is enabled once both slides have ended: what it opens at once (a step
  // opened by itself) must not meet the previous scene's unloading.
  struct Slides {
    bool opened = false;
    bool unloaded = true;
  };
  auto slides = std::make_shared<Slides>();
  const bool leaving = previous && previous->section;
  // With no scene to leave, the unloading counts as done from the start, and the end of the
  // opening slide alone enables the new scene.
  slides->unloaded = !leaving;
  auto refresh = [slides, weak = Weak(scene)](ORVCore& c) {
    if (!slides->opened || !slides->unloaded) return;
    if (auto s = weak.lock()) c.openScene_refresh(s);
  };
  applyTransition("open", Value(scene->section),
                  coreStep(
                      *this,
                      [slides, refresh](ORVCore& c) {
                        slides->opened = true;
                        refresh(c);
                      },
                      "openScene_refresh"),
                  1);
  scene->defineLoad();
  if (leaving) {
    previous->section->setCacheAsBitmap(true);
    applyTransition(direction + "Close", Value(previous->section),
                    coreStep(
                        *this,
                        [slides, refresh, weak = Weak(previous)](ORVCore& c) {
                          // The old scene is unloaded before the flag is set and refresh is tried,
                          // so the new scene cannot be enabled while that unloading is still to
                          // come.
                          unloadDesignScene(weak.lock());
                          slides->unloaded = true;
                          refresh(c);
                        },
                        "unloadDesignScene"),
                    1);
  }
  playMusic(scene->labelMusic());
}

// The last step of an opening. The flag is lowered before the scene is enabled, because enabling
// it may open another scene at once, and openScene would refuse that while the flag was up.
void ORVCore::openScene_refresh(const ScenePtr& scene) {
  openingUnderWay = false;
  scene->enabled(true);
  ORVHeader::displayZoom(false);
  ORVFooter::openStep();
  ORVWay::hasPlanOpen() = false;
  if (scene->section) scene->section->setCacheAsBitmap(false);
}

// Applies the design to the scene's clips and launches the end when the last has finished. Each
// clip taken up adds one to the count and each clip ended removes one. If clips end immediately
// the count runs 1, 0, 1, 0, so zero alone does not prove the end: the walking flag holds it back
// until the walk is over.
void ORVCore::loadDesignScene(const ScenePtr& scene, const Value& end) {
  // The engine may end a clip inside the walk: the end runs once, after the walk, when
  // every clip handled has ended.
  struct Opening {
    int count = 0;
    bool walking = true;
    bool ended = false;
  };
  auto opening = std::make_shared<Opening>();
  auto finish = [opening, end](ORVCore& c) {
    if (opening->walking || opening->ended || opening->count > 0) return;
    // Marked before the launch, so that a late clip end arriving during or after it cannot launch
    // the end a second time.
    opening->ended = true;
    c.valueLoadDesignAtOpening = 0;
    if (c.Misc()) c.Misc()->Launch(end);
  };
  auto options = platform::makeRecord({
      {"functionElement", coreStep(
                              *this,
                              [opening](ORVCore& c) {
                                ++opening->count;
                                ++c.valueLoadDesignAtOpening;
                              },
                              "loadDesignScene_element")},
      {"functionEnd", coreStep(
                          *this,
                          [opening, finish](ORVCore& c) {
                            --opening->count;
                            --c.valueLoadDesignAtOpening;
                            finish(c);
                          },
                          "loadDesignScene_end")},
  });
  // The holders whose id contains "_side" are designed before the section, under the same count,
  // so the end waits for them too. Without an engine nothing is counted and the finish call below
  // launches the end directly.
  if (const auto& engine = Responsive()) {
    if (const auto* holders = listSceneBitmap()->at(scene->name()).ptr<platform::Record>())
      for (const std::string& id : holders->keys())
        if (id.find("_side") != std::string::npos && !holders->at(id).isNothing())
          engine->totalApplyDesign(holders->at(id), true, Value(options));
    engine->totalApplyDesign(Value(scene->section), true, Value(options));
  }
  opening->walking = false;
  finish(*this);
}

// Moves through the history without rewriting it. The target is held inside the list: at position
// 0 of three entries, an offset of -1 stays at 0 and nothing opens.
void ORVCore::openHistoric(int offset, const std::string& direction) {
  if (listHistoric.empty()) return;
  const int before = actualHistoricPosition;
  actualHistoricPosition =
      std::clamp(actualHistoricPosition + offset, 0, static_cast<int>(listHistoric.size()) - 1);
  if (actualHistoricPosition == before) return;
  openScene(listHistoric[static_cast<std::size_t>(actualHistoricPosition)]->name(), direction,
            false, before);
}

// Inserts a scene beside the current position without opening it or moving the position. With four
// entries, position 1 and offset 1, it goes in at index 2 and later entries shift by one. An index
// of 3 or more appends it.
void ORVCore::addSceneInHistoric(const ScenePtr& scene, int offset) {
  const int at = actualHistoricPosition + offset;
  if (at >= 0 && at < static_cast<int>(listHistoric.size()) - 1)
    listHistoric.insert(listHistoric.begin() + at, scene);
  else
    listHistoric.push_back(scene);
}

}  // namespace orv
