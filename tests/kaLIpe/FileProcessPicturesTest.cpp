// The picture loader: the extension fallback against a picture source that records its
// requests, the final failure's callbacks, the deferred record's life, the registry, and
// the caller's options left as they were.
#include <algorithm>
#include <map>
#include <set>

#include "ToolkitTest.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Loader.h"
#include "platform/display/LoaderBackend.h"
#include "platform/display/Stage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/value/Function.h"

using namespace kaLIpe_test;
using kaLIpe::FileProcess;
using platform::Args;
using platform::makeList;
using platform::makeRecord;
using platform::Value;

namespace {

// Answers each request on a later turn with the picture of its address, or "not found".
class PictureSource : public platform::LoaderBackend {
 public:
  // Looks the address up at once but answers through the event loop, so a caller gets its id
  // before any handler runs and files added after the call do not change the answer. The handlers
  // are moved into the posted task, which keeps them alive until then. An address missing from
  // files ends in the error handler, which is what drives the loader to its next extension.
  Id start(platform::HttpRequest request, platform::HttpHandlers handlers) override {
    requests.push_back(request.url);
    // Pre-increment makes the first id 1, so 0 is not handed out as a request id.
    const Id id = ++next_;
    auto it = files.find(request.url);
    const bool found = it != files.end();
    std::string bytes = found ? it->second : std::string();
    ++pending;
    platform::Runtime::current().loop().post(
        [this, id, found, bytes = std::move(bytes), h = std::move(handlers), url = request.url] {
          // Counted down before the cancelled check, so a cancelled request also leaves the count.
          // Otherwise settle() would wait for it until its limit. A retry started inside the error
          // handler raises the count again through start().
          --pending;
          if (cancelled_.count(id)) return;
          if (!found) return h.error({platform::HttpErrorKind::NotFound, 0, "not found: " + url});
          // A single progress report with loaded equal to total, so a listener goes straight to
          // 100 percent. The handler is optional here, while error and complete are called without
          // a check and have to be set.
          if (h.progress) h.progress(static_cast<double>(bytes.size()), bytes.size());
          platform::HttpReply reply;
          reply.url = url;
          reply.body = bytes;
          h.complete(reply);
        });
    return id;
  }
  // Only marks the id. The posted task still runs, lowers pending and then returns without calling
  // a handler.
  void cancel(Id id) override { cancelled_.insert(id); }

  std::map<std::string, std::string> files;
  std::vector<std::string> requests;
  int pending = 0;

 private:
  Id next_ = 0;
  std::set<Id> cancelled_;
};

// Real PNG bytes of a filled picture, so that the loader has something to decode and the tests can
// check sizes: the 40 by 20 banner is what the sizing test computes from.
std::string png(int w, int h) {
  std::vector<std::uint8_t> out;
  std::string error;
  platform::PictureCodec::encodePng(*platform::BitmapData::create(w, h, true, 0xFF336699u), out,
                                    error);
  return std::string(out.begin(), out.end());
}

}  // namespace

class FileProcessPicturesTest : public testing_support::RuntimeTest {
 protected:
  FileProcessPicturesTest() : file(FileProcess::create()) {
    platform::Stage::of(rt());  // the program's stage, with the display classes
    source = std::make_shared<PictureSource>();
    // Registering the source as the runtime's loader backend is what brings the requests of
    // BitmapLoad to it instead of to a real transport.
    rt().add<platform::LoaderBackend>(source);
    // As the application sets it up.
    file->setExtensionList("Bitmap", Value(makeList({"png", "jpg"})));
    // The set covers the ways a link can resolve: banner exists as the first listed extension,
    // photo as the second and so needs a retry, picture has an extension outside the list, logo
    // has neither folder nor extension, and the last one has a dot in its folder name.
    source->files["ORV/data/bitmap/banner.png"] = png(40, 20);
    source->files["ORV/data/bitmap/photo.jpg"] = png(30, 30);
    source->files["ORV/data/bitmap/picture.jpeg"] = png(8, 8);
    source->files["logo"] = png(4, 4);
    source->files["ORV/data.folder/photo.png"] = png(6, 6);
    scene = kaLIpe::newBareClip();
    scene->setName("scene");
    holder = file->NewElement(Value::null(), Value(scene), "holder");
  }
  // The returned function captures the fixture, so it must not be called once the test is over.
  // Labels are added to calls in the order the callbacks run, which lets one comparison check both
  // their order and their number.
  Value recorder(const std::string& label) {
    return Value(platform::Function::make([this, label](const Args&) {
      calls.push_back(label);
      return Value();
    }));
  }
  // Runs the loop until the source has answered every request (retries included).
  void settle() {
    // The limit turns a request that is not answered into a failure instead of a hang. ASSERT_TRUE
    // leaves only this helper, so the calling test goes on with its own checks after a timeout.
    ASSERT_TRUE(loop().pumpUntil([&] { return source->pending == 0; }, 2000));
  }
  // Both steps are dereferenced unchecked: v must hold a display object that is a container, as
  // the clips made by NewElement are.
  platform::DisplayObjectContainer& box(const Value& v) {
    return *v.ptr<platform::DisplayObject>()->asContainer();
  }
  // The names of the holder's children, bottom first.
  std::vector<std::string> children(const Value& v) {
    std::vector<std::string> out;
    for (const auto& c : box(v).children()) out.push_back(c->name());
    return out;
  }
  // Builds a fresh record with fresh callbacks on each call. The extra entries are put in after
  // the two defaults, so a test can add keys such as "wait" without losing the "end" and "error"
  // labels.
  Value options(std::initializer_list<std::pair<std::string_view, Value>> more = {}) {
    auto o = makeRecord({{"fonction", recorder("end")}, {"fonctionError", recorder("error")}});
    for (const auto& [k, v] : more) o->put(k, v);
    return Value(o);
  }
  // The expected report of a failed picture. link is the text the caller gave, without the
  // extensions tried on it: for a link ending in "missing" the report does not mention
  // "missing.jpg", although that was the last request.
  std::vector<std::string> missing(const std::string& link, const std::string& target) {
    return errorBlock(
        "FileProcess", "BitmapLoad",
        {"L'image «" + link + "» est introuvable.\nCette image était destinée à " + target + "."},
        "FileProcess");
  }

  std::shared_ptr<FileProcess> file;
  std::shared_ptr<PictureSource> source;
  std::shared_ptr<kaLIpe::TimelineClip> scene;
  Value holder;
  std::vector<std::string> calls;
};

TEST_F(FileProcessPicturesTest, LinksWithoutExtensionTryTheListInTurn) {
  // With pictures kept, a repeated load of the banner could be answered by a copy without any
  // request, and the request lists below would no longer show the fallback.
  file->saveBitmaps = false;
  struct Case {
    std::string link;
    std::vector<std::string> requests;
    bool found;
  };
  // The fallback applies to links without extension that have a folder: "photo" asks for
  // photo.png, fails, then asks for photo.jpg. A link that has an extension is requested once as
  // it stands, even if the list lacks it (.gif) or its case differs (.JPEG). "logo" is requested
  // bare, backslashes become slashes, and the dot in "data.folder" does not count as an extension.
  const std::vector<Case> cases = {
      {"ORV/data/bitmap/banner", {"ORV/data/bitmap/banner.png"}, true},
      {"ORV/data/bitmap/photo", {"ORV/data/bitmap/photo.png", "ORV/data/bitmap/photo.jpg"}, true},
      {"ORV\\data\\bitmap\\banner", {"ORV/data/bitmap/banner.png"}, true},
      {"ORV/data/bitmap/picture.jpeg", {"ORV/data/bitmap/picture.jpeg"}, true},
      {"logo", {"logo"}, true},
      {"ORV/data.folder/photo", {"ORV/data.folder/photo.png"}, true},
      {"ORV/data/bitmap/missing",
       {"ORV/data/bitmap/missing.png", "ORV/data/bitmap/missing.jpg"},
       false},
      {"ORV/data/bitmap/missing.gif", {"ORV/data/bitmap/missing.gif"}, false},
      {"ORV/data/bitmap/missing.JPEG", {"ORV/data/bitmap/missing.JPEG"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    source->requests.clear();
    calls.clear();
    // A new holder per case starts without children, so a picture from an earlier case cannot make
    // children(h) look right.
    const Value h = file->NewElement(Value::null(), Value(scene), "holder");
    traces();
    file->callMethod("bitmapLoad", {c.link, h, options()});
    // No callback may run inside the call itself, since the source answers on a later turn.
    EXPECT_TRUE(calls.empty());
    settle();
    // Compares the whole list, so a further attempt after a success, or a repeated one, fails the
    // case too.
    EXPECT_EQ(source->requests, c.requests);
    if (c.found) {
      EXPECT_EQ(calls, std::vector<std::string>{"end"});
      EXPECT_EQ(children(h), std::vector<std::string>{"image"});
      EXPECT_TRUE(h.get("image").get("bitmapByFile").ptr<platform::Loader>());
      EXPECT_EQ(traces(), std::vector<std::string>{});
    } else {
      // The error callback, then the end callback, once each.
      EXPECT_EQ(calls, (std::vector<std::string>{"error", "end"}));
      EXPECT_TRUE(children(h).empty());
      // The holder's name is read back from the clip rather than written out, because the scene
      // already has a child that was asked for under the name "holder".
      EXPECT_EQ(traces(), missing(c.link, "scene." + h.get("name").toText()));
    }
  }
}

// Shows which error callback wins: the one in the options runs instead of globalFonctionError,
// which serves when the options have none. The end callback follows the error callback even though
// the load failed, and it is accepted under the key "fonctionEnd" as well as "fonction". With
// "test" set to false a failure is silent, without even the end callback.
TEST_F(FileProcessPicturesTest, AFinalFailureRunsTheErrorThenTheEndCallbackOnce) {
  file->globalFonctionError = recorder("global");
  struct Case {
    const char* name;
    Value options;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"own error callback", options(), {"error", "end"}},
      {"the global error function",
       Value(makeRecord({{"fonctionEnd", recorder("end")}})),
       {"global", "end"}},
      {"without end callback",
       Value(makeRecord({{"fonctionError", recorder("error")}})),
       {"error"}},
      {"failures not listened to", options({{"test", false}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    source->requests.clear();
    file->BitmapLoad("ORV/data/bitmap/missing", holder, c.options);
    settle();
    EXPECT_EQ(calls, c.calls);
    // Reads the case from its options: the last case is the one that carries a boolean "test".
    // When failures are listened to, .png and then .jpg are requested, hence 2; otherwise the
    // chain stops after .png, hence 1.
    const bool listened = !c.options.get("test").isBool();
    EXPECT_EQ(source->requests.size(), listened ? 2u : 1u);
    EXPECT_EQ(traces(), listened ? missing("ORV/data/bitmap/missing", "scene.holder")
                                 : std::vector<std::string>{});
  }
  // A holder without parent is named alone.
  calls.clear();
  auto alone = kaLIpe::newBareClip();
  alone->setName("alone");
  file->BitmapLoad("ORV/data/bitmap/missing.png", Value(alone), options());
  settle();
  EXPECT_EQ(traces(), missing("ORV/data/bitmap/missing.png", "alone"));
  EXPECT_EQ(calls, (std::vector<std::string>{"error", "end"}));
  EXPECT_EQ(file->RefreshAllEvents(), 0);
}

TEST_F(FileProcessPicturesTest, TheCallersOptionsAreNeverWritten) {
  // One record shared by three loads that are all under way before the loop runs, so an attempt
  // counter or a resolved link written into it would show in the text compared below, or disturb
  // the other loads.
  const Value shared = options({{"Remplace", true}});
  const std::string before = describe(shared);
  for (const char* link : {"ORV/data/bitmap/photo", "ORV/data/bitmap/banner"}) {
    const Value h = file->NewElement(Value::null(), Value(scene), "holder");
    file->BitmapLoad(link, h, shared);
  }
  // No holder is given here: the options take the second place.
  file->BitmapLoad("ORV/data/bitmap/missing", shared);
  settle();
  EXPECT_EQ(describe(shared), before);
  // The labels follow the answers, not the calls. The first round fails for photo.png, succeeds
  // for banner.png ("end") and fails for missing.png. The second brings photo.jpg ("end") and
  // missing.jpg ("error", then "end").
  EXPECT_EQ(calls, (std::vector<std::string>{"end", "end", "error", "end"}));
  // The photo was found under its second extension with the same record: each load keeps
  // its own attempts.
  EXPECT_EQ(source->requests,
            (std::vector<std::string>{"ORV/data/bitmap/photo.png", "ORV/data/bitmap/banner.png",
                                      "ORV/data/bitmap/missing.png", "ORV/data/bitmap/photo.jpg",
                                      "ORV/data/bitmap/missing.jpg"}));
}

TEST_F(FileProcessPicturesTest, TheDeferredRecordLifeCycle) {
  const Value h = holder;
  // "wait" stores a record on the holder instead of requesting. The link is kept with its slashes
  // already converted and without extension.
  file->BitmapLoad("ORV\\data\\bitmap\\banner", h, options({{"wait", true}, {"name", "pic"}}));
  settle();
  EXPECT_TRUE(source->requests.empty());
  EXPECT_TRUE(calls.empty());
  // The callbacks of the options are not part of the stored record, which is why the later load
  // passes its own. extension is an index into the extension list and starts at 0, here "png".
  EXPECT_EQ(describe(h.get("bitmapLoad_Object")),
            "{link: \"ORV/data/bitmap/banner\", name: \"pic\", size: \"100%\", sizeBump: \"Min\", "
            "extension: 0, smooth: false, display: true, active: false}");

  // Loading from the record.
  h.callMethod("bitmapLoad", {Value(makeRecord({{"fonctionEnd", recorder("end")}}))});
  // The record turns active as soon as the load starts, before the picture has arrived. Code that
  // needs the picture itself has to wait for the end callback.
  EXPECT_TRUE(h.get("bitmapLoad_Object").get("active").toBool());
  settle();
  EXPECT_EQ(source->requests, std::vector<std::string>{"ORV/data/bitmap/banner.png"});
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
  EXPECT_EQ(children(h), std::vector<std::string>{"pic"});

  // Reloading an active record requests nothing and ends once.
  calls.clear();
  h.callMethod("bitmapLoad", {Value(makeRecord({{"fonctionEnd", recorder("again")}}))});
  settle();
  EXPECT_EQ(calls, std::vector<std::string>{"again"});
  EXPECT_EQ(source->requests.size(), 1u);

  // Unloading frees it once.
  h.callMethod("bitmapUnload");
  // Unloading takes back the three things a load leaves: the child, the holder's member of the
  // same name and the active mark. The record stays, so the holder can load again without a new
  // link.
  EXPECT_TRUE(children(h).empty());
  EXPECT_FALSE(h.get("bitmapLoad_Object").get("active").toBool());
  EXPECT_TRUE(h.get("pic").isNothing());
  h.callMethod("bitmapUnload");
  EXPECT_TRUE(children(h).empty());

  // And it loads again.
  h.callMethod("bitmapLoad");
  settle();
  // The count goes from 1 to 2: after an unload the picture is requested anew and not taken from a
  // kept one.
  EXPECT_EQ(source->requests.size(), 2u);
  EXPECT_EQ(children(h), std::vector<std::string>{"pic"});
  EXPECT_EQ(traces(), std::vector<std::string>{});
}

TEST_F(FileProcessPicturesTest, RecordsAndTheirExtensions) {
  // wait with waitDirect: registered only.
  file->BitmapLoad("ORV/data/bitmap/banner", holder,
                   options({{"wait", true}, {"waitDirect", true}}));
  settle();
  EXPECT_TRUE(source->requests.empty());
  EXPECT_FALSE(holder.get("bitmapLoad_Object").get("active").toBool());

  // waitDirect for a picture that exists only as ".jpg": an active record at extension 1.
  const Value direct = file->NewElement(Value::null(), Value(scene), "direct");
  file->BitmapLoad("ORV/data/bitmap/photo", direct, options({{"waitDirect", true}}));
  settle();
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
  EXPECT_TRUE(direct.get("bitmapLoad_Object").get("active").toBool());
  // Index 1 in the list png, jpg: the record has followed the retry from .png to .jpg.
  EXPECT_EQ(direct.get("bitmapLoad_Object").get("extension").toNumber(), 1);

  // A record loaded through the holder and found under its second extension keeps its record.
  calls.clear();
  source->requests.clear();
  const Value later = file->NewElement(Value::null(), Value(scene), "later");
  file->BitmapLoad("ORV/data/bitmap/photo", later, options({{"wait", true}}));
  later.callMethod("bitmapLoad", {options()});
  settle();
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
  EXPECT_EQ(source->requests,
            (std::vector<std::string>{"ORV/data/bitmap/photo.png", "ORV/data/bitmap/photo.jpg"}));
  // The retry must update the record in place. If it were replaced by something else, the unload
  // and reload below would have no link to work from.
  ASSERT_TRUE(kaLIpe::isPlainRecord(later.get("bitmapLoad_Object")));
  EXPECT_TRUE(later.get("bitmapLoad_Object").get("active").toBool());
  EXPECT_EQ(later.get("bitmapLoad_Object").get("extension").toNumber(), 1);
  // Unloaded and loaded again, it goes straight to ".jpg".
  later.callMethod("bitmapUnload");
  source->requests.clear();
  later.callMethod("bitmapLoad");
  settle();
  // The index kept from the first load saves the failing .png request: one request now, where the
  // first load needed two.
  EXPECT_EQ(source->requests, std::vector<std::string>{"ORV/data/bitmap/photo.jpg"});
  EXPECT_EQ(children(later), std::vector<std::string>{"image"});

  // A holder without record loads nothing and calls nothing back.
  calls.clear();
  const Value bare = file->NewElement(Value::null(), Value(scene), "bare");
  traces();
  file->BitmapLoad(bare, options());
  settle();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(traces(), errorBlock("LoadProcess", "BitmapLoad",
                                 {"Un Chargement par récupération de lien a été demandé depuis "
                                  "baremais ce dernier n'a pas reçu de lien préalable."},
                                 "FileProcess"));
}

TEST_F(FileProcessPicturesTest, WithoutHolderNothingIsShownAndTheEndStillComes) {
  // Without a holder the picture is still requested, and the caller's chain goes on through the
  // end callback.
  file->BitmapLoad("ORV/data/bitmap/banner", options());
  settle();
  EXPECT_EQ(source->requests, std::vector<std::string>{"ORV/data/bitmap/banner.png"});
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
}

TEST_F(FileProcessPicturesTest, TheRegistryCopiesOnlyWhenPicturesAreKept) {
  // Kept: the second load is a copy, made at once, sized and placed.
  const Value first = holder;
  file->BitmapLoad(
      "ORV/data/bitmap/banner", first,
      options({{"size", 10}, {"Position", Value(makeRecord({{"x", 50}, {"y", 50}}))}}));
  settle();
  auto image = first.get("image");
  // The picture that comes from the file has its own 40 by 20 at x 0 here, in spite of the "size"
  // and "Position" options. These show their effect on the copy below.
  EXPECT_EQ(image.get("width").toNumber(), 40);
  EXPECT_EQ(image.get("height").toNumber(), 20);
  EXPECT_EQ(image.get("x").toNumber(), 0);
  const Value second = file->NewElement(Value::null(), Value(scene), "copy");
  calls.clear();
  file->BitmapLoad("ORV/data/bitmap/banner", second,
                   options({{"size", 10},
                            {"Position", Value(makeRecord({{"x", 50}, {"y", 50}}))},
                            {"smooth", true}}));
  // Checked without settle(): for a copy the end callback runs inside BitmapLoad, so a caller must
  // be ready for it before the call returns.
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
  EXPECT_EQ(source->requests.size(), 1u);
  image = second.get("image");
  // A size of 10 scales the height from 20 to 10, and the same factor of one half takes the width
  // from 40 to 20. A position of 50 then moves the picture back by half its scaled size: x = -20 *
  // 50 / 100 = -10 and y = -10 * 50 / 100 = -5.
  EXPECT_EQ(image.get("height").toNumber(), 10);
  EXPECT_EQ(image.get("width").toNumber(), 20);
  EXPECT_EQ(image.get("x").toNumber(), -10);
  EXPECT_EQ(image.get("y").toNumber(), -5);
  const Value entry = file->bitmaps->at(file->StringToName("ORV/data/bitmap/banner"));
  EXPECT_EQ(entry.get("elements").ptr<platform::List>()->size(), 2u);
  // Compares identity: the holder refers to the registry's own entry, whose elements list by now
  // counts both the original and the copy.
  EXPECT_EQ(second.get("kaLIpeBitmapsData").object(), entry.object());

  // Not kept, as the application runs: every load requests, the registry stays empty.
  file->saveBitmaps = false;
  for (int i = 0; i < 2; ++i) {
    const Value h = file->NewElement(Value::null(), Value(scene), "app");
    file->BitmapLoad("ORV/data/bitmap/photo", h, options());
    settle();
    EXPECT_TRUE(h.get("kaLIpeBitmapsData").isNothing());
  }
  EXPECT_EQ(file->bitmaps->keys(),
            std::vector<std::string>{file->StringToName("ORV/data/bitmap/banner")});
  // One .jpg request per load shows that the second pass did not reuse the first. The failing .png
  // attempts before them are left out of this count.
  EXPECT_EQ(
      std::count(source->requests.begin(), source->requests.end(), "ORV/data/bitmap/photo.jpg"), 2);
}

TEST_F(FileProcessPicturesTest, ReplacingPlaceholdersAndTheBackOfTheHolder) {
  // An ordinary child that was there first, to show that a new picture slips beneath existing
  // content.
  box(holder).addChild(kaLIpe::newBareClip());
  box(holder).getChildAt(0)->setName("frame");
  // Describes an element to build: "Class" selects what is made and the remaining entries, such as
  // alpha, are set on it. It appears during the call under the name of its option, "Chargeur".
  const Value placeholder = Value(makeRecord({{"Class", "display.MovieClip"}, {"alpha", 0.5}}));
  file->BitmapLoad("ORV/data/bitmap/banner", holder, options({{"Chargeur", placeholder}}));
  EXPECT_EQ(children(holder), (std::vector<std::string>{"frame", "Chargeur"}));
  EXPECT_EQ(holder.get("Chargeur").get("alpha").toNumber(), 0.5);
  settle();
  // The picture goes behind every other child; the placeholder is gone.
  EXPECT_EQ(children(holder), (std::vector<std::string>{"image", "frame"}));
  EXPECT_TRUE(holder.get("Chargeur").isNothing());

  file->saveBitmaps = false;
  file->BitmapLoad("ORV/data/bitmap/photo", holder, options());
  settle();
  // "image" is taken, so the new picture becomes "image1", and it is put at the bottom, below the
  // older one.
  EXPECT_EQ(children(holder), (std::vector<std::string>{"image1", "image", "frame"}));
  file->BitmapLoad("ORV/data/bitmap/photo", holder, options({{"Remplace", true}}));
  settle();
  // "Remplace" removes the child called "image" and puts the new one at the bottom under that
  // name. From image1, image, frame the removal leaves image1, frame, and the insertion gives
  // image, image1, frame.
  EXPECT_EQ(children(holder), (std::vector<std::string>{"image", "image1", "frame"}));

  // A failed picture leaves its placeholder.
  file->BitmapLoad("ORV/data/bitmap/missing", holder, options({{"Chargeur", placeholder}}));
  settle();
  EXPECT_FALSE(holder.get("Chargeur").isNothing());
}

TEST_F(FileProcessPicturesTest, ProgressIsShownOnTheLoadClip) {
  auto bar = kaLIpe::newBareClip();
  bar->addChild(std::make_shared<platform::Bitmap>(platform::BitmapData::create(200, 10)));
  const Value record = Value(makeRecord({{"loadClip", Value(bar)}, {"loadMode", "horizontal"}}));
  file->LoadControl(Value(makeRecord({{"Parametres", record}, {"Pourcentage", 25}})));
  // 25 percent of the 200 wide bar is 50. The next step has to reach 200 again, so the percentage
  // applies to the full width and not to the current one, which would leave it at 50.
  EXPECT_EQ(bar->width(), 50);
  file->LoadControl(Value(makeRecord({{"Parametres", record}, {"Pourcentage", 100}})));
  EXPECT_EQ(bar->width(), 200);

  // A load starts the bar at 0 and its progress brings it to the full width.
  auto loadBar = kaLIpe::newBareClip();
  loadBar->addChild(std::make_shared<platform::Bitmap>(platform::BitmapData::create(120, 10)));
  file->BitmapLoad("ORV/data/bitmap/photo", holder, options({{"loadClip", Value(loadBar)}}));
  // The bar is emptied during the call. Its full width of 120 has to survive the scaling to 0, and
  // also the failed .png attempt, for the progress of the .jpg to restore it.
  EXPECT_EQ(loadBar->width(), 0);
  settle();
  EXPECT_EQ(loadBar->width(), 120);
  EXPECT_EQ(calls, std::vector<std::string>{"end"});

  traces();
  file->BitmapLoad("ORV/data/bitmap/banner", holder, options({{"loadMode", "vertical"}}));
  // The missing loadClip is reported during the call, before any answer. The settle() that follows
  // lets a request still under way be answered before the fixture goes.
  EXPECT_EQ(traces(), errorBlock("FileProcess", "BitmapLoad",
                                 {"Vous devez indiquer un loadClip si vous donnez un loadMode."},
                                 "FileProcess"));
  settle();
}

TEST_F(FileProcessPicturesTest, TreeWalksLoadAndUnloadEveryHolderWithARecord) {
  file->saveBitmaps = false;
  const Value outer = file->NewElement(Value::null(), Value(scene), "outer");
  const Value inner = file->NewElement(Value::null(), outer, "inner");
  file->NewElement(Value::null(), Value(scene), "plain");
  file->BitmapLoad("ORV/data/bitmap/banner", outer, options({{"wait", true}}));
  file->BitmapLoad("ORV/data/bitmap/photo", inner, options({{"wait", true}}));
  // The walk returns the number of holders it started, before any picture has arrived. "plain" has
  // no record and is not counted, while "inner" is reached through "outer".
  EXPECT_EQ(file->callMethod("totalBitmapLoad", {Value(scene)}).toNumber(), 2);
  settle();
  EXPECT_EQ(children(outer), (std::vector<std::string>{"image", "inner"}));
  EXPECT_EQ(children(inner), std::vector<std::string>{"image"});
  file->totalBitmapUnload(Value(scene));
  // Unloading removes just the pictures: "inner" is a child of the holder in its own right and
  // stays, although its own picture goes too.
  EXPECT_EQ(children(outer), std::vector<std::string>{"inner"});
  EXPECT_TRUE(children(inner).empty());
}
