/*
 * Exercises a Loader from request to content: it takes a package file, a backend reply or raw
 * bytes, decodes them into one child and reports the steps through events on its LoaderInfo. Some
 * tests read real files and pump the main loop until the load ends. Others register a scripted
 * backend that holds the handlers of each request until the test fires them, which makes progress,
 * failure and replacement repeatable. Pictures are encoded by the tests themselves, so their size
 * and colour are known. Events go into one log per test, where their order is compared.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "DisplayTestSupport.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Loader.h"
#include "platform/display/LoaderDecoder.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/net/IoErrorEvent.h"

using namespace platform;
using namespace display_test;

namespace {
// A backend whose loads finish when the test says so.
class ScriptedBackend : public LoaderBackend {
 public:
  // Keeps the handlers under a new id and calls none of them, so nothing arrives until the test
  // says so. Ids count up from 1 and are not used twice, so `last` names the newest load.
  Id start(HttpRequest request, HttpHandlers handlers) override {
    urls.push_back(request.url);
    loads[++last] = std::move(handlers);
    return last;
  }
  // Cancelling a load that is already gone erases nothing but still counts.
  void cancel(Id id) override {
    loads.erase(id);
    ++cancels;
  }
  // at() throws for an id that was finished or cancelled, so progress on a dead load cannot pass
  // unnoticed.
  void progress(Id id, double loaded, double total) { loads.at(id).progress(loaded, total); }
  void finish(Id id, std::string body) {
    HttpReply r;
    r.body = std::move(body);
    // The handlers are copied and the entry erased before complete runs, because the callback may
    // start or cancel loads and so change the map under a reference.
    auto h = loads.at(id);
    loads.erase(id);
    h.complete(r);
  }
  std::map<Id, HttpHandlers> loads;
  std::vector<std::string> urls;
  Id last = 0;
  int cancels = 0;
};

// Encodes a bitmap filled with opaque 0xFF336699, so that a decoded picture can be recognised by
// its size and its pixels. The size must be one that BitmapData::create accepts, since the result
// is used unchecked. A failed encoding marks the test as failed but lets it run on.
std::string pngBytes(int w, int h) {
  auto bmp = BitmapData::create(w, h, true, 0xFF336699);
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(PictureCodec::encodePng(*bmp, out, error)) << error;
  return std::string(out.begin(), out.end());
}

// Appends the type of each listed event to the log in order of arrival. It also listens for the IO
// error, which makes a failure count as heard and keeps it out of the traces, so the test of
// unheard failures does without it.
void logEvents(std::vector<std::string>& log, LoaderInfo& info) {
  for (const char* t : {events::kOpen, events::kProgress, events::kInit, events::kComplete,
                        events::kIoError, events::kUnload})
    info.addEventListener(t, recorder(log, t));
}
}  // namespace

class LoaderTest : public DisplayTest {};

TEST_F(LoaderTest, PictureFileFromThePackageArrivesOnALaterTurn) {
  const auto file = rt().settings().packageDir / "pic.png";
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // load reads it.
  std::ofstream(file, std::ios::binary) << pngBytes(30, 20);
  auto loader = std::make_shared<Loader>();
  std::vector<std::string> log;
  logEvents(log, *loader->contentLoaderInfo());
  loader->load("pic.png");
  // Nothing may be sent from inside load itself; a caller can still add listeners after the call
  // and miss nothing.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(loop().pumpUntil([&] { return !loader->loading(); }, 5000));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "complete");
  // Only the last two entries are pinned; open or progress events before them may come in any
  // number.
  EXPECT_EQ(log[log.size() - 2], "init");
  auto bitmap = std::dynamic_pointer_cast<Bitmap>(loader->content());
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->parent(), loader.get());
  // The content is a root of its own although the loader is its parent.
  EXPECT_TRUE(bitmap->isRoot());
  EXPECT_EQ(loader->width(), 30);
  EXPECT_EQ(loader->contentLoaderInfo()->contentType(), "image/png");
  EXPECT_EQ(loader->get("contentLoaderInfo").get("content").as<Bitmap>(), bitmap);
}

TEST_F(LoaderTest, FailuresComeAsIoErrorsAndAreTracedWhenUnheard) {
  struct Case {
    const char* name;
    std::string body;  // empty: the load itself fails
    const char* message;
  };
  // The second body stops after 40 bytes: the 8-byte signature and the 25-byte header chunk are
  // there, the pixels are not. A null message means that the wording of the failure is not
  // checked.
  const std::vector<Case> cases = {
      {"not a picture", "plain words", "Error #2124: Loaded file is an unknown type."},
      {"broken png", pngBytes(4, 4).substr(0, 40), nullptr},
  };
  auto backend = std::make_shared<ScriptedBackend>();
  rt().add<LoaderBackend>(backend);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto loader = std::make_shared<Loader>();
    loader->load(std::string("x/") + c.name);
    // The reply is handled inside this call, without a turn of the loop, so the checks can follow
    // at once.
    backend->finish(backend->last, c.body);
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_FALSE(loader->loading());
    // One line per round is right only because traces() hands over its lines and starts afresh.
    const auto lines = traces();
    ASSERT_EQ(lines.size(), 1u);
    // A search back from position 0 can match only at the start, so 0 means that the line begins
    // with this text.
    EXPECT_EQ(lines[0].rfind("Error #2044: Unhandled IOErrorEvent:. text=", 0), 0u);
    if (c.message) {
      EXPECT_NE(lines[0].find(c.message), std::string::npos);
    }
  }
  // Heard: no trace, the event carries the message.
  auto loader = std::make_shared<Loader>();
  std::string heard;
  loader->contentLoaderInfo()->addEventListener(
      events::kIoError,
      Value(Function::make1([&](const Value& ev) { heard = ev.ptr<IoErrorEvent>()->text; })));
  loader->load("missing");
  auto& h = backend->loads.at(backend->last);
  // finish only delivers replies that arrived, so the failure goes straight through the stored
  // handler.
  h.error(HttpError{HttpErrorKind::NotFound, 0, "Error #2035: URL Not Found. URL: missing"});
  EXPECT_EQ(heard, "Error #2035: URL Not Found. URL: missing");
  EXPECT_TRUE(traces().empty());
}

TEST_F(LoaderTest, ProgressCancelAndReplacement) {
  auto backend = std::make_shared<ScriptedBackend>();
  rt().add<LoaderBackend>(backend);
  auto loader = std::make_shared<Loader>();
  std::vector<std::string> log;
  logEvents(log, *loader->contentLoaderInfo());
  loader->load("a.png");
  const auto first = backend->last;
  backend->progress(first, 10, 100);
  EXPECT_EQ(loader->contentLoaderInfo()->bytesLoaded(), 10);
  EXPECT_EQ(loader->contentLoaderInfo()->bytesTotal(), 100);
  // close gives the load up silently: the log has nothing between the progress of a.png and the
  // init of b.png.
  loader->close();
  EXPECT_EQ(backend->cancels, 1);
  EXPECT_FALSE(loader->loading());
  loader->load("b.png");
  backend->finish(backend->last, pngBytes(8, 8));
  auto firstContent = loader->content();
  ASSERT_TRUE(firstContent);
  // A new load takes the old content away at once.
  loader->load("c.png");
  EXPECT_EQ(loader->content(), nullptr);
  EXPECT_EQ(loader->numChildren(), 0);
  backend->finish(backend->last, pngBytes(2, 3));
  EXPECT_EQ(loader->height(), 3);
  loader->unload();
  EXPECT_EQ(loader->numChildren(), 0);
  // Load by load: "progress" is a.png, closed before its end; "init" and "complete" are b.png; the
  // first "unload" comes from starting c.png, the last from unload() itself.
  EXPECT_EQ(log, (std::vector<std::string>{"progress", "init", "complete", "unload", "init",
                                           "complete", "unload"}));
  EXPECT_EQ(backend->urls, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
}

TEST_F(LoaderTest, LoadBytesDecodesOnALaterTurnAndDecodersCanBeAdded) {
  // A decoder of its own, asked before the pictures.
  class Words : public LoaderDecoder {
   public:
    bool accepts(std::string_view b, const std::string&) const override {
      return b.rfind("MOVIE", 0) == 0;
    }
    std::string contentType(std::string_view) const override { return "application/x-movie"; }
    // Calls done before returning, so the delay checked below comes from loadBytes and not from
    // the decoder.
    void decode(std::string, const std::string&, Done done) override {
      done(clip("movieRoot"), "");
    }
  };
  LoaderDecoders::of(rt()).add(std::make_shared<Words>());
  auto loader = std::make_shared<Loader>();
  loader->loadBytes("MOVIE 1");
  EXPECT_EQ(loader->content(), nullptr);
  loop().stepFrame();
  ASSERT_TRUE(loader->content());
  EXPECT_EQ(loader->content()->name(), "movieRoot");
  auto child = sprite("inside");
  static_cast<MovieClip&>(*loader->content()).addChild(child);
  // The search for a root stops at the loaded content and does not climb on to the loader. Its
  // children share the loader's info, while the loader itself was not loaded by anything and has
  // none.
  EXPECT_EQ(child->root(), loader->content().get());
  EXPECT_EQ(child->get("loaderInfo").as<LoaderInfo>(), loader->contentLoaderInfo());
  EXPECT_TRUE(loader->get("loaderInfo").isNull());
  // A second load before the first ends: only the second arrives.
  loader->loadBytes(pngBytes(1, 1));
  loader->loadBytes("MOVIE 2");
  loop().stepFrame();
  // Had the picture won, the type would be image/png.
  EXPECT_EQ(loader->contentLoaderInfo()->contentType(), "application/x-movie");
}

// A picture loaded again (a scene's pictures at each of its openings) is not decoded again:
// each load gets a copy of its own, so that disposing or drawing into one leaves the others
// as they were.
TEST_F(LoaderTest, APictureLoadedAgainIsACopyOfItsOwn) {
  const auto file = rt().settings().packageDir / "again.png";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << pngBytes(30, 20);
  // Loads the file through a new Loader each time and returns the bitmap data, or null if no
  // picture came. The data outlives the Loader, which is gone when the lambda returns.
  auto load = [&] {
    auto loader = std::make_shared<Loader>();
    loader->load("again.png");
    EXPECT_TRUE(loop().pumpUntil([&] { return !loader->loading(); }, 5000));
    auto bitmap = std::dynamic_pointer_cast<Bitmap>(loader->content());
    return bitmap ? bitmap->bitmapData() : nullptr;
  };
  auto first = load();
  ASSERT_TRUE(first);
  // Paints the whole first copy red. If the next load shared its pixels, the read at (5, 5) would
  // give red instead of 0xFF336699.
  first->fillRect({0, 0, 30, 20}, 0xFFFF0000);
  auto second = load();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->getPixel32(5, 5), 0xFF336699u);
  second->dispose();
  auto third = load();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->width(), 30);
  EXPECT_EQ(third->getPixel32(29, 19), 0xFF336699u);
  // Other bytes are other pictures.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << pngBytes(12, 8);
  // The path is the same but the bytes are new, so a result remembered by name alone would still
  // be 30 wide.
  auto fourth = load();
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->width(), 12);
}
