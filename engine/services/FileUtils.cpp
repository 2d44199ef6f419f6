/*
 * Finds, reads, writes and removes the game's files. A relative name is read from the writable
 * directory, the search paths or the resource root, whichever has it first, but is written and
 * removed only in the writable directory. Testing, reading, writing or removing a file first
 * settles the writes queued for it in the shared FileWriteQueue. Data and property lists are read
 * through getStringFromFile(), and the instance's write methods all end in writeFileAtomically(),
 * which replaces a file as a whole.
 */
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>

#include "engine/base/Log.h"
#include "engine/services/FileWriteQueue.h"
#include "engine/services/PropertyList.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withTrailingSlash(std::string path) {
    // An empty path stays empty: a slash added to it would turn "not set" into the root folder.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// An error while looking, such as a folder that may not be searched, counts as "not there" instead
// of throwing.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// write() may take only a part, say 4096 of 10000 bytes, so the loop goes on with the remaining
// 5904. A call interrupted by a signal is repeated, and on false errno still tells the caller why.
bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::function<void(const std::string&)>& atomicWriteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

void FileUtils::setAtomicWriteHook(std::function<void(const std::string& path)> hook) {
    atomicWriteHook() = std::move(hook);
}

// The whole file is written to a temporary file in the same folder, flushed to the disk
// and renamed over the target, so a reader (or a crash) sees the old file or the new
// one, never a part of either.
std::string FileUtils::temporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

namespace {

// The rename would put a file in the place of a FIFO or a device node, and fails over a folder
// only once the whole file is written. A link to one of them is refused with it; a link to a
// regular file, or to nothing, is replaced by the file as any file is.
bool refusedTarget(const std::string& path, std::string* cause) {
    const std::optional<std::string> other = notARegularFile(path);
    if (!other) return false;
    const std::string why = "it is " + *other + ", not a regular file";
    log("FileUtils: cannot write %s: %s", path.c_str(), why.c_str());
    if (cause) *cause = why;
    return true;
}

}  // namespace

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes, std::string* cause,
                                    const ByteSink& putBytes) {
    if (refusedTarget(path, cause)) return false;
    const std::string temp = temporaryPathFor(path);
    // The temporary name is fixed, so whatever holds it is stale: a file a kill left, or a
    // link planted there, whose target opening it would overwrite. It goes, and the new file
    // is made afresh; should anything hold the name still, the write fails.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        log("FileUtils: cannot remove the stale %s: %s", temp.c_str(), std::strerror(errno));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, since log() may change errno before the cause is filled in.
        const int openErrno = errno;
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(openErrno));
        if (cause) *cause = std::strerror(openErrno);
        return false;
    }
    // The flush has to succeed before the rename; otherwise a crash could leave the target's name
    // on a file whose bytes never reached the disk. A putBytes function takes the place of the
    // plain write and reports failure by returning false.
    bool ok = (putBytes ? putBytes(fd, bytes) : writeAll(fd, bytes)) && ::fsync(fd) == 0;
    // Keeps the reason for a failed write or flush, which close() could overwrite.
    int savedErrno = errno;
    // close() stands first in the test, so the descriptor is released after a failed write too.
    ok = (::close(fd) == 0) && ok;
    // At this point the temporary file is complete and the target still untouched. The hook runs
    // ahead of the second check of the target, so a change it makes to the path is noticed.
    if (ok && atomicWriteHook()) atomicWriteHook()(path);
    // Looked at again: the flush takes long enough for the path to have changed meanwhile.
    if (ok && refusedTarget(path, cause)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        if (cause) *cause = std::strerror(savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent path, and its folder is then the current one.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

namespace {

std::optional<Value> readPropertyList(const FileUtils& files, const std::string& filename) {
    std::string path = files.fullPathForFilename(filename);
    // The lookup returns absolute names unchecked and is content with a folder, so the test for a
    // regular file is still needed.
    if (path.empty() || !files.isFileExist(path)) {
        log("FileUtils: property list %s not found", filename.c_str());
        return std::nullopt;
    }
    std::string error;
    auto root = parsePropertyList(files.getStringFromFile(path), &error);
    if (!root) log("FileUtils: property list %s is malformed: %s", path.c_str(), error.c_str());
    return root;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

// Destroys the instance with its paths; the next getInstance() makes a fresh one, and pointers
// obtained earlier are no longer valid.
void FileUtils::resetInstance() {
    instanceSlot().reset();
}

void FileUtils::setResourceRoot(const std::string& root) {
    resourceRoot_ = withTrailingSlash(root);
}

// Lookups try the paths in order, so one added at the front shadows files of the same name in the
// others.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

// With the resource root /app/ and the search path img, a.png is tried in the writable directory,
// then as /app/img/a.png, then as /app/a.png. The first that exists is returned, and an empty
// string if none does. An absolute name comes back without a check.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) return filename;
    // What the game wrote shadows what it shipped with.
    if (!writablePath_.empty()) {
        std::string candidate = writablePath_ + filename;
        if (exists(candidate)) return candidate;
    }
    for (const auto& searchPath : searchPaths_) {
        std::string dir = isAbsolute(searchPath) ? searchPath : joinPath(resourceRoot_, searchPath);
        std::string candidate = joinPath(dir, filename);
        if (exists(candidate)) return candidate;
    }
    std::string candidate = joinPath(resourceRoot_, filename);
    return exists(candidate) ? candidate : std::string();
}

// Falls back to the current directory when no path was set. fullPathForFilename() doesn't share
// this fallback: it skips the writable directory then.
std::string FileUtils::getWritablePath() const {
    if (!writablePath_.empty()) return writablePath_;
    std::error_code ec;
    return withTrailingSlash(fs::current_path(ec).string());
}

void FileUtils::setWritablePath(const std::string& path) {
    std::error_code ec;
    // Kept absolute: a relative one would be taken for a resource name by the lookups.
    writablePath_ = path.empty() ? std::string() : withTrailingSlash(fs::absolute(path, ec).string());
    // If no absolute form can be worked out, the path is kept as it was given.
    if (ec) writablePath_ = withTrailingSlash(path);
    if (writablePath_.empty()) return;
    fs::create_directories(writablePath_, ec);
    // Only logged: the path stays set, and later writes into it report their own failures.
    if (ec)
        log("FileUtils: cannot create the writable directory %s: %s", writablePath_.c_str(),
            ec.message().c_str());
}

std::string FileUtils::resolveForReading(const std::string& path) const {
    return isAbsolute(path) ? path : fullPathForFilename(path);
}

std::string FileUtils::resolveForWriting(const std::string& path) const {
    return isAbsolute(path) ? path : getWritablePath() + path;
}

// A file with writes still queued is read, removed or replaced only once they are done.
void FileUtils::settleQueuedWrites(const std::string& path) const {
    FileWriteQueue& queue = FileWriteQueue::shared();
    // Resolved as for writing, because a queued file may not exist yet: a lookup for reading could
    // miss it or find a shipped file of the same name.
    if (!path.empty() && !queue.idle()) queue.settle(resolveForWriting(path));
}

bool FileUtils::isFileExist(const std::string& path) const {
    // Comes before the path is resolved, since resolving a relative name tests for existence and
    // would miss a file whose first write is still queued.
    settleQueuedWrites(path);
    std::string full = resolveForReading(path);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::string full = resolveForReading(path);
    std::error_code ec;
    return !full.empty() && fs::is_directory(full, ec);
}

// Returns an empty string for a failure as well as for an empty file; only the log line tells them
// apart.
std::string FileUtils::getStringFromFile(const std::string& path) const {
    settleQueuedWrites(path);
    std::string full = resolveForReading(path);
    if (full.empty()) {
        log("FileUtils: cannot read %s: it is not found", path.c_str());
        return {};
    }
    WholeFile file = readWholeFile(full);
    if (file.outcome != WholeFile::Outcome::Read) {
        log("FileUtils: cannot read %s: it %s", path.c_str(), whyNotRead(file).c_str());
        return {};
    }
    return std::move(file.text);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
    std::string text = getStringFromFile(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    if (path.empty()) return false;
    settleQueuedWrites(path);
    return writeFileAtomically(resolveForWriting(path), text);
}

bool FileUtils::removeFile(const std::string& path) const {
    if (path.empty()) return false;
    settleQueuedWrites(path);
    std::error_code ec;
    // A file that isn't there gives false without an error, so nothing is logged for it. A
    // relative name never reaches a shipped resource, as it is resolved for writing.
    bool removed = fs::remove(resolveForWriting(path), ec);
    if (ec) log("FileUtils: cannot remove %s: %s", path.c_str(), ec.message().c_str());
    return removed && !ec;
}

// Looks at the top level of the writable directory only and returns the removed names, sorted.
// Call it while no write is under way there: a running write uses the same kind of name, and its
// rename would fail if its temporary file were removed.
std::vector<std::string> FileUtils::removeStaleTemporaryFiles(const std::vector<std::string>& namePatterns) const {
    std::vector<std::string> removed;
    const std::string folder = getWritablePath();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return removed;
    // Derived from temporaryPathFor(), so the two can't drift apart; an empty path yields just
    // ".tmp".
    const std::string suffix = temporaryPathFor("");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // The patterns are matched against the target's name: save.dat.tmp is tested as save.dat.
        // A file called only .tmp has no target and was passed over above.
        const std::string target = name.substr(0, name.size() - suffix.size());
        const bool ours = std::any_of(namePatterns.begin(), namePatterns.end(), [&](const std::string& pattern) {
            // With FNM_PERIOD a leading dot has to be spelled out in the pattern, so "*" doesn't
            // match .hidden.
            return ::fnmatch(pattern.c_str(), target.c_str(), FNM_PERIOD) == 0;
        });
        std::error_code kind;
        // is_regular_file() follows links, so links need their own test; they are left in place.
        if (!ours || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) {
            log("FileUtils: removed %s, left by a write that was cut short", name.c_str());
            removed.push_back(name);
        } else if (gone) {
            log("FileUtils: cannot remove %s: %s", name.c_str(), gone.message().c_str());
        }
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    std::vector<std::string> names;
    std::string full = resolveForReading(dir);
    std::error_code ec;
    if (full.empty() || !fs::is_directory(full, ec)) return names;
    // The names include subfolders, without their contents. An error on the way ends the loop and
    // keeps the names gathered so far.
    for (fs::directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // A directory iterator promises no order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// A missing file, a malformed one and one with another type at its root all give an empty map,
// each with its own log line.
ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    auto root = readPropertyList(*this, filename);
    if (!root) return {};
    if (root->getType() != Value::Type::Map) {
        log("FileUtils: property list %s does not hold a dictionary", filename.c_str());
        return {};
    }
    return std::move(root->asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    auto root = readPropertyList(*this, filename);
    if (!root) return {};
    if (root->getType() != Value::Type::Vector) {
        log("FileUtils: property list %s does not hold an array", filename.c_str());
        return {};
    }
    return std::move(root->asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    return writeStringToFile(writePropertyList(Value(map)), path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& path) const {
    return writeStringToFile(writePropertyList(Value(vector)), path);
}

}  // namespace eng
