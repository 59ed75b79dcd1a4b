#include "QZZ/LoadQuizXML.h"

#include "platform/core/Event.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/ScriptError.h"
#include "platform/xml/XmlParser.h"

namespace qzz {

using platform::Value;

LoadQuizXML::LoadQuizXML(std::string url) : AbstractCommand("LoadQuizXML"), url_(std::move(url)) {}

LoadQuizXML::~LoadQuizXML() {
  destroy();
}

void LoadQuizXML::execute(const Value& action, const Value&) {
  destroy();
  _callback = action;
  loader_ = std::make_shared<platform::UrlLoader>();
  // The handlers reach the command through the loader they are registered on, so a
  // command dropped before its load completes is not called back.
  onComplete_ = Value(platform::Function::make1(
      [this](const Value&) {
        auto loaded = loader_;
        removeHandlers();
        auto parsed = platform::XmlParser::parse(loaded->data().toText());
        if (!parsed.ok()) {
          // The file was found: its parse failure ends the handling of the load, with a
          // message of its own (the callback is not called).
          loader_.reset();
          onComplete_ = onError_ = _callback = Value();
          throw platform::ScriptError("XML parser failure: the quiz file " + url_ +
                                          " is not well-formed: " + parsed.error.describe(),
                                      platform::ScriptError::Type::TypeError);
        }
        finish(Value(platform::makeRecord({{"xml", Value(parsed.root)}})));
      },
      "LoadQuizXML.complete"));
  onError_ = Value(platform::Function::make1(
      [this](const Value& event) {
        const auto* error = event.ptr<platform::ErrorEvent>();
        const std::string text = error ? error->text : event.toText();
        removeHandlers();
        finish(Value(platform::makeRecord({{"xml", Value::null()}, {"error", text}})));
      },
      "LoadQuizXML.ioError"));
  loader_->addEventListener(platform::events::kComplete, onComplete_);
  loader_->addEventListener(platform::events::kIoError, onError_);
  loader_->load(platform::UrlRequest(url_));
}

void LoadQuizXML::removeHandlers() {
  if (!loader_) return;
  loader_->removeEventListener(platform::events::kComplete, onComplete_);
  loader_->removeEventListener(platform::events::kIoError, onError_);
}

void LoadQuizXML::finish(Value result) {
  loader_.reset();
  onComplete_ = onError_ = Value();
  const Value action = std::move(_callback);
  _callback = Value();
  if (action.isFunction()) action.call({result});
}

void LoadQuizXML::destroy() {
  if (!loader_) return;
  removeHandlers();
  loader_->close();
  loader_.reset();
  onComplete_ = onError_ = Value();
  _callback = Value();
}

}  // namespace qzz
