// Movies: loading a graphics movie into a container clip, its completion (roots, classes,
// values, the movie's Start and Open), library loads, and unloading with everything the
// movie started.
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Global/WeakLink.h"
#include "kaLIpe/Link/LoadControlRequest.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/display/Loader.h"
#include "platform/movie/LegacyMovie.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieFormat.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::List;
using platform::Record;
using platform::Value;

// One request of a movie into a container. The loader owns the listeners that hold this
// record, so the record holds the loader and the container weakly.
struct FileProcess::MovieRequest {
  std::string link;
  std::weak_ptr<platform::Object> container;
  std::weak_ptr<platform::Loader> loader;
  // The same record that MovieLoad stores as LinkParametres, so a fonctionLoad put in after the
  // request was made still reaches the progress listener.
  RecordPtr options;

  Value containerValue() const {
    auto c = container.lock();
    return c ? Value(c) : Value::null();
  }
  // Whether the container still holds this request's loader.
  bool current() const {
    // MovieUnload clears Chargeur and a newer MovieLoad overwrites it, so a late event from an
    // earlier loader fails this test and is dropped.
    auto l = loader.lock();
    return l && readMember(containerValue(), "Chargeur").object() == l.get();
  }
};

namespace {

// The options of a load: a copy of the record, or {fonctionEnd: a callback given in its place}.
std::shared_ptr<Record> loadOptions(const Value& given) {
  // A record with a Fonction member is a launch record, so it is taken as the callback itself and
  // not as options.
  if (given.isFunction() || (isPlainRecord(given) && !readMember(given, "Fonction").isNothing()))
    return platform::makeRecord({{"fonctionEnd", given}});
  // MovieLoad adds loadMode and fonctionLoad to its options; the copy keeps these out of the
  // caller's record. Values inside are still shared with it.
  if (isPlainRecord(given)) return given.as<Record>()->shallowCopy();
  return std::make_shared<Record>();
}

bool optionOn(const Record& options, const char* key, bool byDefault) {
  const Value v = options.at(key);
  // An explicit false differs from an absent option: replace is on when left out and off when
  // given as false.
  return v.isNothing() ? byDefault : v.toBool();
}

Value progressReport(const Value& options, double percent) {
  // Launch takes a list of arguments, so the report is wrapped in a list and the callback receives
  // one record.
  return Value(platform::makeList(
      {Value(platform::makeRecord({{"Parametres", options}, {"Pourcentage", percent}}))}));
}

// Calls the movie's own operation when it has one.
void callOwn(MiscTools& tools, const Value& root, const char* name) {
  const Value fn = readMember(root, name);
  if (fn.isFunction()) tools.Launch(fn);
}

}  // namespace

void FileProcess::registerMovieOperations(OperationTable<FileProcess>& t) {
  t.named({"MovieLoad"}, 1, 3, [](FileProcess& f, const Args& a) {
    f.MovieLoad(arg(a, 0), arg(a, 1), arg(a, 2));
    return Value();
  });
  t.named({"MovieLibraryLoad"}, 1, 2, [](FileProcess& f, const Args& a) {
    f.MovieLibraryLoad(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.named({"MovieUnload"}, 1, 1, [](FileProcess& f, const Args& a) {
    f.MovieUnload(arg(a, 0));
    return Value();
  });
}

void FileProcess::setOnEveryClip(const Value& clip, std::string_view key, const Value& value) {
  writeMember(clip, key, value);
  for (const Value& child : childrenOf(clip)) setOnEveryClip(child, key, value);
}

// Marks the container, attaches listeners and starts the request; the rest happens in
// onMovieLoaded, onMovieFailed and onMovieProgress. Returning from here means only that the
// request was made.
void FileProcess::MovieLoad(const Value& linkValue, const Value& container, const Value& given) {
  RecordPtr options = loadOptions(given);
  std::string link = platform::MovieFormat::linkWithExtension(textOf(linkValue));
  // The folder is put in front after the extension is settled, and brings its own slash: folder
  // "a" with link "b" gives "a/b" plus the extension.
  if (const Value folder = options->at("folder"); !folder.isEmpty())
    link = textOf(folder) + "/" + link;

  // The Load service is asked for a progress function, which takes the place of any fonctionLoad
  // the caller gave. A loadClip, handled at the end, replaces it in turn.
  if (const Value control = options->at("loadControl"); !control.isEmpty()) {
    const LoadControlRequest ask{"LoadProcess", "MovieLoad", "FileProcess", "chargement", link};
    const Value settings = options->at("loadControlParametres");
    const Value updater =
        ask.ask(*this, Load, settings.isNothing() ? Args{control} : Args{control, settings});
    if (!updater.isNothing()) options->put("fonctionLoad", updater);
  }

  auto* holder = containerOf(container);
  // The container must both take children and carry members, since the loader is added to it and
  // the load's state is written on it. Nothing has been changed on it at this point.
  if (!holder || !carriesMembers(container)) {
    TraceError("FileProcess", "MovieLoad",
               Value("L'animation «" + link + "» n'a pas de conteneur où être placée."));
    Launch(options->at("fonctionError"));
    return;
  }
  // SceneChargee is set when the request is made, so repeating a link does nothing even while it
  // is still loading, and no callback runs. After a failure, MovieUnload is needed before the same
  // link is requested again.
  if (textOf(readMember(container, "SceneChargee")) == link) return;
  // With replace off, the earlier loader stays a child of the container while Chargeur passes to
  // the new one.
  if (optionOn(*options, "replace", true) && !readMember(container, "Chargeur").isNothing())
    MovieUnload(container);

  platform::MovieDecoder::install(platform::Runtime::current());
  auto loader = std::make_shared<platform::Loader>();
  auto request = std::make_shared<MovieRequest>();
  request->link = link;
  request->container = container.asObject();
  request->loader = loader;
  request->options = options;
  // Must be set before load starts, because current() compares against it and would dismiss the
  // loader's events.
  writeMember(container, "Chargeur", Value(loader));
  writeMember(container, "SceneChargee", Value(link));
  writeMember(container, "Biblio", options->at("Biblio"));
  writeMember(container, "autoKill", Value(optionOn(*options, "autoKill", false)));

  auto& info = *loader->contentLoaderInfo();
  // The listeners hold the service weakly; once it is gone, their events do nothing.
  auto self = weakSelf();
  // With link off, the movie is still displayed, but the whole completion is left out: no
  // registration, values, fonctionEnd, Start or Open.
  if (optionOn(*options, "link", true))
    info.addEventListener(platform::events::kComplete,
                          Value(platform::Function::make1([self, request](const Value&) {
                            if (auto file = self.lock()) file->onMovieLoaded(request);
                          })));
  info.addEventListener(platform::events::kIoError,
                        Value(platform::Function::make1([self, request](const Value&) {
                          if (auto file = self.lock()) file->onMovieFailed(request);
                        })));
  info.addEventListener(platform::events::kProgress,
                        Value(platform::Function::make1([self, request](const Value& e) {
                          auto* p = e.ptr<platform::ProgressEvent>();
                          if (auto file = self.lock(); file && p)
                            file->onMovieProgress(request, p->bytesLoaded, p->bytesTotal);
                        })));
  // Starts after the listeners are attached, so that no event is missed.
  loader->load(link);
  holder->addChild(loader);

  Value root = options->at("root");
  if (root.isNothing()) root = readMember(container, "root");
  // Until completion this names the root to hand to the movie, the option's or else the
  // container's; onMovieLoaded reads it, then puts the movie's own root here.
  writeMember(container, "Root", WeakLink::wrap(root));
  writeMember(container, "Transmission", options->at("value"));
  writeMember(container, "LinkParametres", Value(options));

  if (const Value clip = options->at("loadClip"); !clip.isEmpty()) {
    if (options->at("loadMode").isNothing()) options->put("loadMode", "horizontal");
    // Any other fonctionLoad is replaced, so a load with a loadClip reports to LoadControl alone.
    options->put("fonctionLoad", Value(platform::Function::make([self](const Args& a) {
                   if (auto file = self.lock()) file->LoadControl(arg(a, 0));
                   return Value();
                 })));
    // A first report at 0 sets the display to its starting state and lets LoadControl note the
    // clip's full size before any scaling.
    Launch(options->at("fonctionLoad"), progressReport(Value(options), 0));
  } else if (!options->at("loadMode").isEmpty()) {
    TraceError("FileProcess", "MovieLoad",
               Value("Vous devez indiquer un loadClip si vous donnez un loadMode."));
  }
}

void FileProcess::onMovieProgress(const std::shared_ptr<MovieRequest>& request, double loaded,
                                  double total) {
  const Value fonction = request->options->at("fonctionLoad");
  if (fonction.isEmpty() || !request->current()) return;
  // An unknown total counts as 0%, which avoids dividing by zero; 50 bytes of 200 give 25.
  Launch(fonction, progressReport(Value(request->options), total > 0 ? loaded / total * 100 : 0));
}

void FileProcess::onMovieFailed(const std::shared_ptr<MovieRequest>& request) {
  // A library clip is let go; a container stays loading until it is unloaded.
  const Value container = request->containerValue();
  std::erase_if(libraryClips_, [&](const auto& c) { return c.get() == container.object(); });
  const Value error = request->options->at("fonctionError");
  // The error callback takes the place of the trace, which appears only when no callback was
  // given.
  if (!error.isEmpty()) {
    Launch(error);
    return;
  }
  TraceError("FileProcesse", "MovieLoad",
             Value("L'animation «" + request->link +
                   "» est introuvable ou n'est pas compatible avec le FileProcess."));
}

// Completes the load in a fixed order: roots, registration, classes, end callback, values, then
// Start and Open. The callback thus finds the classes in place but runs before the values are set.
void FileProcess::onMovieLoaded(const std::shared_ptr<MovieRequest>& request) {
  if (!request->current()) return;
  const Value container = request->containerValue();
  auto loader = request->loader.lock();
  const RecordPtr& options = request->options;
  // A movie of this kind stays on display, but gets no root, values or callbacks. Chargeur is
  // kept, so MovieUnload can still remove it.
  if (dynamic_cast<platform::LegacyMovie*>(loader->content().get())) {
    TraceError("FileProcess", "MovieLoad",
               Value(platform::makeList(
                   {Value("L'animation «" + request->link +
                          "» est d'une génération de scripts antérieure à celle du FileProcess."),
                    "Le FileProcess est conçu pour charger et adapter des scènes de la génération "
                    "actuelle,",
                    "ses avantages ne sont pas disponibles pour une génération antérieure."})));
    return;
  }
  const Value root(loader->content());
  // Read before Root is overwritten below; afterwards the root to hand over would be lost.
  const Value handed = WeakLink::unwrap(readMember(container, "Root"));
  if (!handed.isNothing() && clipOf(root)) setOnEveryClip(root, "Root", WeakLink::wrap(handed));
  writeMember(container, "Root", root);

  // closeMovie goes through this list on a movie's root, which is how closing a movie also unloads
  // those loaded inside it.
  if (const Value host = readMember(container, "root"); !host.isNothing()) {
    Value scenes = readMember(host, "FileProcessScene");
    if (!scenes.isList()) {
      scenes = Value(std::make_shared<List>());
      writeMember(host, "FileProcessScene", scenes);
    }
    PushUnicite(scenes, container);
  }

  // Classes are stored under their qualified names, before fonctionEnd runs, so that the callback
  // can already use them. Items of Liste that are not classes are passed over.
  if (const Value library = options->at("Biblio"); !library.isNothing())
    for (const Value& cls : itemsOf(readMember(root, "Liste")))
      if (auto* c = cls.ptr<platform::ClassObject>()) writeMember(library, c->qualifiedName(), cls);

  Launch(options->at("fonctionEnd"));
  // An end callback that unloaded or replaced the movie leaves nothing to start.
  if (!request->current()) return;

  const Value values = options->at("value");
  for (const std::string& key : keysOf(values)) {
    const Value v = readMember(values, key);
    // The mark chooses the reach: "Absolut_volume" sets volume on every clip of the movie, while
    // "volume" sets it on the root only.
    if (utf8::contains(key, "Absolut_"))
      setOnEveryClip(root, utf8::replaceAll(key, "Absolut_", ""), v);
    else
      writeMember(root, key, v);
  }

  // The movie goes as soon as its classes and callback are dealt with. Start and Open do not run,
  // though closeMovie still calls End and Close on a movie whose root is a clip.
  if (optionOn(*options, "autoKill", false)) {
    MovieUnload(container);
    return;
  }
  callOwn(*this, root, "Start");
  callOwn(*this, root, "Open");
}

void FileProcess::MovieLibraryLoad(const Value& link, const Value& given) {
  Value end, error, library;
  // With a plain options record, only the end callback, error callback and library are taken over;
  // fonction has priority over fonctionEnd. Anything else is the end callback itself.
  if (isPlainRecord(given) && readMember(given, "Fonction").isNothing()) {
    end = readMember(given, "fonction");
    if (end.isEmpty()) end = readMember(given, "fonctionEnd");
    error = readMember(given, "fonctionError");
    library = readMember(given, "library");
  } else {
    end = given;
  }
  auto clip = newBareClip();
  // The request holds its container weakly, so without this list the clip would be gone when the
  // movie arrives. MovieUnload or onMovieFailed takes it out again.
  libraryClips_.push_back(clip);
  // autoKill makes onMovieLoaded unload the movie right after the end callback, by which time its
  // classes are in the library.
  MovieLoad(link, Value(clip),
            Value(platform::makeRecord({{"replace", false},
                                        {"fonctionEnd", end},
                                        {"Biblio", library},
                                        {"fonctionError", error},
                                        {"autoKill", true}})));
}

void FileProcess::closeMovie(const Value& root) {
  // Nested movies go first, while the movie that hosts them is still whole.
  for (const Value& nested : itemsOf(readMember(root, "FileProcessScene"))) MovieUnload(nested);
  TotalStop(root);
  if (const Value scripts = readMember(root, "kaLIpeScriptList"); !scripts.isNothing())
    TotalRefreshAllEvents(scripts);
  writeMember(root, "visible", false);
  TotalLaunch(root, Value(platform::makeRecord({{"Fonction", "StopSound"}, {"Element", "Sound"}})));
  // End and Close come last, once the movie is stopped and hidden but before its loader is
  // unloaded.
  callOwn(*this, root, "End");
  callOwn(*this, root, "Close");
}

void FileProcess::MovieUnload(const Value& container) {
  // This local reference keeps the loader alive after Chargeur is cleared. A container with
  // nothing loaded returns at once, so unloading twice does no harm.
  auto loader = readMember(container, "Chargeur").as<platform::Loader>();
  if (!loader) return;
  // Cleared first: a movie that unloads its host from its own End finds nothing to do.
  writeMember(container, "Chargeur", Value::null());
  writeMember(container, "SceneChargee", Value::null());
  const Value root(loader->content());
  // Content that is not a clip skips the closing steps; the loader is still closed, detached and
  // unloaded.
  if (clipOf(root)) closeMovie(root);
  loader->close();
  // The parent is checked again because the movie's End or Close, run just before, may have moved
  // the loader.
  if (auto* holder = containerOf(container); holder && loader->parent() == holder)
    holder->removeChild(loader);
  loader->unload();
  // Lets go of a library clip, after the last step that needs the container.
  std::erase_if(libraryClips_, [&](const auto& c) { return c.get() == container.object(); });
}

}  // namespace kaLIpe
