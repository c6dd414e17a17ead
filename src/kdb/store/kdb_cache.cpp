/*
 * Entries live in a map by start offset with a recency list beside it; every insert, removal and
 * hit updates both, and bytes_ holds the sum of entry sizes that eviction checks against the
 * budget.
 */
#include "kdb/store/kdb_cache.h"

#include <algorithm>
#include <cstring>

// Example: with entries at 0 (size 100) and 200, offset 50 gives the entry at 0 because 0 + 100 >
// 50, while offset 150 gives the one at 200.
KdbCache::Map::iterator KdbCache::FirstFrom(int64_t offset) {
    auto it = entries_.upper_bound(offset);
    if (it != entries_.begin()) {
        auto before = std::prev(it);
        if (before->first + before->second.size > offset)
            return before;
    }
    return it;
}

// Keeps bytes_ and the recency list in step with the map; returns the next entry so callers can
// erase while iterating.
KdbCache::Map::iterator KdbCache::Remove(Map::iterator it) {
    bytes_ -= static_cast<size_t>(it->second.size);
    lru_.erase(it->second.lru);
    return entries_.erase(it);
}

// splice moves the list node itself, so the iterator stored in the entry stays valid.
void KdbCache::Touch(Map::iterator it) {
    if (it->second.lru != lru_.begin())
        lru_.splice(lru_.begin(), lru_, it->second.lru);
}

const unsigned char* KdbCache::Find(int64_t offset, int64_t size) {
    if (entries_.empty())
        return nullptr;
    auto it = entries_.upper_bound(offset);
    if (it == entries_.begin())
        return nullptr;
    --it;
    // Example: an entry at 0 of size 100 answers Find(90, 10) but not Find(90, 20), which would
    // run past it.
    if (it->first + it->second.size < offset + size)
        return nullptr;
    Touch(it);
    return it->second.data.get() + (offset - it->first);
}

unsigned char* KdbCache::Insert(int64_t offset, int64_t size) {
    if (!Cacheable(size))
        return nullptr;
    // Removing the overlapped entries first keeps entries disjoint and takes their bytes out of
    // bytes_ before the budget check.
    Forget(offset, size);
    // The most recently used entry stays: its bytes may be in use.
    while (bytes_ + static_cast<size_t>(size) > budget_ && lru_.size() > 1)
        Remove(entries_.find(lru_.back()));
    lru_.push_front(offset);
    Entry entry{size, std::unique_ptr<unsigned char[]>(new unsigned char[static_cast<size_t>(size)]),
                lru_.begin()};
    unsigned char* data = entry.data.get();
    entries_.emplace(offset, std::move(entry));
    bytes_ += static_cast<size_t>(size);
    return data;
}

void KdbCache::Erase(int64_t offset) {
    auto it = entries_.find(offset);
    if (it != entries_.end())
        Remove(it);
}

void KdbCache::Forget(int64_t offset, int64_t size) {
    for (auto it = FirstFrom(offset); it != entries_.end() && it->first < offset + size;)
        it = Remove(it);
}

void KdbCache::Write(int64_t offset, const void* data, int64_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Only the overlapping part of each entry is copied; bytes outside every entry are not cached.
    for (auto it = FirstFrom(offset); it != entries_.end() && it->first < offset + size; ++it) {
        const int64_t from = std::max(offset, it->first);
        const int64_t to = std::min(offset + size, it->first + it->second.size);
        std::memcpy(it->second.data.get() + (from - it->first), bytes + (from - offset),
                    static_cast<size_t>(to - from));
    }
}

// FirstFrom includes an entry that straddles the new end, so it goes too.
void KdbCache::Truncate(int64_t size) {
    for (auto it = FirstFrom(size); it != entries_.end();)
        it = Remove(it);
}

void KdbCache::Clear() {
    entries_.clear();
    lru_.clear();
    bytes_ = 0;
}
