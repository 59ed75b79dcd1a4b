/*
 * Hands out memory by moving a pointer forward through chained blocks, which are all freed
 * together when the last user, be it the pool or an allocation, has left.
 */
#include "platform/value/ObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {
constexpr std::size_t kLargestBlock = 256 * 1024;
}  // namespace

ObjectPool::ObjectPool() : blocks_(new Blocks) {}

ObjectPool::~ObjectPool() {
  blocks_->leave();
}

ObjectPool::Blocks::~Blocks() {
  while (last) {
    Block* previous = last->previous;
    ::operator delete(static_cast<void*>(last));
    last = previous;
  }
}

void* ObjectPool::Blocks::take(std::size_t bytes, std::size_t align) {
  auto aligned = [align](char* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    // Rounds up to a multiple of `align`, a power of two: with 8, address 13 becomes 20 & ~7 = 16.
    return reinterpret_cast<char*>((at + align - 1) & ~(std::uintptr_t(align) - 1));
  };
  char* at = next ? aligned(next) : nullptr;
  if (!at || at + bytes > end) {
    const std::size_t header =
        (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    // A request larger than nextSize gets a block of its own size; the extra `align` covers the
    // shift made by aligned().
    const std::size_t size = std::max(nextSize, header + bytes + align);
    nextSize = std::min(nextSize * 2, kLargestBlock);
    auto* block = static_cast<Block*>(::operator new(size));
    block->previous = last;
    last = block;
    next = reinterpret_cast<char*>(block) + header;
    end = reinterpret_cast<char*>(block) + size;
    at = aligned(next);
  }
  next = at + bytes;
  return at;
}

}  // namespace platform
