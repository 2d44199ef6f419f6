// Shared by the render, nodes and ui suites: the engine harness plus fresh display
// caches per test, and helpers that write small resource files into the sandbox.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/LayoutLoader.h"

namespace eng::testing {

inline void resetDisplayCaches() {
    TextureCache::resetInstance();
    SpriteFrameCache::resetInstance();
    GLProgramStateCache::resetInstance();
    GLProgramCache::resetInstance();
    BMFontConfiguration::purgeCache();
    ui::LayoutLoader::purgeCache();
}

class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        // Before the harness counts the live objects, so earlier tests' caches do not count.
        resetDisplayCaches();
        EngineTest::SetUp();
        previousSink_ = setLogSink([this](std::string_view line) { logLines_.emplace_back(line); });
    }
    void TearDown() override {
        setLogSink(previousSink_);
        resetDisplayCaches();
        EngineTest::TearDown();
    }

    void writeFile(const std::string& name, std::string_view bytes) {
        std::filesystem::path path = sandbox() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The first bytes of a PNG file: signature and header chunk with the size.
    void writePng(const std::string& name, std::uint32_t width, std::uint32_t height) {
        std::string bytes = "\x89PNG\r\n\x1a\n";
        bytes += std::string("\0\0\0\x0dIHDR", 8);
        for (std::uint32_t v : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += static_cast<char>((v >> shift) & 0xff);
        }
        bytes += std::string("\x08\x06\0\0\0", 5);
        writeFile(name, bytes);
    }
    bool logged(std::string_view fragment) const {
        for (const auto& line : logLines_) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    // Drops the caches (they keep textures on purpose), then checks for leaks.
    void expectNothingLeaked() {
        resetDisplayCaches();
        expectNoLeakedRefs();
    }

    std::vector<std::string> logLines_;

  private:
    LogSink previousSink_;
};

}  // namespace eng::testing
