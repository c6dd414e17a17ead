// Records of one small type recycled through a free list.
//
// For records made and dropped by the million (a parser's name parts and
// expression items): a record given back is linked into the free list in its
// own storage and handed out again by the next Take, so the steady state
// asks the heap for nothing. The storage comes in blocks that live as long
// as the recycler; no record is ever returned to the heap one by one. Under
// AddressSanitizer a record in the free list is poisoned, so a use after Give
// is reported as on the heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "util/memory/sysmem.h"

template <typename T, std::size_t kBlockRecords = 1024>
class Recycler {
 public:
  Recycler() = default;
  Recycler(const Recycler&) = delete;
  Recycler& operator=(const Recycler&) = delete;

  // A value-initialised record (an aggregate's members zero).
  T* Take() {
    static_assert(std::is_trivially_destructible_v<T>, "records are given back without a destructor");
    return ::new (static_cast<void*>(Allocate())) T{};
  }

  // The record is the recycler's again; null is ignored.
  void Give(T* record) {
    if (record) Deallocate(record);
  }

  // Raw storage for one record, and its return (the caller constructs and
  // destroys the record).
  T* Allocate() {
    if (!free_) Refill();
    Slot* slot = free_;
    sysmemUnpoison(slot, sizeof(Slot));
    free_ = slot->next;
    return reinterpret_cast<T*>(slot->bytes);
  }
  void Deallocate(T* record) {
    Slot* slot = ::new (static_cast<void*>(record)) Slot;
    slot->next = free_;
    free_ = slot;
    sysmemPoison(slot, sizeof(Slot));
  }

 private:
  union Slot {
    Slot* next;
    alignas(T) unsigned char bytes[sizeof(T)];
  };

  void Refill() {
    blocks_.push_back(std::make_unique<Slot[]>(kBlockRecords));
    Slot* block = blocks_.back().get();
    for (std::size_t i = kBlockRecords; i-- > 0;) {
      block[i].next = free_;
      free_ = &block[i];
      sysmemPoison(&block[i], sizeof(Slot));
    }
  }

  std::vector<std::unique_ptr<Slot[]>> blocks_;
  Slot* free_ = nullptr;
};

// A standard allocator over one Recycler per record type, for node-based
// containers that make and drop nodes by the hundred thousand: single
// records come from the recycler, arrays from the heap. Every instance is
// equal to every other, so nodes move freely between containers.
template <typename T>
class RecyclingAllocator {
 public:
  using value_type = T;
  RecyclingAllocator() = default;
  template <typename U>
  RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return n == 1 ? store().Allocate() : std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) {
    if (n == 1)
      store().Deallocate(p);
    else
      std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) { return true; }

 private:
  static Recycler<T>& store() {
    static auto* const kept = new Recycler<T>;  // lives for the process
    return *kept;
  }
};
