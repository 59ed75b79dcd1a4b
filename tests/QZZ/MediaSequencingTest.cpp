/*
 * Checks that MediasManager loads pictures one at a time in list order and runs its action once
 * after the last. The held backend lets a test decide when each load ends, and drain runs the
 * posted work in between, so the state is checked at every step. Further cases cover empty input,
 * repeated ids, destruction during a load and pictures that fail.
 */
#include <gtest/gtest.h>

#include "HeldLoaderBackend.h"
#include "QZZ/com/pelorin/engine/managers/MediasManager.h"
#include "QZZ/com/pelorin/engine/medias/MediaImage.h"
#include "platform/value/List.h"
#include "support/TestRuntime.h"

using platform::Value;

namespace {

const std::string kImages = GUIDE_TEST_DATA "/quiz/QZ001/Images/";

// The id doubles as the file name, so the expected address of "lion.png" is "Images/lion.png".
Value description(const std::string& id) {
  return Value(platform::makeRecord({{"id", id},
                                     {"path", "Images/" + id},
                                     {"type", "png"},
                                     {"data", Value(platform::makeRecord())}}));
}

Value descriptions(std::initializer_list<std::string> ids) {
  auto list = platform::makeList();
  for (const auto& id : ids) list->push(description(id));
  return Value(list);
}

}  // namespace

class MediaSequencingTest : public testing_support::RuntimeTest {
 protected:
  // Registered in the constructor, so it is in place before a test can start a load.
  MediaSequencingTest() : backend(std::make_shared<HeldLoaderBackend>()) {
    rt().add<platform::LoaderBackend>(backend);
  }
  // Runs until no posted work is left; the 2000 bounds the wait.
  void drain() {
    loop().pumpUntil([this] { return loop().pendingPosts() == 0; }, 2000);
  }
  std::shared_ptr<HeldLoaderBackend> backend;
  std::shared_ptr<qzz::MediasManager> manager = std::make_shared<qzz::MediasManager>();
  int done = 0;
};

TEST_F(MediaSequencingTest, PicturesLoadOneAfterAnotherThenTheActionRunsOnce) {
  manager->addAndInitMedias(descriptions({"lion.png", "aigle.png", "sirene.png"}),
                            [this] { ++done; });
  drain();
  // Only the first of three is requested; the second must wait for its answer.
  EXPECT_EQ(backend->urls(), std::vector<std::string>{"Images/lion.png"});
  backend->complete(0, kImages + "lion.png");
  drain();
  EXPECT_EQ(backend->urls(), (std::vector<std::string>{"Images/lion.png", "Images/aigle.png"}));
  EXPECT_TRUE(manager->getMedia("lion.png")->isReady);
  EXPECT_FALSE(manager->getMedia("aigle.png")->isReady);
  backend->complete(1, kImages + "aigle.png");
  drain();
  // Two of three pictures are in, so the action must still be pending.
  EXPECT_EQ(done, 0);
  backend->complete(2, kImages + "sirene.png");
  drain();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(backend->loads.size(), 3u);
  auto lion = std::dynamic_pointer_cast<qzz::MediaImage>(manager->getMedia("lion.png"));
  ASSERT_TRUE(lion->image);
  EXPECT_TRUE(lion->image->smoothing());
  EXPECT_EQ(lion->image->bitmapData()->width(), 200);
}

TEST_F(MediaSequencingTest, ListsSingleDescriptionsAndNothing) {
  manager->initMedias(Value(), [this] { ++done; });
  EXPECT_EQ(done, 1) << "no media: the action runs at once";
  // A number is neither a list nor a description: nothing is added and the action runs at once.
  manager->addAndInitMedias(Value(42), [this] { ++done; });
  EXPECT_EQ(done, 2);
  manager->addAndInitMedias(descriptions({}), [this] { ++done; });
  EXPECT_EQ(done, 3);

  manager->addMedias(descriptions({"dauphin.png", "lion.png"}));
  // With no list given, the media added just before are the ones loaded.
  manager->initMedias(Value(), [this] { ++done; });
  drain();
  backend->complete(0, kImages + "dauphin.png");
  drain();
  backend->complete(1, kImages + "lion.png");
  drain();
  EXPECT_EQ(backend->urls(), (std::vector<std::string>{"Images/dauphin.png", "Images/lion.png"}));
  EXPECT_EQ(done, 4);

  manager->addAndInitMedias(description("aigle.png"), [this] { ++done; });
  drain();
  // Indexes run on through the whole test, so this third load has index 2; the two ready pictures
  // were not requested again.
  backend->complete(2, kImages + "aigle.png");
  drain();
  EXPECT_EQ(done, 5);

  EXPECT_EQ(manager->getMedias(Value("lion.png")).size(), 1u);
  // Unknown ids are left out of the result: three are asked for and two come back.
  EXPECT_EQ(
      manager->getMedias(Value(platform::makeList({"aigle.png", "none", "dauphin.png"}))).size(),
      2u);
  EXPECT_TRUE(manager->getMedias(Value(3)).empty());
  EXPECT_FALSE(manager->getMedia("none"));
}

TEST_F(MediaSequencingTest, DestroyMediaRemovesEveryMediaOfThatId) {
  // Repeated ids are kept as separate media, which is why one destroyMedia call takes the count
  // from 3 to 1.
  manager->addMedias(descriptions({"x.png", "x.png", "y.png"}));
  ASSERT_EQ(manager->medias().size(), 3u);
  manager->destroyMedia("x.png");
  ASSERT_EQ(manager->medias().size(), 1u);
  EXPECT_EQ(manager->medias()[0]->id, "y.png");
}

TEST_F(MediaSequencingTest, LateArrivalsAfterDestroyRunNothing) {
  auto image = std::make_shared<qzz::MediaImage>();
  image->path = "Images/lion.png";
  image->init(Value(platform::Function::make0([this] { ++done; })));
  drain();
  // Destroyed while its load is held, so the answer that follows must neither run the action nor
  // make the image ready.
  image->destroy();
  backend->complete(0, kImages + "lion.png");
  drain();
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(image->isReady);

  manager->addAndInitMedias(descriptions({"lion.png", "aigle.png"}), [this] { ++done; });
  drain();
  manager->destroy();
  // Index 0 was the lone image above, so the manager's first load is index 1.
  backend->complete(1, kImages + "lion.png");
  drain();
  EXPECT_EQ(backend->loads.size(), 2u) << "a destroyed manager starts no further load";
  EXPECT_EQ(done, 0);
}

TEST_F(MediaSequencingTest, AFailedPictureIsTracedAndTheNextOneLoads) {
  manager->addAndInitMedias(descriptions({"absent.png", "lion.png"}), [this] { ++done; });
  drain();
  // Drops the lines traced so far, so that the next check sees only the failure.
  traces();
  backend->fail(0, "file not found: Images/absent.png");
  drain();
  EXPECT_EQ(traces(),
            std::vector<std::string>{"ioErrorHandler: file not found: Images/absent.png"});
  EXPECT_FALSE(manager->getMedia("absent.png")->isReady);
  // The load itself succeeds but its bytes are no image; this has to be reported like a failed
  // load.
  backend->complete(1, GUIDE_TEST_DATA "/quiz/broken/test_quiz.xml");  // not a picture
  drain();
  // The action runs although neither picture became ready: failures count as finished.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(manager->getMedia("lion.png")->isReady);
  const auto lines = traces();
  ASSERT_FALSE(lines.empty());
  // Only the prefix is compared, as rfind from position 0 can match nowhere else.
  EXPECT_EQ(lines.back().rfind("ioErrorHandler: ", 0), 0u) << lines.back();
}
