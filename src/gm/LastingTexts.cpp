/*
 * Keeps one NUL-terminated copy of each distinct text at an address that does not change. A hash
 * table with linear probing points into large character blocks; keep searches it first and copies
 * the text in only on a miss. A null result means the caller must make its own copy. Nothing here
 * removes a text, and keep takes no lock itself, so users of the shared store hold it first.
 */
#include "gm/LastingTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace GM {

namespace {

// copyIn puts a text and its NUL into a single block, so kMaxLength must stay below this size.
constexpr std::size_t kBlockSize = 64 * 1024;

std::uint64_t load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

std::uint32_t load4(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

std::uint64_t mix(std::uint64_t hash) {
    hash *= 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 32);
}

// Short texts, read a word at a time (the last word overlapping the one before); the data
// is the game's own, not chosen to collide.
std::uint32_t hashOf(std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ left;
    if (left >= 8) {
        // Stops with 1 to 8 bytes left, which the final word covers: 13 bytes are read as 0-7 and
        // 5-12.
        for (; left > 8; p += 8, left -= 8)
            hash = mix(hash ^ load8(p));
        hash = mix(hash ^ load8(text.data() + text.size() - 8));
    } else if (left >= 4) {
        hash = mix(hash ^ (std::uint64_t{load4(p)} << 32 | load4(p + left - 4)));
    } else if (left > 0) {
        const auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
        hash = mix(hash ^ (byte(p[0]) | byte(p[left / 2]) << 8 | byte(p[left - 1]) << 16));
    }
    return static_cast<std::uint32_t>(mix(hash));
}

// The text's first kPrefix bytes, zero-filled.
void prefixOf(std::string_view text, std::uint64_t (&prefix)[2]) {
    if (text.size() >= 16) {
        prefix[0] = load8(text.data());
        prefix[1] = load8(text.data() + 8);
        return;
    }
    // Zero filling makes "ab" and "ab" plus a NUL look alike, which is why keep compares lengths
    // too.
    char bytes[16] = {};
    std::memcpy(bytes, text.data(), text.size());
    std::memcpy(prefix, bytes, 16);
}

}  // namespace

LastingTexts& LastingTexts::shared() {
    // Never deleted, so kept pointers stay valid even during static destruction.
    static LastingTexts* store = new LastingTexts(kMaxTotal);
    return *store;
}

const char* LastingTexts::keep(std::string_view text) {
    if (text.size() > kMaxLength) return nullptr;
    // The slot count must be a power of two for the mask to work; grow only doubles it.
    if (slots_.empty()) slots_.resize(1024);
    const std::uint32_t hash = hashOf(text);
    const auto length = static_cast<std::uint32_t>(text.size());
    std::uint64_t prefix[2];
    prefixOf(text, prefix);
    const std::size_t mask = slots_.size() - 1;
    // The search ends because at least half the slots are empty. It runs before the limits are
    // tested, so a full store still finds texts it holds.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.text) break;
        if (slot.hash != hash || slot.length != length || slot.prefix[0] != prefix[0] ||
            slot.prefix[1] != prefix[1])
            continue;
        if (length <= kPrefix ||
            std::memcmp(slot.text + kPrefix, text.data() + kPrefix, length - kPrefix) == 0)
            return slot.text;
    }
    // A kept text is read up to its NUL, so a text holding one is copied as usual.
    if (used_ + text.size() + 1 > maxTotal_ || count_ >= kMaxTexts ||
        text.find('\0') != std::string_view::npos)
        return nullptr;
    // With 1024 slots, the 513th text triggers growth. The mask is then taken anew, as the old one
    // no longer fits.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    Slot kept{hash, length, copyIn(text), {prefix[0], prefix[1]}};
    const std::size_t newMask = slots_.size() - 1;
    std::size_t i = hash & newMask;
    while (slots_[i].text)
        i = (i + 1) & newMask;
    slots_[i] = kept;
    ++count_;
    return kept.text;
}

const char* LastingTexts::copyIn(std::string_view text) {
    // The old block's tail is left unused; resizing a block could move texts already handed out.
    if (blocks_.empty() || blockUsed_ + text.size() + 1 > kBlockSize) {
        blocks_.emplace_back(kBlockSize);
        blockUsed_ = 0;
    }
    char* out = blocks_.back().data() + blockUsed_;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    blockUsed_ += text.size() + 1;
    used_ += text.size() + 1;
    return out;
}

void LastingTexts::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    // Stored hashes place the slots again without reading the texts, whose addresses stay the
    // same.
    for (const Slot& slot : old) {
        if (!slot.text) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].text)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace GM
