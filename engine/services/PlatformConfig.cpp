/*
 * Keeps one process-wide table of text settings behind a mutex that the read, the write and the
 * clear each hold throughout, so threads may mix these calls freely.
 */
#include "engine/services/PlatformConfig.h"

#include <map>
#include <mutex>

namespace eng {

namespace {
std::mutex gConfigMutex;
std::map<std::string, std::string>& settings() {
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

std::string platformSetting(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    auto it = settings().find(key);
    // A key stored with an empty value returns that, not the fallback.
    return it == settings().end() ? fallback : it->second;
}

void setPlatformSetting(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    settings()[key] = value;
}

void clearPlatformSettings() {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    settings().clear();
}

}  // namespace eng
