// The placeholder pictures, sprite sheets, particle files and fonts of the runtime
// resource folder: each listed picture is a PNG of its listed size, and the sheets,
// emitters and fonts the game loads resolve to pictures that are there.
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/FileUtils.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

class PlaceholderFilesTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
        eng::SpriteFrameCache::resetInstance();
    }
    void TearDown() override {
        eng::SpriteFrameCache::resetInstance();
        GameTest::TearDown();
    }

    static Json::Value sourceConfig(const std::string& name) {
        std::ifstream in(fs::path(INKFIST_SOURCE_DIR) / "res/config" / name);
        std::stringstream text;
        text << in.rdbuf();
        return parseJson(text.str());
    }
};

TEST_F(PlaceholderFilesTest, EveryListedPictureIsAPngOfItsListedSize) {
    std::ifstream list(fs::path(INKFIST_SOURCE_DIR) / "res/pictures.list");
    ASSERT_TRUE(list);
    std::string line;
    int pictures = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, size;
        fields >> name >> size;
        SCOPED_TRACE(name);
        // A source file of the same name would be copied over the placeholder, or under it.
        EXPECT_FALSE(fs::exists(fs::path(INKFIST_SOURCE_DIR) / "res" / name));
        const auto cross = size.find('x');
        ASSERT_NE(cross, std::string::npos);
        const auto bytes = eng::FileUtils::getInstance()->getDataFromFile(name);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(bytes[1], 'P');
        const auto read = eng::readImageSize(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->width, std::stoi(size.substr(0, cross)));
        EXPECT_EQ(read->height, std::stoi(size.substr(cross + 1)));
        ++pictures;
    }
    EXPECT_GT(pictures, 100);
}

// The profile and shop read skin parts as frames "<skin id>_<part>.png" of one sheet.
TEST_F(PlaceholderFilesTest, TheSkinSheetHasAFrameForEveryPartOfEverySkin) {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("skin/skinPackage.plist"));
    const Json::Value skins = sourceConfig("skinConfig.json");
    ASSERT_TRUE(skins.isObject());
    for (const std::string& id : skins.getMemberNames()) {
        for (const char* part : {"body", "leg", "arm"}) {
            eng::SpriteFrame* frame = frames->getSpriteFrameByName(id + "_" + part + ".png");
            ASSERT_NE(frame, nullptr) << id << " " << part;
            EXPECT_GT(frame->getRect().size.width, 0);
        }
    }
}

// The practice list shows each skill of the book in use as frame "<skill id>.png" of the
// book's own sheet.
TEST_F(PlaceholderFilesTest, EachWholeBookHasAPracticeSheetWithItsSkills) {
    const Json::Value books = sourceConfig("skillBookConfig.json");
    int sheets = 0;
    for (const std::string& id : books.getMemberNames()) {
        if (id.rfind("whole_book_", 0) != 0) continue;
        SCOPED_TRACE(id);
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("train/" + id + ".plist"));
        for (const Json::Value& skill : books[id]["skillIdArray"])
            EXPECT_NE(frames->getSpriteFrameByName(skill.asString() + ".png"), nullptr) << skill.asString();
        ++sheets;
    }
    EXPECT_GT(sheets, 2);
}

TEST_F(PlaceholderFilesTest, ParticleFilesAndFontsFindTheirPictures) {
    for (const char* file : {"particle/spark.plist", "regEffect2.plist", "desert/smoke.plist",
                             "desert/fire.plist", "items/frag.plist", "ver20ui/kungfu/levelup.plist"}) {
        SCOPED_TRACE(file);
        eng::AutoreleasePool pool;
        eng::ParticleSystem* emitter = eng::ParticleSystemQuad::create(file);
        ASSERT_NE(emitter, nullptr);
        EXPECT_NE(emitter->getTexture(), nullptr);
        EXPECT_GT(emitter->getTotalParticles(), 0);
    }
    for (const char* file : {"font/zhSong.fnt", "font/digitFont.fnt", "font/hpfont.fnt",
                             "ui/font/gameFontHand_0.fnt", "ver20ui/task/en.fnt"}) {
        SCOPED_TRACE(file);
        const auto font = eng::BMFontConfiguration::load(file);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->getPages().size(), 1u);
        const std::string folder = fs::path(file).parent_path().string() + "/";
        EXPECT_FALSE(
            eng::FileUtils::getInstance()->fullPathForFilename(folder + font->getPages()[0]).empty());
        EXPECT_NE(font->getGlyph(U'0'), nullptr);
    }
}

// The level-up view names the feature a level brings through the language table.
TEST_F(PlaceholderFilesTest, EveryLevelUpFeatureHasATextInBothLanguageTables) {
    const auto features = parseJson(readFile(std::string(INKFIST_RES_DIR) + "/res/levelup/config.json"));
    ASSERT_TRUE(features.isObject());
    EXPECT_FALSE(features.empty());
    for (const char* table : {"cnString.json", "enString.json"}) {
        SCOPED_TRACE(table);
        const Json::Value strings = parseJson(readFile(std::string(INKFIST_RES_DIR) + "/" + table));
        for (const std::string& level : features.getMemberNames()) {
            EXPECT_GT(std::stoi(level), 0) << level;
            EXPECT_TRUE(strings[features[level].asString()].isString()) << level;
        }
    }
}

// A breaking prop flies apart into the pictures of its kind's fragment folder, counted
// from the folder; the game finds them through its "res" search path.
TEST_F(PlaceholderFilesTest, BreakableKindsHaveTheirFragmentFolders) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->addSearchPath("res");
    for (const char* kind : {"ver20bmbarrel", "pgwinejar", "jdtable2", "arnsword1"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(GM::GameManager::sharedManager()->getDirectoryContentSize(kind), 3);
        EXPECT_FALSE(files->fullPathForFilename(std::string("items/") + kind + "/3.png").empty());
        EXPECT_FALSE(files->fullPathForFilename(std::string("items/") + kind + ".png").empty());
    }
    EXPECT_FALSE(files->fullPathForFilename("items/frag.plist").empty());
}

// The battle's blood and hit-flash animations take every frame of their sheet in order.
TEST_F(PlaceholderFilesTest, HitEffectSheetsGiveTheirAnimationFrames) {
    struct Case {
        const char* sheet;
        std::string prefix;
    };
    const Case cases[] = {{"battle/bloodEffect.plist", "battle/bloodEffect/bloodEffect_"},
                          {"battle/bloodEffect2.plist", "battle/bloodEffect2/bloodEffect2_"},
                          {"battle/bloodEffect3.plist", "battle/bloodEffect3/bloodEffect3_"},
                          {"frameAnim/hitEffect_defended.plist", "frameAnim/hitEffect_defended_"},
                          {"frameAnim/hitEffect_critical.plist", "frameAnim/hitEffect_critical_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const auto frames =
            GM::GameManager::sharedManager()->addAndGetSpriteFrameVecForAnim(c.sheet, c.prefix, ".png");
        EXPECT_EQ(frames.size(), 6u);
        for (eng::SpriteFrame* frame : frames)
            EXPECT_NE(frame, nullptr);
    }
}

}  // namespace
