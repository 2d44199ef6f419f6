#include "platform/desktop/JsonObjectFile.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <sstream>

#include "engine/services/WholeFileRead.h"

namespace desktop {

namespace {

// The parser's report on one line, its words as they stand.
std::string oneLine(const std::string& report) {
    std::istringstream words(report);
    std::string line;
    for (std::string word; words >> word;) {
        if (word == "*") continue;
        if (!line.empty()) line += ' ';
        line += word;
    }
    return line;
}

const char* kindOf(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return "null";
        case Json::arrayValue:
            return "an array";
        case Json::stringValue:
            return "a text";
        case Json::booleanValue:
            return "true or false";
        default:
            return "a number";
    }
}

// Where a NUL byte lies, as the parser says where it stopped: the parser takes one for the
// end of the text, so whatever follows it would go unread.
std::optional<std::string> nulByteAt(std::string_view text) {
    const std::size_t at = text.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view before = text.substr(0, at);
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return "Line " + std::to_string(line) + ", Column " + std::to_string(column) +
           " A NUL byte, which no JSON text holds.";
}

}  // namespace

std::optional<Json::Value> parseJsonObject(std::string_view text, std::string& reason) {
    if (text.empty()) {
        reason = "is empty";
        return std::nullopt;
    }
    if (const std::optional<std::string> nul = nulByteAt(text)) {
        reason = "is not a JSON object: it is not JSON (" + *nul + ")";
        return std::nullopt;
    }
    // Strict: one object and nothing after it, no trailing commas, no key twice; a file
    // read leniently would be taken for what it only begins with.
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    builder["allowTrailingCommas"] = false;
    builder["rejectDupKeys"] = true;
    const int depthLimit = builder.settings_["stackLimit"].asInt();
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string report;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &report)) {
            reason = "is not a JSON object: it is not JSON (" + oneLine(report) + ")";
            return std::nullopt;
        }
    } catch (const Json::Exception&) {
        // The reader throws rather than recurse past its limit.
        reason = "is not a JSON object: it nests " + std::to_string(depthLimit) +
                 " levels deep or more, past the parser's limit";
        return std::nullopt;
    } catch (const std::exception& error) {
        reason = std::string("is not a JSON object: it could not be parsed (") + error.what() + ")";
        return std::nullopt;
    }
    if (!root.isObject()) {
        reason = std::string("is not a JSON object: it holds ") + kindOf(root);
        return std::nullopt;
    }
    return root;
}

std::optional<Json::Value> readJsonObjectFile(const std::string& path, std::string& reason,
                                              std::uintmax_t maxBytes) {
    const eng::WholeFile file = eng::readWholeFile(path, maxBytes);
    if (file.outcome != eng::WholeFile::Outcome::Read) {
        reason = eng::whyNotRead(file, maxBytes);
        return std::nullopt;
    }
    return parseJsonObject(file.text, reason);
}

}  // namespace desktop
