#include "platform/desktop/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <climits>
#include <cstdint>

namespace desktop {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Each character's six bits; kInvalid for a character outside the alphabet ('=' among them).
constexpr std::uint32_t kInvalid = 0x80;
constexpr std::array<std::uint8_t, 256> kDecode = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}();

}  // namespace

std::string base64Encode(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    // OpenSSL counts in int; the texts we cipher are far smaller.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) return std::string();
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');  // + the terminator OpenSSL writes
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// Decoded here rather than by OpenSSL's EVP_DecodeBlock: reading a data file is mostly this
// and the JSON parse, and a table of the alphabet does it in a third of the time.
std::optional<std::string> base64Decode(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::string();
    // Canonical form only: '=' only as the final padding, and the bits a padded quantum
    // leaves unused are zero.
    const std::size_t pad = (text.back() == '=') + (text.back() == '=' && text[text.size() - 2] == '=');
    const std::size_t quads = text.size() / 4;
    std::string out(quads * 3, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    for (std::size_t q = 0; q + 1 < quads; ++q, in += 4, to += 3) {
        const std::uint32_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        if ((a | b | c | d) & kInvalid) return std::nullopt;
        const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
        to[0] = static_cast<unsigned char>(bits >> 16);
        to[1] = static_cast<unsigned char>(bits >> 8);
        to[2] = static_cast<unsigned char>(bits);
    }
    // The last quantum: 4 - pad characters of the alphabet, then the padding.
    const std::uint32_t a = kDecode[in[0]], b = kDecode[in[1]];
    const std::uint32_t c = pad < 2 ? kDecode[in[2]] : 0;
    const std::uint32_t d = pad < 1 ? kDecode[in[3]] : 0;
    if ((a | b | c | d) & kInvalid) return std::nullopt;
    if ((pad == 1 && (c & 0x3) != 0) || (pad == 2 && (b & 0xF) != 0)) return std::nullopt;
    const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
    to[0] = static_cast<unsigned char>(bits >> 16);
    to[1] = static_cast<unsigned char>(bits >> 8);
    to[2] = static_cast<unsigned char>(bits);
    out.resize(out.size() - pad);
    return out;
}

}  // namespace desktop
