// The block store's read cache: byte ranges of the database file kept in
// memory, the way a database engine keeps its pages.
//
// Each entry mirrors the file bytes of one range (in practice the payload of
// one block, read whole with one system call). Entries never overlap. Every
// write and truncation of the file goes through Write and Truncate, so an
// entry always holds what the file holds in its range, whatever the block
// list makes of that range later (frees, splits, compaction moves).
//
// Memory is bounded by a budget: the least recently used entries go first,
// except the most recently used one, so the bytes a read just handed out stay
// valid through the next read. A range larger than an eighth of the budget is
// not cached (budget 0: nothing is).
//
// The cache knows nothing of other processes; the store clears it when the
// file's identity stamp changed under it (see kdb_store.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>

class KdbCache {
public:
    explicit KdbCache(size_t budget) : budget_(budget) {}
    KdbCache(const KdbCache&) = delete;
    KdbCache& operator=(const KdbCache&) = delete;
    KdbCache(KdbCache&&) = default;
    KdbCache& operator=(KdbCache&&) = default;

    // The bytes [offset, offset + size) when one entry holds all of them, else
    // null.
    const unsigned char* Find(int64_t offset, int64_t size);
    // A new entry for [offset, offset + size), replacing the entries it
    // overlaps, for the caller to fill; null when the range is too large to
    // cache. A fill that fails must be undone with Erase.
    unsigned char* Insert(int64_t offset, int64_t size);
    void Erase(int64_t offset);
    // The file's bytes in [offset, offset + size) are unknown (a failed
    // write): the entries they overlap go.
    void Forget(int64_t offset, int64_t size);
    // The file got these bytes at offset: every entry they overlap takes them.
    void Write(int64_t offset, const void* data, int64_t size);
    // The file ends at size: entries reaching past it go.
    void Truncate(int64_t size);
    void Clear();

    // A range of this size may be cached (Insert answers for it).
    bool Cacheable(int64_t size) const { return size > 0 && static_cast<uint64_t>(size) <= budget_ / 8; }
    // It may, and it fits beside what is cached without evicting anything.
    bool HasRoom(int64_t size) const {
        return Cacheable(size) && bytes_ + static_cast<size_t>(size) <= budget_;
    }
    size_t Budget() const { return budget_; }

private:
    struct Entry {
        int64_t size;
        std::unique_ptr<unsigned char[]> data;
        std::list<int64_t>::iterator lru;
    };
    using Map = std::map<int64_t, Entry>;

    Map::iterator Remove(Map::iterator it);
    void Touch(Map::iterator it);
    // The first entry that may overlap [offset, ...): the one starting at or
    // before offset when it exists, else the first one after.
    Map::iterator FirstFrom(int64_t offset);

    size_t budget_;
    size_t bytes_ = 0;
    Map entries_;
    std::list<int64_t> lru_;  // entry offsets, most recently used first
};
