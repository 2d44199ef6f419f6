// Texts kept for the life of the process, each once. JsonCpp keeps a text it is handed as
// a static string without copying it, in the value and in every copy of the value; the data
// files' member names and short texts repeat all over the configuration and the save, so
// keeping them here spares the reader an allocation for each, and every copy of a record
// (an item or a skill book taking its configuration entry) one for each of its texts.
//
// The store only grows, so it takes only short texts and stops taking them at a fixed
// total; a text it does not take is copied as usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace GM {

class LastingTexts {
  public:
    // The longest text kept, the most text kept in all and the most texts (the table of
    // them then takes 4 MB; the sample game's data and a large save keep about 2,000 texts,
    // 30 KB).
    static constexpr std::size_t kMaxLength = 64;
    static constexpr std::size_t kMaxTotal = std::size_t{1} << 20;
    static constexpr std::size_t kMaxTexts = std::size_t{1} << 16;

    // The one process-wide store (never destroyed: values built from it may outlive any
    // static destructor's order).
    static LastingTexts& shared();

    // A store of its own, taking at most maxTotal bytes of text (the shared one: kMaxTotal).
    explicit LastingTexts(std::size_t maxTotal) : maxTotal_(maxTotal) {}
    LastingTexts(const LastingTexts&) = delete;
    LastingTexts& operator=(const LastingTexts&) = delete;

    // Held around a batch of keep() calls (a whole document), so that one lock serves it.
    [[nodiscard]] std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(mutex_); }

    // The kept, NUL-terminated copy of text, or nullptr when the store does not take it
    // (too long, holding a NUL, or the store is full). The caller holds the store.
    const char* keep(std::string_view text);

    // Bytes of text kept so far, and how many texts.
    std::size_t keptBytes() const { return used_; }
    std::size_t keptTexts() const { return count_; }

  private:
    // A text's first bytes sit in its slot, so a short text is found without reading the
    // store's blocks.
    static constexpr std::size_t kPrefix = 16;  // two words
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t length = 0;
        const char* text = nullptr;
        std::uint64_t prefix[kPrefix / 8] = {};
    };
    const char* copyIn(std::string_view text);
    void grow();

    std::size_t maxTotal_;
    std::mutex mutex_;
    std::vector<Slot> slots_;  // open addressing; the size is a power of two
    std::size_t count_ = 0;
    std::vector<std::vector<char>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t used_ = 0;
};

}  // namespace GM
