// XML loading: handed to the XML loader the engine is given, or done by the engine's own
// loader (a plain file loader) while none is given.
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "platform/core/Runtime.h"
#include "platform/display/Loader.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/Function.h"
#include "plug/DesignEntry.h"
#include "plug/ResponsiveTools.h"

namespace plug {

using kaLIpe::readMember;
using kaLIpe::textOf;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

namespace {

// Lets options be read without checking first that any were given: a holder that is no Record
// yields a default Value, which the callers take as an absent member.
Value member(const Value& holder, std::string_view name) {
  return holder.ptr<Record>() ? holder.ptr<Record>()->at(name) : Value();
}

// The query of a load: the `get` pairs, then with `noCache` "uniq=" and the milliseconds.
std::string withQuery(std::string link, const Value& get, bool noCache) {
  std::string query;
  if (auto* pairs = get.ptr<Record>())
    pairs->map().forEach([&](const std::string& key, const Value& v) {
      // The separator goes in only once something precedes it, so {a: 1, b: 2} gives "a=1&b=2".
      if (!query.empty()) query += "&";
      query += key + "=" + v.toText();
    });
  if (noCache) {
    if (!query.empty()) query += "&";
    // The milliseconds differ from one load to a later one, so a cache keyed by address does not
    // answer with an old copy.
    query += "uniq=" + platform::numberToText(platform::Runtime::current().clock().epochMs());
  }
  if (query.empty()) return link;
  // A link that already carries a query is continued: "a.php?x=1" with {y: 2} becomes
  // "a.php?x=1&y=2", while "a.xml" becomes "a.xml?y=2".
  return link + (holds(link, "?") ? "&" : "?") + query;
}

}  // namespace

void ResponsiveTools::registerXmlLoading(Table& t) {
  t.add("XMLLoad", 1, 2, [](ResponsiveTools& r, const Args& a) {
    r.XMLLoad(platform::arg(a, 0), kaLIpe::opt(a, 1, Value::null()));
    return Value();
  });
}

void ResponsiveTools::XMLLoad(const Value& link, const Value& options) {
  // A given loader takes over the whole load with both arguments unchanged; returning here keeps
  // the own loader from loading the same file again.
  if (PaperTools.isObject()) {
    PaperTools.callMethod("XMLLoad", {link, options});
    return;
  }
  ownXMLLoad(link, options);
}

// Settles the callback and the options, hooks one listener for success and one for failure to a
// new UrlLoader, then starts it. The outcome goes out through Launch or TraceError from those
// listeners, not as a return value.
void ResponsiveTools::ownXMLLoad(const Value& link, const Value& given) {
  // The calling forms: nothing, a callback, a launch record, or options.
  Value callback, options;
  // A record with "Fonction" and no "fonctionFinal" is launched as a whole, so options stays empty
  // and the reads below give their defaults.
  if (!kaLIpe::isPlainRecord(given))
    callback = given;
  else if (!member(given, "Fonction").isNothing() && member(given, "fonctionFinal").isNothing())
    callback = given;
  else {
    options = given;
    callback = member(options, "fonction").isEmpty() ? member(options, "fonctionEnd")
                                                     : member(options, "fonction");
  }
  std::string file = textOf(link);
  // The extension is looked for anywhere in the link: "data/menu" becomes "data/menu.xml" and
  // "list.php?id=3" stays. This has to come before the query is added, or ".xml" would land behind
  // it.
  if (!holds(file, ".xml") && !holds(file, ".php") && !holds(file, ".txt")) file += ".xml";
  // "Object" and "Array" choose a conversion; another word delivers the text unconverted.
  const std::string compilation = member(options, "compilation").isNothing()
                                      ? "Object"
                                      : textOf(member(options, "compilation"));
  const bool named = member(options, "named").toBool();
  const Value onError = member(options, "fonctionError");
  const Value onCompilationError = member(options, "fonctionCompilationError");
  const Value final = member(options, "fonctionFinal");

  auto loader = std::make_shared<platform::UrlLoader>();
  loader->setDataFormat(platform::UrlLoader::Format::Text);
  // The listeners hold the loader and the engine weakly, so a pending load does not keep the
  // engine alive and the loader is not owned by its own listeners.
  std::weak_ptr<platform::UrlLoader> weakLoader = loader;
  std::weak_ptr<platform::Object> self = weak_from_this();
  const auto engine = [self] { return std::static_pointer_cast<ResponsiveTools>(self.lock()); };
  // The counter gives each request its own listener names, such as "XMLLoad1_Complete", so that
  // end removes this request's listeners and no others.
  const std::string name = "XMLLoad" + std::to_string(++ownRequests_);
  const auto end = [weakLoader, name](ResponsiveTools& r) {
    if (auto l = weakLoader.lock()) {
      r.RemoveEvents(Value(l), Value(), Value(), Value(name + "_Complete"));
      r.RemoveEvents(Value(l), Value(), Value(), Value(name + "_IOError"));
    }
  };
  AddEvents(
      Value(loader), Value(platform::Function::make([=](const Args&) {
        auto r = engine();
        auto l = weakLoader.lock();
        if (!r || !l) return Value();
        // Both listeners come off before anything is launched, whichever of them fired.
        end(*r);
        // Without a callback the load is only traced, and fonctionFinal is not launched either.
        if (callback.isEmpty()) {
          r->TraceError("ResponsiveTools", "XMLLoad",
                        Value(platform::makeList(
                            {Value("Le fichier XML du lien " + file + " a été chargé correctement"),
                             "mais vous n'avez précisez aucune fonction de retour pour le "
                             "transmettre."})));
          return Value();
        }
        const std::string text = textOf(l->data());
        std::string error;
        Value result = Value(text);
        if (compilation == "Object") result = r->XMLToObject(Value(text), "", &error);
        if (compilation == "Array") result = r->XMLToArray(Value(text), &error);
        // A failed conversion is traced and also launches fonctionCompilationError, or
        // fonctionError when that is empty; the callback is skipped.
        if (!error.empty()) {
          r->TraceError("ResponsiveTools", "XMLLoad",
                        Value(platform::makeList(
                            {Value("Le fichier XML du lien " + file + " a été chargé correctement"),
                             "mais il est impossible de le compiler correctement."})));
          r->Launch(onCompilationError.isEmpty() ? onError : onCompilationError);
          return Value();
        }
        std::vector<Value> delivered{result};
        // The name follows the result as a second item: "data/menu.xml" gives "menu", but
        // "data/list.php" keeps its extension.
        if (named) {
          const std::string last = kaLIpe::utf8::split(file, "/").back();
          delivered.emplace_back(kaLIpe::utf8::replaceAll(last, ".xml", ""));
        }
        r->Launch(callback, Value(platform::makeList(std::move(delivered))));
        r->Launch(final);
        return Value();
      })),
      "COMPLETE", Value(name + "_Complete"));
  AddEvents(Value(loader), Value(platform::Function::make([=](const Args&) {
              auto r = engine();
              if (!r) return Value();
              end(*r);
              // A failed load is either handed to fonctionError or traced, not both.
              if (!onError.isEmpty()) {
                r->Launch(onError);
                return Value();
              }
              r->TraceError("ResponsiveTools", "XMLLoad",
                            Value(platform::makeList(
                                {"Impossible de charger le fichier XML au lien : ", Value(file)})));
              return Value();
            })),
            "IO_ERROR", Value(name + "_IOError"));
  platform::HttpRequest request;
  request.url = withQuery(file, member(options, "get"), member(options, "noCache").toBool());
  // Started last, so that even a very quick answer finds both listeners in place.
  loader->load(std::move(request));
}

}  // namespace plug
