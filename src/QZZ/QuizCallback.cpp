/*
 * Stands between the quiz and the host's callback record. `fillDefaults` first completes the
 * record in place, mostly with functions that only trace, so the quiz can call entries the host
 * did not supply. After that `call` and `writeText` look entries up by name at each use, and an
 * unusable entry, or no record at all, does not stop the play.
 */
#include "QZZ/QuizCallback.h"

#include "platform/core/Runtime.h"
#include "platform/value/Function.h"

namespace qzz {

using platform::Args;
using platform::Function;
using platform::Value;

namespace {

void trace(const std::string& text) {
  platform::Runtime::current().trace().write(text);
}

bool missing(const platform::Record& r, std::string_view key) {
  return r.at(key).isNothing();
}

// An entry the host supplied is kept; only a missing one is written.
void fillFunction(platform::Record& r, std::string_view key, std::shared_ptr<Function> fn) {
  if (missing(r, key)) r.put(key, Value(std::move(fn)));
}

}  // namespace

void QuizCallback::fillDefaults(platform::Record& r) {
  fillFunction(r, "addScore",
               Function::make(
                   [](const Args& a) {
                     trace("Add Score : " + platform::arg(a, 0).toText());
                     return Value();
                   },
                   0, 1, "addScore"));
  fillFunction(r, "time",
               Function::make(
                   [](const Args& a) {
                     trace("Time : " + platform::arg(a, 0).toText());
                     return Value();
                   },
                   0, 1, "time"));
  fillFunction(r, "openImage",
               Function::make(
                   [](const Args& a) {
                     trace("Open Image : " + platform::arg(a, 0).toText());
                     return Value();
                   },
                   0, 1, "openImage"));
  fillFunction(r, "end",
               Function::make(
                   [](const Args&) {
                     trace("Fin de Jeu");
                     return Value();
                   },
                   0, 0, "end"));
  // (message, title = "Error", button = "OK", action, second button = "", flag, number):
  // traces only, the action never runs.
  fillFunction(r, "showAlert",
               Function::make(
                   [](const Args& a) {
                     // Positions count from 0, so 2 is the first button and 4 the second; the
                     // action at 3 is not read.
                     const Value button = platform::argOr(a, 2, "OK");
                     const Value second = platform::argOr(a, 4, "");
                     trace("Show Alert : " + platform::arg(a, 0).toText() + " __ " +
                           button.toText() + " _ " + second.toText());
                     return Value();
                   },
                   1, 7, "showAlert"));
  if (missing(r, "isPad")) r.put("isPad", false);
  if (missing(r, "hasUser")) r.put("hasUser", true);
  // A count of 0 is treated like a missing one: 0 becomes 3, while 5 stays 5.
  if (missing(r, "numberQuestion") || r.at("numberQuestion").toNumber() == 0)
    r.put("numberQuestion", 3);
}

bool QuizCallback::isPad() const {
  return record_ && record_->at("isPad").toBool();
}

// The caller gets an empty value when the entry cannot be called, so a result has to be checked
// before use.
Value QuizCallback::call(std::string_view name, const Args& args) const {
  const Value fn = record_ ? record_->at(name) : Value();
  if (!fn.isFunction()) {
    trace("QUIZ : no " + std::string(name) + " in the module callback record");
    return Value();
  }
  return fn.call(args);
}

void QuizCallback::writeText(std::string_view name, const std::string& text) const {
  const Value field = record_ ? record_->at(name) : Value();
  // The text is set on the host's own field object, so the change shows there directly.
  if (field.isObject()) field.set("text", text);
}

}  // namespace qzz
