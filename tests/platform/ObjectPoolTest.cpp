#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/value/ObjectPool.h"
#include "platform/value/Record.h"

using namespace platform;

namespace {

struct Big {
  explicit Big(int v) : value(v) { bytes[0] = static_cast<char>(v); }
  int value;
  char bytes[300 * 1024];  // larger than any block
};

}  // namespace

// Objects of a pool live on when the pool is gone, whatever their size and however many
// fill several blocks, and each is released alone (the sanitizer build checks that every
// block goes back).
TEST(ObjectPool, ObjectsOutliveThePoolAndAreReleasedOneByOne) {
  std::vector<std::shared_ptr<Record>> records;
  std::shared_ptr<Big> big;
  std::weak_ptr<Record> watched;
  {
    ObjectPool pool;
    for (int i = 0; i < 5000; ++i) {
      auto r = pool.make<Record>();
      r->put("n", Value(double(i)));
      r->put("text", Value("value " + std::to_string(i)));
      records.push_back(std::move(r));
    }
    big = pool.make<Big>(7);
    watched = records[10];
    // A record made by a pool still hands out pointers to itself.
    EXPECT_EQ(records[3]->shared_from_this(), records[3]);
  }
  EXPECT_EQ(big->value, 7);
  EXPECT_EQ(big->bytes[0], 7);
  for (int i = 0; i < 5000; i += 999) {
    EXPECT_EQ(records[std::size_t(i)]->at("n").toNumber(), i);
    EXPECT_EQ(records[std::size_t(i)]->at("text").toText(), "value " + std::to_string(i));
  }
  records.erase(records.begin(), records.begin() + 20);
  EXPECT_TRUE(watched.expired());
  big.reset();
  EXPECT_EQ(records.back()->at("n").toNumber(), 4999);
}
