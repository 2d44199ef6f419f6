// A whole file read within a bound, for the desktop side's own inputs: a regular file over
// the bound is refused by its size before any of it is read; a pipe or device, whose size
// is not known, is read to one byte past the bound and no further.
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

struct BoundedFile {
    enum class Outcome { Read, Unreadable, Folder, TooBig };
    Outcome outcome = Outcome::Unreadable;
    std::string text;              // Read: the whole file
    int error = 0;                 // Unreadable: the system's error number
    std::uintmax_t bytesSeen = 0;  // TooBig: its size, or what was read of a pipe or device
    bool sizeUnknown = false;      // TooBig: a pipe or device, which held bytesSeen or more
};

BoundedFile readBoundedFile(const std::string& path, std::uintmax_t maxBytes);

// "16 MB" for a whole number of megabytes, else "N bytes".
std::string sizeWords(std::uintmax_t bytes);

}  // namespace desktop
