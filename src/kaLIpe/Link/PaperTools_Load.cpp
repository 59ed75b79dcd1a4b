// XML loading: the calling forms, the request address, the parse and the callbacks of
// one file, and the files named by an index.
#include <algorithm>
#include <cmath>

#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/LoadControlRequest.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/core/Runtime.h"
#include "platform/net/UrlLoader.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

// One request, as the calling form and the options gave it.
struct PaperTools::Job {
  std::string link;  // the file link, without its query
  Value callback;
  // Launched when the file can't be loaded, and also after a failed parse when
  // `fonctionCompilationError` is empty.
  Value fonctionError;
  Value fonctionCompilationError;
  Value fonctionFinal;
  // "Object" and "Array" choose the parser; any other word delivers the text unparsed.
  std::string compilation = "Object";
  std::vector<std::string> removed;
  bool named = false;
  // Weak because the loader's listeners hold the job: a strong link back could make the two keep
  // each other alive.
  std::weak_ptr<platform::UrlLoader> loader;
  // The names of the two listeners, kept so that `endRequest` can remove exactly these.
  std::string completeName;
  std::string errorName;
};

namespace {

bool holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Nothing gives an empty list and a single value a list of one, so `remove` or `reject` may be
// written as "x" or as a list holding "x".
std::vector<std::string> textsOf(const Value& value) {
  std::vector<std::string> out;
  if (value.isNothing()) return out;
  if (value.ptr<List>()) {
    for (const Value& item : itemsOf(value)) out.push_back(textOf(item));
  } else {
    out.push_back(textOf(value));
  }
  return out;
}

Value member(const Value& record, const char* key) {
  return readMember(record, key);
}

}  // namespace

void PaperTools::registerLoadOperations(OperationTable<PaperTools>& t) {
  // Answers at once with an empty value; the file's content reaches the script through its
  // callback.
  t.named({"XMLLoad"}, 1, 2, [](PaperTools& p, const Args& a) {
    p.XMLLoad(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.named({"MultiXMLLoad", "multiXMLLoad"}, 1, 2, [](PaperTools& p, const Args& a) {
    p.MultiXMLLoad(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.named({"XMLSmooth"}, 1, 1, [](PaperTools& p, const Args& a) { return p.XMLSmooth(arg(a, 0)); });
}

// The marks are looked for anywhere in the link, not just at its end: "a.php?id=2" is left as it
// is, while "menu" becomes "menu.xml".
std::string PaperTools::fileLink(const std::string& link) {
  if (holds(link, ".xml") || holds(link, ".php") || holds(link, ".txt") || holds(link, "xml="))
    return link;
  return link + ".xml";
}

// Keys and values are joined as given, with no percent-encoding here. For "a.php?id=2", a `get` of
// p = 1 and `noCache` at 1500.7 ms, the "?" already present makes "&" the joint:
// "a.php?id=2&p=1&uniq=1500".
std::string PaperTools::requestAddress(const std::string& fileLink, const Value& get, bool noCache,
                                       double epochMs) {
  std::vector<std::string> pairs;
  for (const std::string& key : keysOf(get))
    pairs.push_back(key + "=" + textOf(readMember(get, key)));
  if (noCache) pairs.push_back("uniq=" + platform::numberToText(std::floor(epochMs)));
  if (pairs.empty()) return fileLink;
  return fileLink + (holds(fileLink, "?") ? "&" : "?") + utf8::join(pairs, "&");
}

// "files/menu.xml" gives "menu", while "files/list.php" keeps its extension and gives "list.php".
std::string PaperTools::fileName(const std::string& fileLink) {
  const std::string last = utf8::split(fileLink, "/").back();
  return utf8::replaceAll(last, ".xml", "");
}

// Settles the calling form first, then fills one job that both listeners share, and starts the
// load last. Everything the answer needs later must be in the job, since the options are not
// looked at again.
void PaperTools::XMLLoad(const Value& link, const Value& given) {
  auto job = std::make_shared<Job>();
  job->link = fileLink(textOf(link));
  Value options;
  if (given.isNothing()) {
    // No options and no callback.
  } else if (!isPlainRecord(given)) {
    job->callback = given;
  } else if (!member(given, "Fonction").isNothing() && member(given, "fonctionFinal").isNothing()) {
    // A record that also holds `fonctionFinal` falls to the next branch and is read as options,
    // where the callback is `fonction` in lower case.
    job->callback = given;
  } else {
    options = given;
  }

  const Value fonction = member(options, "fonction");
  // Given options replace the callback set above. `fonction` goes before `fonctionEnd`, so a
  // record with both delivers to `fonction` alone.
  job->callback = options.isNothing()
                      ? job->callback
                      : (fonction.isEmpty() ? member(options, "fonctionEnd") : fonction);
  job->fonctionError = member(options, "fonctionError");
  job->fonctionCompilationError = member(options, "fonctionCompilationError");
  job->fonctionFinal = member(options, "fonctionFinal");
  if (const Value c = member(options, "compilation"); !c.isNothing()) job->compilation = textOf(c);
  job->removed = textsOf(member(options, "remove"));
  job->named = member(options, "named").toBool();

  // The control's updater runs once the result is delivered; the caller's record is left alone.
  if (const Value control = member(options, "loadControl"); !control.isEmpty()) {
    const LoadControlRequest request{"PaperTools", "XMLLoad", "PaperTools", "chargement",
                                     job->link};
    const Value updater = request.ask(
        *this, Load, {control, "Load", "instant", member(options, "loadControlParametres")});
    // The updater takes the place of the options' own `fonctionFinal`; when the request for a
    // control fails, that one stays.
    if (!updater.isNothing()) job->fonctionFinal = updater;
  }

  platform::HttpRequest request;
  request.url =
      requestAddress(job->link, member(options, "get"), member(options, "noCache").toBool(),
                     platform::Runtime::current().clock().epochMs());
  auto loader = std::make_shared<platform::UrlLoader>();
  loader->setDataFormat(platform::UrlLoader::Format::Text);
  job->loader = loader;
  // The counter gives each request of this service its own pair of names, "XMLLoad1_Complete" and
  // "XMLLoad1_IOError" for the first, so that ending one request leaves the listeners of the
  // others alone.
  const std::string name = "XMLLoad" + std::to_string(++requests_);
  job->completeName = name + "_Complete";
  job->errorName = name + "_IOError";
  // Weak, so a pending request does not keep the service alive through its listeners; if the
  // service is gone when the event comes, nothing is delivered.
  std::weak_ptr<PaperTools> self = std::static_pointer_cast<PaperTools>(shared_from_this());
  AddEvents(Value(loader), Value(platform::Function::make([self, job](const Args&) {
              if (auto paper = self.lock()) {
                auto loader = job->loader.lock();
                paper->onLoaded(job, loader ? loader->data() : Value());
              }
              return Value();
            })),
            "COMPLETE", job->completeName);
  AddEvents(Value(loader), Value(platform::Function::make([self, job](const Args&) {
              if (auto paper = self.lock()) paper->onFailed(job);
              return Value();
            })),
            "IO_ERROR", job->errorName);
  // Comes after both registrations, so that an event raised during `load` itself finds its
  // listener.
  loader->load(std::move(request));
}

// Removes both listeners whichever event came, since either one ends the request.
void PaperTools::endRequest(const std::shared_ptr<Job>& job) {
  auto loader = job->loader.lock();
  if (!loader) return;
  RemoveEvents(Value(loader), Value(), Value(), job->completeName);
  RemoveEvents(Value(loader), Value(), Value(), job->errorName);
}

// `failed` is set on every path and must be read before the result is used. Unparsed text returns
// before the error check, so it can't fail.
Value PaperTools::parse(const Job& job, std::string text, bool& failed) {
  failed = false;
  std::string error;
  Value result;
  if (job.compilation == "Object")
    result = XMLToObject(Value(text), "", &error);
  else if (job.compilation == "Array")
    result = XMLToArray(Value(text), &error);
  else
    return Value(std::move(text));
  // The parsers report through the error text: left empty, it means success, whatever the result
  // holds.
  failed = !error.empty();
  return result;
}

void PaperTools::onLoaded(const std::shared_ptr<Job>& job, const Value& data) {
  // Comes before any launch, so the request is already closed when a callback runs, even one that
  // starts another load.
  endRequest(job);
  // Without a callback the text is not parsed and `fonctionFinal` is not launched.
  if (job->callback.isEmpty()) {
    TraceError("PaperTools", "XMLLoad",
               Value(platform::makeList(
                   {Value("Le fichier XML du lien " + job->link + " a été chargé correctement"),
                    "mais vous n'avez précisez aucune fonction de retour pour le transmettre."})));
    return;
  }
  std::string text = textOf(data);
  // Cut from the raw text before the parse, in the order given, so a later piece can match what an
  // earlier cut joined: removing "b" and then "ac" from "abc" leaves nothing.
  for (const std::string& removed : job->removed)
    if (!removed.empty()) text = utf8::replaceAll(text, removed, "");
  bool failed = false;
  const Value result = parse(*job, std::move(text), failed);
  if (failed) {
    TraceError("PaperTools", "XMLLoad",
               Value(platform::makeList(
                   {Value("Le fichier XML du lien " + job->link + " a été chargé correctement"),
                    "mais il est impossible de le compiler correctement."})));
    // The trace is written even when a handler is set, and `fonctionFinal` is not launched on this
    // path.
    Launch(job->fonctionCompilationError.isEmpty() ? job->fonctionError
                                                   : job->fonctionCompilationError);
    return;
  }
  // The callback gets one argument, or two with `named`: for "files/menu.xml" the result and
  // "menu".
  std::vector<Value> delivered{result};
  if (job->named) delivered.emplace_back(fileName(job->link));
  Launch(job->callback, Value(platform::makeList(std::move(delivered))));
  if (!job->fonctionFinal.isEmpty()) Launch(job->fonctionFinal);
}

void PaperTools::onFailed(const std::shared_ptr<Job>& job) {
  endRequest(job);
  // Unlike a failed parse, a failed load is traced only when no handler is there to take it.
  if (!job->fonctionError.isEmpty()) {
    Launch(job->fonctionError);
    return;
  }
  TraceError("PaperTools", "XMLLoad",
             Value(platform::makeList(
                 {"Impossible de charger le fichier XML au lien : ", Value(job->link)})));
}

// ---- MultiXMLLoad ----

void PaperTools::MultiXMLLoad(const Value& link, const Value& given) {
  // A copy, because keys are put in and erased below and the caller's record must stay as given.
  RecordPtr options =
      isPlainRecord(given) ? given.as<Record>()->shallowCopy() : std::make_shared<Record>();
  if (!given.isNothing() && !isPlainRecord(given)) options->put("fonction", given);
  // Read before the erase below. What remains in the copy, such as `compilation`, `get` or
  // `fonctionError`, goes on to the `XMLLoad` of each named file.
  const Value fonction = options->at("fonction");
  const Value fonctionEnd = options->at("fonctionEnd");
  const bool named = options->at("named").toBool();
  const Value folder = options->at("folder");
  const std::vector<std::string> rejected = textsOf(options->at("reject"));
  // What every named file is loaded with: the other options, and a counting callback.
  for (const char* own : {"fonction", "fonctionEnd", "folder", "reject"}) options->erase(own);

  std::weak_ptr<PaperTools> self = std::static_pointer_cast<PaperTools>(shared_from_this());
  auto onIndex = [self, options, fonction, fonctionEnd, named, folder, rejected](const Args& a) {
    auto paper = self.lock();
    if (!paper) return Value();
    // The one list serves two levels: a rejected node key drops the whole entry, a rejected
    // attribute name just that attribute.
    auto isRejected = [&](const std::string& key) {
      return std::find(rejected.begin(), rejected.end(), key) != rejected.end();
    };
    const Value index = arg(a, 0);
    std::vector<std::string> links;
    // Each top-level entry can name several files, one per attribute and then its content: two
    // attributes and a content give three links. Deeper nodes are not searched, and a file named
    // twice is loaded twice.
    for (const std::string& key : keysOf(index)) {
      if (isRejected(key)) continue;
      const Value entry = readMember(index, key);
      const Value attributes = readMember(entry, "Parametres");
      for (const std::string& attribute : keysOf(attributes))
        if (!isRejected(attribute)) links.push_back(textOf(readMember(attributes, attribute)));
      const Value content = readMember(entry, "Contenu");
      if (!content.isNothing() && !textOf(content).empty()) links.push_back(textOf(content));
    }
    // No file named: nothing to wait for.
    if (links.empty()) {
      paper->Launch(fonctionEnd);
      return Value();
    }
    // Shared by every delivery and set to the full count before the first load starts, so an early
    // answer can't bring it to zero while other files are still to be requested.
    auto remaining = std::make_shared<std::size_t>(links.size());
    auto each = Value(platform::Function::make(
        [self, fonction, fonctionEnd, named, remaining](const Args& delivered) {
          auto paper = self.lock();
          if (!paper) return Value();
          auto forwarded = platform::makeList({arg(delivered, 0)});
          // The name is there to forward because `named` stayed in the options that each file is
          // loaded with.
          if (named) forwarded->push(arg(delivered, 1));
          paper->Launch(fonction, Value(forwarded));
          // Counts deliveries in whatever order they arrive: with three links, `fonctionEnd`
          // follows the third, after `fonction` has received it.
          if (--*remaining == 0) paper->Launch(fonctionEnd);
          return Value();
        }));
    for (const std::string& file : links) {
      // The counting callback goes into a copy, so the captured `options` stays free of it.
      auto one = options->shallowCopy();
      one->put("fonction", each);
      // Folder "data" and file "menu" give "data/menu", which `XMLLoad` completes to
      // "data/menu.xml".
      paper->XMLLoad(folder.isEmpty() ? Value(file) : Value(textOf(folder) + "/" + file),
                     Value(one));
    }
    return Value();
  };
  // The index is loaded with a bare callback and so with the defaults: it is parsed as an object,
  // and options such as `get` or `noCache` apply to the named files alone.
  XMLLoad(link, Value(platform::Function::make(onIndex)));
}

}  // namespace kaLIpe
