/*
 * Creates the quiz clip, settles the values it plays with and hands the play to a `CapsuleAlgo`. A
 * host takes an unplaced clip and calls `init` itself; a stand-alone start loads the movie, adds
 * the clip to a parent and runs `init` with its defaults. `init` resolves container, size,
 * callback record and path before `define` builds the algorithm from this object. Afterwards
 * `pause`, `resume` and `close` are passed on to it. The class information offers the same calls
 * and read-only views of these values to code that reaches the clip by name.
 */
#include "QZZ/QUIZMain.h"

#include "QZZ/CapsuleAlgo.h"
#include "QZZ/QuizCallback.h"
#include "QZZ/QuizMovie.h"
#include "platform/core/Runtime.h"
#include "platform/value/ClassRegistry.h"

namespace qzz {

using platform::Value;

namespace {
void trace(const std::string& text) {
  platform::Runtime::current().trace().write(text);
}

// Set while create() makes a module that it places itself.
bool placing = false;
}  // namespace

QUIZMain::QUIZMain() = default;

QUIZMain::~QUIZMain() = default;

std::shared_ptr<QUIZMain> QUIZMain::create(
    const std::shared_ptr<platform::DisplayObjectContainer>& parent) {
  // Raised only around the making of the clip, because the factory in `registerClass` reads it to
  // choose whether to trace a load by a host.
  placing = parent != nullptr;
  auto quiz = QuizMovie::makeQUIZ();
  placing = false;
  if (!quiz || !parent) return quiz;
  // The clip joins its parent before `init`, which is called without a container here and falls
  // back on that parent.
  parent->addChild(quiz);
  trace("[ Scène Externe lancée seule ]");
  trace("width : " + platform::numberToText(quiz->width()) +
        " height : " + platform::numberToText(quiz->height()));
  quiz->init();
  return quiz;
}

void QUIZMain::standalone(const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                          std::function<void(std::shared_ptr<QUIZMain>)> done) {
  // The parent is not kept alive by the load. If it is gone when the movie arrives, or the movie
  // is unusable, `done` still runs, with null.
  std::weak_ptr<platform::DisplayObjectContainer> weakParent = parent;
  QuizMovie::of(platform::Runtime::current()).load([weakParent, done](bool usable) {
    std::shared_ptr<QUIZMain> quiz;
    if (auto p = weakParent.lock(); usable && p) quiz = create(p);
    if (done) done(quiz);
  });
}

void QUIZMain::registerClass(platform::ClassRegistry& registry) {
  // Made by the movie's QUIZ symbol, which then gives it its frames.
  registry.add("QUIZMain", &staticClassInfo(), [](const platform::Args&) -> platform::ObjectPtr {
    auto quiz = std::make_shared<QUIZMain>();
    if (!placing) trace("[ Scène Externe chargée dans le Vespil ]");
    return quiz;
  });
}

// Null when no child has the name or when the child is not a movie clip.
std::shared_ptr<platform::MovieClip> QUIZMain::child(std::string_view name) const {
  return std::dynamic_pointer_cast<platform::MovieClip>(getChildByName(name));
}

void QUIZMain::init(const Value& container, const Value& size, const Value& callback,
                    const std::string& path) {
  // `capsQuiz_` is filled by `define` at the end of this method, so it marks a finished `init`; a
  // second call changes nothing.
  if (capsQuiz_) {
    trace("QUIZ : init comes once");
    return;
  }
  auto box = container.as<platform::DisplayObjectContainer>();
  if (!box) box = parentPtr();
  _container = box;
  double stageWidth = 0, stageHeight = 0;
  if (box) {
    // The container keeps its stage size as members when it has none.
    Value w = box->tryGet("stageWidth");
    Value h = box->tryGet("stageHeight");
    // A container without a stage size lends its own width, and below its height. Both are stored
    // on it as members, so a later read finds the same numbers even if the container has since
    // changed size.
    if (w.isNothing()) {
      w = box->width();
      box->trySet("stageWidth", w);
    }
    if (h.isNothing()) {
      h = box->height();
      box->trySet("stageHeight", h);
    }
    stageWidth = w.toNumber();
    stageHeight = h.toNumber();
  }
  trace("QUIZ : container " + (box ? box->toText() : std::string("none")) +
        " stageWidth : " + platform::numberToText(stageWidth) +
        " stageHeight : " + platform::numberToText(stageHeight));

  _size = size.as<platform::Record>();
  if (_size) {
    // Scales the module horizontally only, measured on its first frame.
    setWidth(_size->at("stageWidth").toNumber());
  } else {
    // Without a size from the caller, the record is made from the container's measures and the
    // clip is not scaled. With no container either, the measures are 0.
    _size = platform::makeRecord({{"stageWidth", stageWidth},
                                  {"width", stageWidth},
                                  {"stageHeight", stageHeight},
                                  {"height", stageHeight}});
  }
  trace("QUIZ : size stageWidth : " + _size->at("stageWidth").toText() +
        " stageHeight : " + _size->at("stageHeight").toText());

  _callback = callback.as<platform::Record>();
  _path = path.empty() ? kDefaultPath : path;
  _scene = this;
  // The defaults must be in place before `define`, so that the algorithm finds the entries the
  // host left out. Without a record, `_callback` stays null, which means stand-alone play.
  if (_callback) QuizCallback::fillDefaults(*_callback);
  define();
}

void QUIZMain::define() {
  capsQuiz_ = CapsuleAlgo::create(*this);
}

void QUIZMain::pause() {
  // Before `init` there is no algorithm, and the call does nothing; `resume` and `close` behave
  // alike.
  if (capsQuiz_) capsQuiz_->pause();
}

void QUIZMain::resume() {
  if (capsQuiz_) capsQuiz_->resume();
}

void QUIZMain::close() {
  if (capsQuiz_) capsQuiz_->close();
}

const platform::ClassInfo& QUIZMain::staticClassInfo() {
  static platform::ClassInfo info("QUIZMain", &platform::MovieClip::staticClassInfo(), "", true);
  // The static initialiser runs once, on the first call, so the members are registered a single
  // time however often the class information is asked for.
  static const bool built = [] {
    info.def<QUIZMain>(
        {"init"},
        [](QUIZMain& q, const platform::Args& a) {
          // A missing path becomes an empty string, which `init` replaces with the default path.
          q.init(platform::arg(a, 0), platform::arg(a, 1), platform::arg(a, 2),
                 platform::arg(a, 3).isNothing() ? std::string() : platform::arg(a, 3).toText());
          return Value();
        },
        0, 4);
    info.def<QUIZMain>(
        {"define"},
        [](QUIZMain& q, const platform::Args&) {
          q.define();
          return Value();
        },
        0, 0);
    info.def<QUIZMain>(
        {"pause"},
        [](QUIZMain& q, const platform::Args&) {
          q.pause();
          return Value();
        },
        0, 0);
    info.def<QUIZMain>(
        {"resume"},
        [](QUIZMain& q, const platform::Args&) {
          q.resume();
          return Value();
        },
        0, 0);
    info.def<QUIZMain>(
        {"close"},
        [](QUIZMain& q, const platform::Args&) {
          q.close();
          return Value();
        },
        0, 0);
    info.prop<QUIZMain>("container", [](QUIZMain& q) { return Value(q.container()); });
    info.prop<QUIZMain>("size", [](QUIZMain& q) { return Value(q.size()); });
    info.prop<QUIZMain>("callback", [](QUIZMain& q) { return Value(q.callback()); });
    info.prop<QUIZMain>("path", [](QUIZMain& q) { return q.path(); });
    // Null until `init` has set the scene, then this same object.
    info.prop<QUIZMain>("scene", [](QUIZMain& q) {
      return q.scene() ? Value(std::static_pointer_cast<platform::Object>(q.shared_from_this()))
                       : Value::null();
    });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace qzz
