// The key-value settings store, kept in one property-list file in the writable
// directory.
//
// Setters change memory only; flush() writes the whole store atomically. A settings
// file that cannot be parsed is set aside under another name and the store starts from
// the defaults, so a damaged file is never overwritten.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Value.h"

namespace eng {

class UserDefault {
  public:
    static constexpr const char* kFileName = "UserDefault.xml";

    // Loads the file of the writable directory current at the first call.
    static UserDefault* getInstance();
    // Drops the instance without flushing; the next getInstance reads the file again.
    static void resetInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the store; false when the file could not be written.
    bool flush();

    const std::string& getFilePath() const { return filePath_; }

  private:
    explicit UserDefault(std::string filePath);
    friend struct std::default_delete<UserDefault>;

    void load();
    const Value* find(const std::string& key) const;

    std::string filePath_;
    ValueMap values_;
    // Set when a damaged file could not be set aside: flushing would overwrite it.
    bool readOnly_ = false;
};

}  // namespace eng
