// Display texts of the battle display filled from localized formats. A format comes from a
// language table, so it is never handed to printf: only its placeholders are replaced.
#pragma once

#include <string>

namespace hudtexts {

// The format with its first occurrence of the placeholder replaced by the value.
inline std::string fillFirst(const std::string& format, const std::string& placeholder,
                             const std::string& value) {
    const std::size_t at = format.find(placeholder);
    if (at == std::string::npos) return format;
    return format.substr(0, at) + value + format.substr(at + placeholder.size());
}

inline std::string fillNumber(const std::string& format, long long number) {
    return fillFirst(format, "%d", std::to_string(number));
}

inline std::string fillTwoTexts(const std::string& format, const std::string& first,
                                const std::string& second) {
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + first + fillFirst(format.substr(at + 2), "%s", second);
}

// At most `limit` bytes, cut at a character boundary so no UTF-8 character is split.
inline std::string atMost(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

}  // namespace hudtexts
