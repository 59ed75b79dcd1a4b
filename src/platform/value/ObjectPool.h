#pragma once
// Objects made together and mostly released together (the records of one converted XML
// document): each taken from a few large blocks in turn instead of an allocation of its
// own, so that making them costs little and they lie side by side. The blocks return to
// the system once the pool and every object made from it are gone; an object kept longer
// than the others keeps its block.
//
// A pool is filled on one thread; its objects may be released on any.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace platform {

class ObjectPool {
 public:
  ObjectPool();
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // A shared object of the pool (its count and the object in one piece, as make_shared).
  template <class T, class... A>
  std::shared_ptr<T> make(A&&... args) {
    return std::allocate_shared<T>(Allocator<T>(blocks_), std::forward<A>(args)...);
  }

 private:
  // The blocks, counting their users: the pool and each live allocation.
  struct Blocks {
    std::atomic<long> users{1};
    struct Block {
      Block* previous;
    };
    Block* last = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::size_t nextSize = 16 * 1024;

    void* take(std::size_t bytes, std::size_t align);
    void leave() noexcept {
      if (users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    ~Blocks();
  };

  template <class T>
  struct Allocator {
    using value_type = T;
    explicit Allocator(Blocks* b) noexcept : blocks(b) {}
    template <class U>
    Allocator(const Allocator<U>& other) noexcept : blocks(other.blocks) {}
    T* allocate(std::size_t n) {
      void* p = blocks->take(n * sizeof(T), alignof(T));
      blocks->users.fetch_add(1, std::memory_order_relaxed);
      return static_cast<T*>(p);
    }
    void deallocate(T*, std::size_t) noexcept { blocks->leave(); }
    template <class U>
    bool operator==(const Allocator<U>& other) const noexcept {
      return blocks == other.blocks;
    }
    Blocks* blocks;
  };

  Blocks* blocks_;
};

}  // namespace platform
