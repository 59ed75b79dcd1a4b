/*
 * Elements sit in raw storage, and data_ points either at the inline bytes or at a heap block with
 * room for capacity_ elements. Appending builds elements in place and moves them to a larger block
 * when the current one is full. Copying appends one element at a time, while moving takes over a
 * heap block whole. Whether there is a block to free is told from data_ alone, so it must change
 * together with capacity_.
 */
#pragma once
// A vector whose first N elements live inside it: small lists (the keys of most records)
// cost no allocation. Only what the ordered map needs: appending, indexing, reserving,
// clearing, copying and moving.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace platform {

template <class T, std::size_t N>
class SmallVector {
 public:
  SmallVector() noexcept = default;
  SmallVector(const SmallVector& other) {
    reserve(other.size_);
    for (const T& v : other) emplace_back(v);
  }
  SmallVector(SmallVector&& other) noexcept { takeFrom(other); }
  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) {
      // The current block is kept, so assigning a list that fits in it allocates nothing.
      clear();
      reserve(other.size_);
      for (const T& v : other) emplace_back(v);
    }
    return *this;
  }
  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this != &other) {
      release();
      takeFrom(other);
    }
    return *this;
  }
  ~SmallVector() { release(); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  // Needs at least one element: with size_ at 0 the index would wrap round.
  T& back() noexcept { return data_[size_ - 1]; }

  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }
  template <class... A>
  T& emplace_back(A&&... args) {
    if (size_ == capacity_) {
      // The arguments may refer to an element: make the new one first.
      T made(std::forward<A>(args)...);
      // Doubling keeps appends cheap on average: with N = 4 the capacity goes 4, 8, 16.
      grow(capacity_ * 2);
      return *new (data_ + size_++) T(std::move(made));
    }
    return *new (data_ + size_++) T(std::forward<A>(args)...);
  }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  void clear() noexcept {
    std::destroy(data_, data_ + size_);
    size_ = 0;
  }

 private:
  T* inlineData() noexcept { return std::launder(reinterpret_cast<T*>(inline_)); }
  bool isInline() const noexcept { return data_ == reinterpret_cast<const T*>(inline_); }

  // Expects n to be at least size_. References and pointers to elements are invalid afterwards.
  void grow(std::size_t n) {
    T* fresh = std::allocator<T>().allocate(n);
    for (std::uint32_t i = 0; i < size_; ++i) {
      new (fresh + i) T(std::move(data_[i]));
      data_[i].~T();
    }
    // Must run before capacity_ changes, because the allocator needs the count the block was
    // allocated with.
    if (!isInline()) std::allocator<T>().deallocate(data_, capacity_);
    data_ = fresh;
    capacity_ = static_cast<std::uint32_t>(n);
  }
  void release() noexcept {
    clear();
    if (!isInline()) std::allocator<T>().deallocate(data_, capacity_);
    data_ = inlineData();
    capacity_ = N;
  }
  // Expects this vector to own no elements and no block, as after construction or release().
  void takeFrom(SmallVector& other) noexcept {
    // Inline elements live inside the other vector, so they are moved one by one; a heap block
    // only changes owner.
    if (other.isInline()) {
      data_ = inlineData();
      capacity_ = N;
      for (std::uint32_t i = 0; i < other.size_; ++i) {
        new (data_ + i) T(std::move(other.data_[i]));
        other.data_[i].~T();
      }
      size_ = other.size_;
    } else {
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = other.inlineData();
      other.capacity_ = N;
    }
    other.size_ = 0;
  }

  alignas(T) unsigned char inline_[N * sizeof(T)];
  T* data_ = inlineData();
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = N;
};

}  // namespace platform
