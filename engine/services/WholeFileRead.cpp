#include "engine/services/WholeFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

constexpr const char* kFolder = "a folder";

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return kFolder;
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other than a file";
}

WholeFile unreadable(int error) {
    WholeFile file;
    file.error = error;
    return file;
}

WholeFile notRegular(mode_t mode) {
    WholeFile file;
    file.outcome = WholeFile::Outcome::NotARegularFile;
    file.kind = kindOf(mode);
    return file;
}

WholeFile tooBig(std::uintmax_t bytes, bool grew) {
    WholeFile file;
    file.outcome = WholeFile::Outcome::TooBig;
    file.bytesSeen = bytes;
    file.grew = grew;
    return file;
}

}  // namespace

WholeFile readWholeFile(const std::string& path, std::uintmax_t maxBytes) {
    // Looked at before it is opened: opening a device may do something of itself.
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) return unreadable(errno);
    if (!S_ISREG(about.st_mode)) return notRegular(about.st_mode);
    // Opened without waiting, and looked at again: a FIFO put in its place since would
    // otherwise hold the open until something writes to it.
    const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) return unreadable(errno);
    if (::fstat(file.fd, &about) != 0) return unreadable(errno);
    if (!S_ISREG(about.st_mode)) return notRegular(about.st_mode);
    const auto size = static_cast<std::uintmax_t>(about.st_size);
    if (size > maxBytes) return tooBig(size, false);

    // Room for the size it has and one byte more, so a read of a file that has not grown
    // ends in one call; the bound itself caps the read of one that has (or whose size, as in
    // /proc, says nothing).
    const std::uintmax_t limit = maxBytes + 1;
    WholeFile read;
    read.outcome = WholeFile::Outcome::Read;
    std::string& text = read.text;
    text.resize(static_cast<std::size_t>(size + 1));
    std::size_t have = 0;
    for (;;) {
        if (have == text.size()) {
            if (have >= limit) break;
            const std::uintmax_t grown = std::max<std::uintmax_t>(2u * have, 65536u);
            text.resize(static_cast<std::size_t>(std::min(limit, grown)));
        }
        const ssize_t got = ::read(file.fd, text.data() + have, text.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > maxBytes) return tooBig(have, true);
    text.resize(have);
    return read;
}

std::string whyNotRead(const WholeFile& file, std::uintmax_t maxBytes) {
    switch (file.outcome) {
        case WholeFile::Outcome::Read:
            return {};
        case WholeFile::Outcome::Unreadable:
            return std::string("cannot be read (") + std::strerror(file.error) + ")";
        case WholeFile::Outcome::NotARegularFile:
            if (file.kind == kFolder) return "is a folder, not a file";
            return std::string("is ") + file.kind + ", not a regular file";
        case WholeFile::Outcome::TooBig:
            return "is too big (" + std::to_string(file.bytesSeen) + (file.grew ? " or more" : "") +
                   " bytes; such a file holds at most " + sizeWords(maxBytes) + ")";
    }
    return {};
}

std::optional<std::string> notARegularFile(const std::string& path) {
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0 || S_ISREG(about.st_mode)) return std::nullopt;
    return kindOf(about.st_mode);
}

std::string sizeWords(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMegabyte = 1024u * 1024u;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace eng
