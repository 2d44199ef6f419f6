// The runtime resource folder the build lays out: what the launch and the game manager
// read from it must be there under the names they ask for.
#include <filesystem>
#include <string>

#include "engine/services/FileUtils.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Points the game's file lookup at the built resource folder, then checks the folder from two
// sides. Configuration documents go through the game manager's own loader, with the list of names
// taken from the source tree, so a newly added document is covered without a change here. The
// language tables are read straight from disk and compared with the keys that launch, time and
// level texts ask for, and with the titles in the feature configuration.
class ResourceFolderTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Comes after the base set-up so that this root is the one in force when the test body
        // runs.
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
    }
};

TEST_F(ResourceFolderTest, EveryShippedConfigurationDocumentDeciphersToAnObject) {
    const fs::path sources = fs::path(INKFIST_SOURCE_DIR) / "res" / "config";
    int documents = 0;
    for (const auto& entry : fs::directory_iterator(sources)) {
        if (entry.path().extension() != ".json") continue;
        // The sub-folder is dropped from the requested name: res/config/gameFeatureConfig.json in
        // the sources is asked for as "res/gameFeatureConfig.json".
        const std::string name = "res/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        Json::Value document;
        EXPECT_TRUE(GM::GameManager::sharedManager()->loadJsonDataFromFile(name, &document));
        EXPECT_TRUE(document.isObject());
        ++documents;
    }
    // An empty source folder would run the loop zero times and pass without this count.
    EXPECT_GT(documents, 0);
}

TEST_F(ResourceFolderTest, LanguageTablesAreMergedWithTheLaunchKeys) {
    for (const char* table : {"cnString.json", "enString.json"}) {
        SCOPED_TRACE(table);
        const Json::Value strings = parseJson(readFile(std::string(INKFIST_RES_DIR) + "/" + table));
        ASSERT_TRUE(strings.isObject());
        EXPECT_TRUE(strings["enRes"].isString());
        for (int i = 0; i <= 10; ++i)
            EXPECT_TRUE(strings.isMember("loadingTxt_" + std::to_string(i))) << i;
        // Here the Chinese text is itself the key, so the spelling must match exactly, including
        // the %d placeholder.
        for (const char* key : {"刚刚", "%d分钟前", "%d小时前", "%d天前", "%d月前", "第一级", "第二级",
                                "第三级", "第四级", "第五级", "第六级", "第七级", "第八级", "第九级"}) {
            EXPECT_TRUE(strings[key].isString()) << key;
        }
    }
}

// Feature titles are shown through the language table, so each needs its text in both.
TEST_F(ResourceFolderTest, EveryFeatureTitleHasATextInBothTables) {
    const Json::Value features =
        parseJson(readFile(std::string(INKFIST_SOURCE_DIR) + "/res/config/gameFeatureConfig.json"));
    ASSERT_TRUE(features.isObject());
    for (const char* table : {"cnString.json", "enString.json"}) {
        SCOPED_TRACE(table);
        const Json::Value strings = parseJson(readFile(std::string(INKFIST_RES_DIR) + "/" + table));
        for (auto it = features.begin(); it != features.end(); ++it) {
            // Entries that are not objects or carry no string title have nothing to look up.
            if (!it->isObject() || !(*it)["title"].isString()) continue;
            const std::string title = (*it)["title"].asString();
            EXPECT_TRUE(strings[title].isString()) << it.name() << ": " << title;
        }
    }
}

}  // namespace
