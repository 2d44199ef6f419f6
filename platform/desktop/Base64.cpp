#include "platform/desktop/Base64.h"

#include <array>
#include <cstdint>

namespace desktop {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    for (auto& entry : table)
        entry = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr auto kDecode = makeDecodeTable();

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16 |
                          static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                          static_cast<std::uint8_t>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::string();
    const std::size_t pad = (text.back() == '=') + (text.back() == '=' && text[text.size() - 2] == '=');
    std::string out(text.size() / 4 * 3 - pad, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* o = out.data();
    // Every quantum but the last is four alphabet characters: no padding to look for.
    const std::size_t lastQuantum = text.size() - 4;
    for (std::size_t i = 0; i < lastQuantum; i += 4) {
        const int a = kDecode[in[i]];
        const int b = kDecode[in[i + 1]];
        const int c = kDecode[in[i + 2]];
        const int d = kDecode[in[i + 3]];
        if ((a | b | c | d) < 0) return std::nullopt;  // any -1 sets the sign bit
        const std::uint32_t n = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
                                static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
        o[0] = static_cast<char>((n >> 16) & 0xFF);
        o[1] = static_cast<char>((n >> 8) & 0xFF);
        o[2] = static_cast<char>(n & 0xFF);
        o += 3;
    }
    std::uint32_t n = 0;
    int bad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int d = k < 4 - pad ? kDecode[in[lastQuantum + k]] : 0;
        bad |= d;
        n = n << 6 | static_cast<std::uint32_t>(d & 63);
    }
    if (bad < 0) return std::nullopt;
    // Canonical form only: the bits a padded quantum leaves unused must be zero.
    if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) return std::nullopt;
    *o++ = static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) *o++ = static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) *o++ = static_cast<char>(n & 0xFF);
    return out;
}

}  // namespace desktop
