/*
 * Keeps the settings in a map that is filled from one file when the instance is first requested
 * and written back whole by flush. Loading ends with stored values, with an empty map, or with an
 * empty map and flushing switched off. Getters look up and convert the stored Value, and setters
 * replace it. Nothing here locks, so use from several threads must be coordinated by the callers.
 */
#include "engine/services/UserDefault.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "engine/services/PropertyList.h"
#include "engine/services/WholeFileRead.h"

namespace eng {

namespace {

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// A free name beside the damaged file, so that nothing already set aside is replaced.
std::string asideName(const std::string& path) {
    std::string base = path + ".unreadable-" + std::to_string(wallClockSeconds());
    // The first try ends in ".unreadable-" and the time in seconds; a second damaged file within
    // the same second gets "-2" after that, then "-3". If the existence check itself fails it
    // reports false, which ends the loop.
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // Plain new, because make_unique cannot reach the private constructor.
        slot.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName));
        slot->load();
    }
    return slot.get();
}

void UserDefault::resetInstance() {
    // Pointers obtained from getInstance earlier dangle after this.
    instanceSlot().reset();
}

UserDefault::UserDefault(std::string filePath) : filePath_(std::move(filePath)) {}

void UserDefault::load() {
    auto* files = FileUtils::getInstance();
    // No file is the normal first run: the map stays empty and callers get their own defaults.
    if (!files->isFileExist(filePath_)) return;
    // One too big to read counts as one that does not parse: both are set aside.
    WholeFile file = readWholeFile(filePath_);
    std::string error;
    if (file.outcome == WholeFile::Outcome::Read) {
        auto root = parsePropertyList(file.text, &error);
        if (root && root->getType() == Value::Type::Map) {
            values_ = std::move(root->asValueMap());
            return;
        }
        // Text that parsed but has, say, an array at its root leaves the message empty, so the
        // reason is supplied here.
        if (error.empty()) error = "not a dictionary";
    } else {
        error = "it " + whyNotRead(file);
    }
    std::string aside = asideName(filePath_);
    std::error_code ec;
    std::filesystem::rename(filePath_, aside, ec);
    if (ec) {
        // Better to lose this run's settings than to write over the only copy of the old ones.
        log("UserDefault: %s is unreadable (%s) and cannot be set aside (%s); settings will not be saved",
            filePath_.c_str(), error.c_str(), ec.message().c_str());
        readOnly_ = true;
        return;
    }
    log("UserDefault: %s is unreadable (%s); set aside as %s, starting from defaults", filePath_.c_str(),
        error.c_str(), aside.c_str());
}

const Value* UserDefault::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// The default stands in only for a missing key. A value stored as another type is converted by
// Value instead, and the other getters follow the same rule.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* v = find(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* v = find(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

// Like the other setters, replaces the old value together with its type.
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    values_[key] = Value(value);
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    values_[key] = Value(value);
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    values_[key] = Value(value);
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    values_[key] = Value(value);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = Value(value);
}

// On the queued path the text is built when the lambda is created and owned by it, so setters
// called afterwards cannot change a write already submitted. Paths that do not begin with a slash
// bypass the queue.
bool UserDefault::flush() {
    if (readOnly_) return false;
    if (filePath_.empty() || filePath_.front() != '/')
        return FileUtils::getInstance()->writeValueMapToFile(values_, filePath_);
    // Through the file-write queue, as the game's saves: in the running game an atomic write
    // (with its fsync) takes milliseconds that a frame does not have.
    return FileWriteQueue::shared().submit(
        filePath_, [text = writePropertyList(Value(values_))]() -> std::optional<std::string> { return text; });
}

}  // namespace eng
