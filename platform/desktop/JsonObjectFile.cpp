#include "platform/desktop/JsonObjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <sstream>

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

std::string systemWords(int error) {
    return std::strerror(error);
}

std::string sizeWords(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMegabyte = 1024u * 1024u;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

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
    // Strict: one object and nothing after it, no trailing commas, no key twice; a file
    // read leniently would be taken for what it only begins with.
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    builder["allowTrailingCommas"] = false;
    builder["rejectDupKeys"] = true;
    const int depthLimit = builder.settings_["stackLimit"].asInt();
    if (const std::optional<std::string> nul = nulByteAt(text)) {
        reason = "is not a JSON object: it is not JSON (" + *nul + ")";
        return std::nullopt;
    }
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
    const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        reason = "cannot be read (" + systemWords(errno) + ")";
        return std::nullopt;
    }
    struct stat about {};
    if (::fstat(file.fd, &about) != 0) {
        reason = "cannot be read (" + systemWords(errno) + ")";
        return std::nullopt;
    }
    if (S_ISDIR(about.st_mode)) {
        reason = "is a folder, not a file";
        return std::nullopt;
    }
    const auto tooBig = [&](std::uintmax_t bytes, const char* more) {
        reason = "is too big (" + std::to_string(bytes) + more + " bytes; such a file holds at most " +
                 sizeWords(maxBytes) + ")";
        return std::nullopt;
    };
    // A regular file is refused by its size alone; a pipe or device is read up to one byte
    // past the bound.
    if (S_ISREG(about.st_mode) && static_cast<std::uintmax_t>(about.st_size) > maxBytes)
        return tooBig(static_cast<std::uintmax_t>(about.st_size), "");
    std::string text;
    char buffer[65536];
    for (;;) {
        const std::uintmax_t wanted = std::min<std::uintmax_t>(sizeof buffer, maxBytes + 1 - text.size());
        const ssize_t got = ::read(file.fd, buffer, static_cast<std::size_t>(wanted));
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = "cannot be read (" + systemWords(errno) + ")";
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > maxBytes) return tooBig(text.size(), " or more");
    }
    if (text.empty()) {
        reason = "is empty";
        return std::nullopt;
    }
    return parseJsonObject(text, reason);
}

}  // namespace desktop
