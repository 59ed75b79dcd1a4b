/*
 * Makes the QUIZ class known to the runtime and builds clips from it. load() queues its callers
 * and starts one load; the loader's complete and error events both lead to finish(), which answers
 * the whole queue. Whether QUIZ is usable is asked of the class registry each time, not remembered
 * here.
 */
#include "QZZ/QuizMovie.h"

#include "QZZ/QUIZMain.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/display/Loader.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieFormat.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace qzz {

using platform::Value;

namespace {

void trace(const std::string& text) {
  platform::Runtime::current().trace().write(text);
}

// The program class of QUIZ must be known before a QUIZ is made.
void registerBase(platform::Runtime& rt) {
  if (!rt.classes().contains("QUIZMain")) QUIZMain::registerClass(rt.classes());
}

}  // namespace

QuizMovie& QuizMovie::of(platform::Runtime& rt) {
  return rt.get<QuizMovie>();
}

QuizMovie::~QuizMovie() {
  // The listeners hold a bare this, so loading is ended before the object goes.
  if (loader_) loader_->close();
}

bool QuizMovie::available() {
  return platform::Runtime::current().classes().contains("QUIZ");
}

void QuizMovie::load(Done done) {
  auto& rt = platform::Runtime::current();
  registerBase(rt);
  if (available()) {
    if (done) done(true);
    return;
  }
  if (done) waiting_.push_back(std::move(done));
  // The caller is already queued, so the load under way will answer it too.
  if (loader_ && loader_->loading()) return;
  platform::MovieDecoder::install(rt);
  // The loader and its listeners are made once and used again for a retry; adding listeners at
  // each call would run finish() several times per load.
  if (!loader_) {
    loader_ = std::make_shared<platform::Loader>();
    auto& info = *loader_->contentLoaderInfo();
    info.addEventListener(platform::events::kComplete,
                          Value(platform::Function::make1([this](const Value&) {
                            // A movie can load well and still bring no QUIZ, so completion alone
                            // does not count as success.
                            if (!available()) trace("QUIZ : the quiz movie gives no QUIZ clip");
                            finish(available());
                          })));
    info.addEventListener(
        platform::events::kIoError, Value(platform::Function::make1([this](const Value& e) {
          trace("QUIZ : the quiz movie cannot be used: " + e.get("text").toText());
          finish(false);
        })));
  }
  loader_->load(platform::MovieFormat::linkWithExtension(kLink));
}

void QuizMovie::finish(bool usable) {
  // The queue is emptied before the calls, so a callback that calls load() again joins a new queue
  // instead of changing the one being walked.
  for (Done& done : std::exchange(waiting_, {}))
    if (done) done(usable);
}

std::shared_ptr<QUIZMain> QuizMovie::makeQUIZ() {
  auto& rt = platform::Runtime::current();
  registerBase(rt);
  auto quiz = std::dynamic_pointer_cast<QUIZMain>(rt.classes().create("QUIZ"));
  if (!quiz) trace("QUIZ : no QUIZ clip; load the quiz movie first");
  return quiz;
}

}  // namespace qzz
