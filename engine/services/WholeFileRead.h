// The one whole-file read of the game, its host and its tools, within one bound.
//
// A file is read to at most a byte past the bound, whatever its size said when it was opened,
// so a file that grows meanwhile (or one whose size the system does not know) is never read
// whole. Only a regular file is read: a FIFO would hold the reader until something writes to it,
// a device may never end, and a folder holds no text; each is refused before a byte is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// The most any whole-file read takes, far above any real file of the game (a data file, a
// layout, a skeleton, a picture): a bigger file counts as unreadable.
inline constexpr std::uintmax_t kMaxWholeFileBytes = 16u * 1024u * 1024u;

struct WholeFile {
    enum class Outcome { Read, Unreadable, NotARegularFile, TooBig };
    Outcome outcome = Outcome::Unreadable;
    std::string text;              // Read: the whole file
    int error = 0;                 // Unreadable: the system's error number
    const char* kind = "";         // NotARegularFile: "a folder", "a FIFO", "a device" or "a socket"
    std::uintmax_t bytesSeen = 0;  // TooBig: its size, or as much as the read took of one that grew
    bool grew = false;             // TooBig: bytesSeen is what the read took, the file holds more
};

// The file at `path`, symbolic links followed, read whole when it is a regular file of at most
// `maxBytes`.
WholeFile readWholeFile(const std::string& path, std::uintmax_t maxBytes = kMaxWholeFileBytes);

// Why the file was not read, in words that follow its name: "cannot be read (Permission
// denied)", "is a folder, not a file", "is a FIFO, not a regular file", "is too big (17825792
// bytes; such a file holds at most 16 MB)". Empty for a file that was read.
std::string whyNotRead(const WholeFile& file, std::uintmax_t maxBytes = kMaxWholeFileBytes);

// What the path names, symbolic links followed, when that is something other than a regular
// file ("a folder", "a FIFO", "a device", "a socket"); nothing for a regular file, or for a
// path that names nothing.
std::optional<std::string> notARegularFile(const std::string& path);

// "16 MB" for a whole number of megabytes, else "N bytes".
std::string sizeWords(std::uintmax_t bytes);

}  // namespace eng
