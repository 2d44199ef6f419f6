/*
 * Checks how the manager saves JSON values as enciphered files and loads them again. Saving turns
 * the value into text, enciphers it through the platform's AESUtils class and writes it to the
 * writable folder; loading looks there first, then among the shipped resources, deciphers and
 * parses. Failures have distinct results: a missing file leaves the caller's value alone, an
 * unreadable one sets it to null, and a save that cannot encipher keeps the old file. The cipher
 * is reached by registered name and signature, so tests can swap or remove it.
 */
#include <filesystem>
#include <string>

#include "engine/bridge/JavaBridge.h"
#include "engine/services/FileUtils.h"
#include "gm/AES.h"
#include "gm/GameManager.h"
#include "platform/desktop/AESUtils.h"
#include "support/GameTestSupport.h"

namespace {

class DataFileTest : public gametest::GameTest {
  protected:
    GM::GameManager* manager() { return GM::GameManager::sharedManager(); }
};

TEST_F(DataFileTest, ValueWrittenThenReadBackIsEqualAndNotPlainOnDisk) {
    // The curExp value is above 4294967295, so it survives only if integers wider than 32 bits are
    // kept whole; the null member must come back too.
    Json::Value saved = parseJson(R"({"coin": 12, "name": "无名", "curExp": 5480900123,
                                      "list": [1, 2.5, "x", true], "nested": {"a": null}})");
    manager()->saveJsonDataToFile("playerInfo.json", saved);

    Json::Value loaded;
    ASSERT_TRUE(manager()->loadJsonDataFromFile("playerInfo.json", &loaded));
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(readFile(writablePath() + "playerInfo.json").find("coin"), std::string::npos);
}

TEST_F(DataFileTest, WritableCopyIsReadBeforeTheShippedOne) {
    writeConfig("res/skill.json", parseJson(R"({"from": "shipped"})"));
    Json::Value document;
    ASSERT_TRUE(manager()->loadJsonDataFromFile("res/skill.json", &document));
    EXPECT_EQ(document["from"].asString(), "shipped");

    // The shipped file stays in place under the same relative name, so the second load has both to
    // choose from.
    writeWritableDataFile("res/skill.json", parseJson(R"({"from": "writable"})"));
    ASSERT_TRUE(manager()->loadJsonDataFromFile("res/skill.json", &document));
    EXPECT_EQ(document["from"].asString(), "writable");
}

TEST_F(DataFileTest, ShippedFileIsFoundThroughTheSearchPaths) {
    // With "res" as a search path, the bare name expConfig.json is found as res/expConfig.json.
    eng::FileUtils::getInstance()->addSearchPath("res");
    writeConfig("res/expConfig.json", parseJson(R"({"found": 1})"));
    Json::Value document;
    ASSERT_TRUE(manager()->loadJsonDataFromFile("expConfig.json", &document));
    EXPECT_EQ(document["found"].asInt(), 1);
}

TEST_F(DataFileTest, MissingNameReturnsFalseAndLeavesTargetUntouched) {
    Json::Value document = parseJson(R"({"keep": 1})");
    EXPECT_FALSE(manager()->loadJsonDataFromFile("nowhere.json", &document));
    EXPECT_EQ(document, parseJson(R"({"keep": 1})"));
}

TEST_F(DataFileTest, ShorterRewriteReplacesTheWholeFile) {
    Json::Value big(Json::objectValue);
    // 200 entries of 50 characters make over 10000 bytes. Had the short text been written over the
    // start of that file, the old tail would remain and the comparison of the whole deciphered
    // file would fail.
    for (int i = 0; i < 200; ++i)
        big["key" + std::to_string(i)] = std::string(50, 'x');
    manager()->saveJsonDataToFile("playerInfo.json", big);
    Json::Value small = parseJson(R"({"a": 1})");
    manager()->saveJsonDataToFile("playerInfo.json", small);

    EXPECT_EQ(decipher(readFile(writablePath() + "playerInfo.json")),
              manager()->getStringWithJsonData(small));
    Json::Value loaded;
    ASSERT_TRUE(manager()->loadJsonDataFromFile("playerInfo.json", &loaded));
    EXPECT_EQ(loaded, small);
}

TEST_F(DataFileTest, UnreadableFilesFailToLoadWithoutThrowing) {
    std::string tampered = encipher(R"({"coin": 1})");
    // The middle character becomes A, or B if it was A already, so it changes in either case. The
    // truncated case keeps the first third, which ends before this character, and so tests the cut
    // alone.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    // The brackets balance, so it is the depth of 5000 alone that makes the reader refuse this
    // text.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"tampered", tampered},
        {"empty", ""},
        {"plain JSON, not enciphered", R"({"coin": 1})"},
        {"enciphered, not JSON", encipher("not json at all")},
        {"enciphered, empty text", encipher("")},
        {"nested past the reader's depth limit", encipher(deep)},
        {"truncated", tampered.substr(0, tampered.size() / 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWritableFile("playerInfo.json", c.bytes);
        // Starting from a filled value shows that a failed load clears it; a caller cannot count
        // on its defaults surviving an unreadable file.
        Json::Value document = parseJson(R"({"old": true})");
        EXPECT_FALSE(manager()->loadJsonDataFromFile("playerInfo.json", &document));
        EXPECT_TRUE(document.isNull());
    }
}

// A file over the bound is refused by its size, before it is read: a sparse one, so the
// test writes next to nothing. At the bound itself it is read (and here does not decipher).
TEST_F(DataFileTest, AFileOverTheBoundIsRefusedByItsSizeAndCountsAsUnreadable) {
    const std::uintmax_t bound = eng::kMaxWholeFileBytes;
    writeWritableFile("res/skill.json", encipher(R"({"skill_0001": {}})"));
    // The bound is 16 * 1024 * 1024 = 16777216 bytes, so one byte more gives the 16777217 in the
    // message below.
    std::filesystem::resize_file(writablePath() + "res/skill.json", bound + 1);
    Json::Value document = parseJson(R"({"old": true})");
    EXPECT_FALSE(manager()->loadJsonDataFromFile("res/skill.json", &document));
    EXPECT_TRUE(document.isNull());
    EXPECT_TRUE(loggedLineContaining("data file res/skill.json is too big (16777217 bytes; a data file holds at "
                                     "most 16 MB); it is not read"));
    // This has to be checked before the second load, which logs that very message itself.
    EXPECT_FALSE(loggedLineContaining("does not decipher")) << "nothing of it was read";

    std::filesystem::resize_file(writablePath() + "res/skill.json", bound);
    EXPECT_FALSE(manager()->loadJsonDataFromFile("res/skill.json", &document));
    EXPECT_TRUE(loggedLineContaining("data file res/skill.json does not decipher or parse"));
}

TEST_F(DataFileTest, FileWrittenUnderAnotherKeyDoesNotLoad) {
    writeWritableFile("playerInfo.json", desktop::AESUtils::encrypt("SomeOtherKey0000", R"({"coin": 1})"));
    Json::Value document;
    EXPECT_FALSE(manager()->loadJsonDataFromFile("playerInfo.json", &document));
}

TEST_F(DataFileTest, KeyIsTheConfiguredSettingWithTheTableValueAsDefault) {
    EXPECT_EQ(GM::AES::getKeyString(), "InkfistDataKey16");
    desktop::DesktopSettings settings;
    settings.dataFileKey = "ConfiguredKey123";
    installStandIns(settings);
    // The new setting answers at once although the key was already asked for above, so the key is
    // not kept from the first call.
    EXPECT_EQ(GM::AES::getKeyString(), "ConfiguredKey123");

    Json::Value value = parseJson(R"({"coin": 3})");
    manager()->saveJsonDataToFile("playerInfo.json", value);
    // Deciphering with the key directly, without the manager, shows that the save used the
    // configured one.
    EXPECT_EQ(desktop::AESUtils::decrypt("ConfiguredKey123", readFile(writablePath() + "playerInfo.json")),
              manager()->getStringWithJsonData(value));
}

TEST_F(DataFileTest, FailedCipherCallLeavesTheExistingFileAsItWas) {
    Json::Value saved = parseJson(R"({"coin": 99})");
    manager()->saveJsonDataToFile("playerInfo.json", saved);
    // Registering under the same class, method and signature replaces the working cipher. An
    // answer without text counts as a failed call, so the save logs it and writes nothing.
    eng::JavaBridge::registerStatic("AESUtils", "encrypt",
                                    "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                    [](const eng::JavaArgs&) -> eng::JavaResult { return std::string(); });

    Json::Value other = parseJson(R"({"coin": 0})");
    manager()->saveJsonDataToFile("playerInfo.json", other);

    Json::Value loaded;
    // Only encrypt was replaced, so the old file can still be deciphered here.
    ASSERT_TRUE(manager()->loadJsonDataFromFile("playerInfo.json", &loaded));
    EXPECT_EQ(loaded, saved);
    EXPECT_TRUE(loggedLineContaining("could not encipher"));
}

// A platform without the cipher class, or one whose cipher answers something other than a
// text, reads nothing and overwrites nothing.
TEST_F(DataFileTest, MissingOrMisbehavingCipherNeitherReadsNorOverwrites) {
    Json::Value saved = parseJson(R"({"coin": 5})");
    manager()->saveJsonDataToFile("playerInfo.json", saved);
    const std::string onDisk = readFile(writablePath() + "playerInfo.json");
    const char* const signature = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

    eng::JavaBridge::unregisterAll();
    Json::Value loaded;
    EXPECT_FALSE(manager()->loadJsonDataFromFile("playerInfo.json", &loaded));
    manager()->saveJsonDataToFile("playerInfo.json", saved);
    EXPECT_EQ(readFile(writablePath() + "playerInfo.json"), onDisk);

    // The number 42 stands where a text is expected. Both directions are replaced, so loading and
    // saving each meet the wrong type.
    for (const char* method : {"encrypt", "decrypt"}) {
        eng::JavaBridge::registerStatic("AESUtils", method, signature,
                                        [](const eng::JavaArgs&) -> eng::JavaResult { return 42; });
    }
    EXPECT_FALSE(manager()->loadJsonDataFromFile("playerInfo.json", &loaded));
    manager()->saveJsonDataToFile("playerInfo.json", saved);
    EXPECT_EQ(readFile(writablePath() + "playerInfo.json"), onDisk);
    EXPECT_TRUE(loggedLineContaining("AESUtils.decrypt answered a value of another type"));
}

}  // namespace
