/*
 * Reads a whole file into memory up to a byte limit and tells apart text read, a folder, a file
 * over the limit and a system error. The size is checked before reading where the system knows it,
 * and again while reading.
 */
#include "platform/desktop/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace desktop {

namespace {

// Closes the descriptor on each way out. The returns below read errno before this destructor runs,
// so close can't change the error they report.
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

BoundedFile unreadable(int error) {
    BoundedFile file;
    file.error = error;
    return file;
}

BoundedFile tooBig(std::uintmax_t bytes, bool sizeUnknown) {
    BoundedFile file;
    file.outcome = BoundedFile::Outcome::TooBig;
    file.bytesSeen = bytes;
    file.sizeUnknown = sizeUnknown;
    return file;
}

}  // namespace

// Whole megabytes only are shortened: 2097152 gives "2 MB", 1048577 gives "1048577 bytes".
std::string sizeWords(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMegabyte = 1024u * 1024u;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

BoundedFile readBoundedFile(const std::string& path, std::uintmax_t maxBytes) {
    const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return unreadable(errno);
    struct stat about {};
    if (::fstat(file.fd, &about) != 0) return unreadable(errno);
    if (S_ISDIR(about.st_mode)) {
        BoundedFile folder;
        folder.outcome = BoundedFile::Outcome::Folder;
        return folder;
    }
    // Only a regular file's st_size tells its length; other kinds are left to the loop's check.
    if (S_ISREG(about.st_mode) && static_cast<std::uintmax_t>(about.st_size) > maxBytes)
        return tooBig(static_cast<std::uintmax_t>(about.st_size), false);
    BoundedFile read;
    read.outcome = BoundedFile::Outcome::Read;
    char buffer[65536];
    for (;;) {
        // Asks for at most one byte past the limit, enough to prove the excess. With a limit of
        // 10, the first read wants 11: a 10-byte file then ends normally, while an 11th byte gives
        // TooBig.
        const std::uintmax_t wanted = std::min<std::uintmax_t>(sizeof buffer, maxBytes + 1 - read.text.size());
        const ssize_t got = ::read(file.fd, buffer, static_cast<std::size_t>(wanted));
        if (got < 0) {
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        if (got == 0) break;
        read.text.append(buffer, static_cast<std::size_t>(got));
        if (read.text.size() > maxBytes) return tooBig(read.text.size(), true);
    }
    return read;
}

}  // namespace desktop
