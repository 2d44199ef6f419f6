#include "platform/desktop/Base64.h"

#include <openssl/evp.h>

#include <climits>

namespace desktop {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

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

std::optional<std::string> base64Decode(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::string();
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const std::size_t pad = (text.back() == '=') + (text.back() == '=' && text[text.size() - 2] == '=');
    // OpenSSL reads '=' anywhere as zero bits and drops trailing junk; only the final
    // padding is canonical.
    if (text.substr(0, text.size() - pad).find('=') != std::string_view::npos) return std::nullopt;
    const std::size_t full = text.size() / 4 * 3;
    std::string out(full + 1, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0 || static_cast<std::size_t>(decoded) != full) return std::nullopt;
    // Canonical form only: the bits a padded quantum leaves unused must be zero, and they
    // land in the bytes the padding stands for.
    for (std::size_t i = full - pad; i < full; ++i)
        if (out[i] != '\0') return std::nullopt;
    out.resize(full - pad);
    return out;
}

}  // namespace desktop
