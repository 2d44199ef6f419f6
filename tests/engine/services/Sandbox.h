// What the service tests share: a fresh folder per test and a capture of log lines.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace inkfist_test {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "inkfist-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path with a trailing '/'.
    std::string path() const { return path_ + "/"; }
    std::string file(const std::string& name) const { return path() + name; }

    // Writes `text` to the relative name, creating folders on the way; returns the full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path full = file(name);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full.string();
    }

    static std::string read(const std::string& fullPath) {
        std::ifstream in(fullPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string path_;
};

// Collects eng::log lines while it lives.
class LogCapture {
  public:
    LogCapture() {
        previous_ = eng::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogCapture() { eng::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view part) const {
        for (const auto& line : lines_) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

  private:
    eng::LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace inkfist_test
