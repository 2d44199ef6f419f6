#include "FuzzEnvironment.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "gm/AES.h"
#include "gm/GameManager.h"
#include "platform/desktop/AESUtils.h"
#include "platform/desktop/StandIns.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Every configuration document the game loads, by type.
constexpr int kConfigTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};

}  // namespace

Environment& Environment::get() {
    static Environment environment;
    return environment;
}

Environment::Environment() {
    std::string pattern = (fs::temp_directory_path() / "inkfist-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    root_ = pattern;
    writablePath_ = root_ + "/writable/";
    fs::create_directories(writablePath_);

    eng::setLogSink([](std::string_view) {});
    eng::setWallClock([] { return std::int64_t{1772445600}; });
    eng::setMillisecondClock([] { return std::int64_t{0}; });
    eng::seedRandom(12345);

    eng::FileUtils::resetInstance();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(std::string(INKFIST_RES_DIR) + "/");
    files->setWritablePath(writablePath_);
    eng::Director::getInstance();
    desktop::installStandIns(desktop::DesktopSettings{});
}

Environment::~Environment() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string Environment::writeWritable(const std::string& name, std::string_view bytes) const {
    const fs::path path = writablePath_ + name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

void Environment::removeWritable(const std::string& name) const {
    std::error_code ignored;
    fs::remove(writablePath_ + name, ignored);
}

std::string Environment::encipher(std::string_view plainText) const {
    return desktop::AESUtils::encrypt(GM::AES::getKeyString(), std::string(plainText));
}

void Environment::loadSampleConfiguration() {
    if (configurationLoaded_) return;
    for (int type : kConfigTypes)
        GM::GameManager::sharedManager()->loadConstData(type);
    configurationLoaded_ = true;
}

}  // namespace fuzz
