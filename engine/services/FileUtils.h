// Where the game's files are and how they are read and written.
//
// Read-only resources are looked up under one resource root through an ordered list of
// search paths; files the game writes live in the writable directory. Every whole-file
// write is atomic (temporary file in the same folder, flushed, renamed over the old
// one), so a crash mid-write leaves the previous file intact.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"
#include "engine/services/WholeFileRead.h"

namespace eng {

class FileUtils {
  public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance starts with empty paths (tests).
    static void resetInstance();

    // Stored with a trailing '/'.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Relative search paths are taken under the resource root, absolute ones as they are.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // An absolute name is returned as it is. A relative name is looked for in the
    // writable directory (once one is set), then under each search path in order, then
    // under the resource root itself; empty text when it is found nowhere.
    std::string fullPathForFilename(const std::string& filename) const;

    // Ends with '/'; made absolute when set. Defaults to the current directory (which is
    // not searched) until the host sets it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Relative paths go through fullPathForFilename.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;

    // The whole file (through readWholeFile, so within kMaxWholeFileBytes, and only a regular
    // file); empty, and a log line saying why, when it cannot be read.
    std::string getStringFromFile(const std::string& path) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& path) const;

    // Writes are atomic. A relative path is taken under the writable directory.
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    // Puts all the bytes into the open file; false, with errno set, when it could not.
    using ByteSink = std::function<bool(int fd, std::string_view bytes)>;
    // The atomic write itself, of an absolute path (the file-write queue's worker uses it;
    // it waits for no queued write). A failure's cause, the system's words, goes to `cause`.
    // What the path names, a symbolic link followed, must be a regular file or nothing: a
    // FIFO, a device or a folder there is refused ("it is a FIFO, not a regular file") and
    // left as it is.
    // `putBytes` stands in for the file's own writes (tests give one that fails partway, as
    // a full disk does).
    static bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* cause = nullptr,
                                    const ByteSink& putBytes = {});
    // The temporary file the atomic write of `path` goes through before its rename.
    static std::string temporaryPathFor(const std::string& path);
    // Removes the temporary files an interrupted write left in the writable folder: only the
    // regular files "<name>.tmp" whose <name> matches one of the patterns (fnmatch, e.g.
    // "*.json"). The names removed.
    std::vector<std::string> removeStaleTemporaryFiles(const std::vector<std::string>& namePatterns) const;
    // Called once the temporary file is complete, before it is renamed over the file, with
    // the file's path: tests end the process there to show a save cut short loses nothing.
    static void setAtomicWriteHook(std::function<void(const std::string& path)> hook);
    bool removeFile(const std::string& path) const;
    // The file is removed at once; `done` receives the result on the game loop at the
    // start of the next frame, never inside this call.
    void removeFileAsync(const std::string& path, std::function<void(bool)> done) const;

    // Names of the entries of a folder (relative folders through the search paths),
    // sorted; empty when the folder does not exist.
    std::vector<std::string> listFiles(const std::string& dir) const;

    // XML property lists. A missing or malformed file gives an empty result and a log line.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path) const;
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& path) const;

  private:
    FileUtils() = default;
    friend struct std::default_delete<FileUtils>;

    std::string resolveForReading(const std::string& path) const;
    std::string resolveForWriting(const std::string& path) const;
    void settleQueuedWrites(const std::string& path) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
