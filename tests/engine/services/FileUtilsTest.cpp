/*
 * Checks file lookup, whole-file reads, atomic writes, folder listings and property lists against
 * real files in temporary directories. One directory serves as the resource root and another as
 * the writable path. A test places files there, calls the shared instance by relative or absolute
 * name, then reads the disk directly to see what happened. Refused operations are judged by their
 * return value, by the log line or cause they leave, and by what is still on disk.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/engine/services/Sandbox.h"

namespace {

using eng::FileUtils;
using inkfist_test::LogCapture;
using inkfist_test::TempDir;

class FileUtilsTest : public ::testing::Test {
  protected:
    // The instance outlives a single test, so it is reset before use; otherwise search paths added
    // by one test would take part in the lookups of the next. The reset has to come before
    // `getInstance`, as `files` would otherwise point at the discarded instance.
    void SetUp() override {
        FileUtils::resetInstance();
        files = FileUtils::getInstance();
        files->setResourceRoot(resources.path());
        files->setWritablePath(writable.path());
    }
    void TearDown() override { FileUtils::resetInstance(); }

    TempDir resources;
    TempDir writable;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, LookupTriesTheWritableDirectoryThenSearchPathsInOrderThenTheRoot) {
    // Each file's content is the label of the directory it was put in, so reading it back shows
    // which copy was chosen. "-" is needed for "not found" because "" already stands for the root.
    struct Case {
        const char* name;
        std::vector<std::string> placedUnder;  // "" = the resource root, "w" = the writable directory
        std::string expectedUnder;             // "-" = not found
    };
    const Case cases[] = {
        {"everywhere.json", {"w", "res/", "res/ver20GameScene/", ""}, "w"},
        {"both.json", {"res/", "res/ver20GameScene/", ""}, "res/"},
        {"second.json", {"res/ver20GameScene/", ""}, "res/ver20GameScene/"},
        {"rootOnly.json", {""}, ""},
        {"inWritableOnly.json", {"w"}, "w"},
        {"nowhere.json", {}, "-"},
    };
    // The first path is given without a trailing slash and the second with one. Both must resolve
    // alike: both.json is expected at the root's path + "res/" + "both.json".
    files->setSearchPaths({"res", "res/ver20GameScene"});
    for (const auto& c : cases) {
        for (const auto& dir : c.placedUnder) {
            if (dir == "w") {
                writable.write(c.name, dir);
            } else {
                resources.write(dir + c.name, dir);
            }
        }
        // For "-" the expected path is empty, which also makes the `isFileExist` check below
        // expect false. The concatenation relies on `resources.path()` ending in a slash.
        std::string expected = c.expectedUnder == "-"   ? ""
                               : c.expectedUnder == "w" ? writable.file(c.name)
                                                        : resources.path() + c.expectedUnder + c.name;
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !expected.empty()) << c.name;
    }
    EXPECT_EQ(files->getStringFromFile("everywhere.json"), "w");
}

TEST_F(FileUtilsTest, RelativeWritableDirectoryIsKeptAbsolute) {
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is changed just for the setter and
    // put back before any check. If the setter kept "saves" as given, the write below would land
    // under the old working directory instead of the temporary one.
    std::filesystem::current_path(writable.path());
    files->setWritablePath("saves");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(files->getWritablePath(), writable.path() + "saves/");
    ASSERT_TRUE(files->writeStringToFile("{}", "playerInfo.json"));
    EXPECT_TRUE(files->isFileExist("playerInfo.json")) << "found where it was written, whatever the cwd";
}

TEST_F(FileUtilsTest, AbsoluteNamesAndAbsoluteSearchPathsAreTakenAsTheyAre) {
    TempDir elsewhere;
    std::string outside = elsewhere.write("sound/hit.wav", "RIFF");
    // An absolute search path must not have the resource root put in front of it; if it had,
    // "sound/hit.wav" would not be found in `elsewhere`.
    files->addSearchPath(elsewhere.path());
    EXPECT_EQ(files->fullPathForFilename(outside), outside);
    EXPECT_EQ(files->fullPathForFilename("sound/hit.wav"), outside);
    EXPECT_TRUE(files->isFileExist("sound/hit.wav"));
    EXPECT_TRUE(files->isDirectoryExist("sound"));
    // The same name is a directory and therefore not a file: the two queries exclude each other.
    // The empty name below resolves to nothing rather than to the first directory searched.
    EXPECT_FALSE(files->isFileExist("sound"));
    EXPECT_EQ(files->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, WriteReplacesTheWholeFileAtomically) {
    std::string path = writable.file("playerInfo.json");
    // The long text goes first so that a write that fails to truncate shows up: "short" would then
    // be followed by 995 leftover x characters.
    ASSERT_TRUE(files->writeStringToFile(std::string(1000, 'x'), path));
    ASSERT_TRUE(files->writeStringToFile("short", "playerInfo.json"));  // relative: the writable folder
    EXPECT_EQ(TempDir::read(path), "short");
    // The exact listing also proves that no temporary file stays behind after a successful write.
    EXPECT_EQ(files->listFiles(writable.path()), std::vector<std::string>{"playerInfo.json"});
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileAndReportsFailure) {
    std::string path = writable.write("save.json", "old");
    // The temporary name is taken by a folder, so the new text cannot be written.
    std::filesystem::create_directory(path + ".tmp");
    LogCapture log;
    EXPECT_FALSE(files->writeStringToFile("new", path));
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_TRUE(log.contains("save.json"));
    // Missing parent folders are not created by a write; it fails instead.
    EXPECT_FALSE(files->writeStringToFile("new", writable.file("missing/folder/save.json")));
}

// Whatever holds the temporary name is stale; a link there is removed, never followed, so
// the file it points to keeps its bytes (or is never made) and the file written is a file.
TEST_F(FileUtilsTest, ALinkAtTheTemporaryNameIsNeverWrittenThrough) {
    namespace fs = std::filesystem;
    TempDir elsewhere;
    struct Case {
        const char* name;
        bool targetExists;
    };
    for (const Case& c : {Case{"to a file", true}, Case{"to nothing yet", false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = writable.write("save.json", "old");
        const std::string target = elsewhere.file("precious.txt");
        // Both rounds share one target name, so the file left by the first round must go before
        // the second can test a dangling link. Removing a name that does not exist is no error.
        fs::remove(target);
        if (c.targetExists) elsewhere.write("precious.txt", "keep");
        // `create_symlink` throws if the name is already taken, hence the removal first.
        fs::remove(path + ".tmp");
        fs::create_symlink(target, path + ".tmp");
        std::string cause;
        ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new", &cause)) << cause;
        EXPECT_EQ(TempDir::read(path), "new");
        // `symlink_status` looks at the name itself. A plain `is_regular_file(path)` would follow
        // a link and pass even if the link had been renamed into place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "a file, not the link";
        // A plain `exists` would follow the link and report false for a dangling one that is still
        // there, hiding a leftover in the second round.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
        if (c.targetExists)
            EXPECT_EQ(TempDir::read(target), "keep");
        else
            EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsTextOrBytes) {
    // The length is passed because construction from a bare literal would stop at the zero byte
    // and leave just "a". The bytes cover both a zero and a value that is not valid UTF-8.
    const std::string bytes("a\0b\xff", 4);
    resources.write("data.bin", bytes);
    EXPECT_EQ(files->getStringFromFile("data.bin"), bytes);
    EXPECT_EQ(files->getDataFromFile("data.bin"), (std::vector<std::uint8_t>{'a', 0, 'b', 0xff}));
    LogCapture log;
    EXPECT_EQ(files->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(log.contains("missing.txt"));
    // A folder is no file: nothing, and no attempt to read "all" of it.
    resources.write("res/inner.txt", "x");
    EXPECT_EQ(files->getStringFromFile("res"), "");
    EXPECT_TRUE(files->getDataFromFile(resources.path() + "res").empty());
    EXPECT_TRUE(log.contains("res"));
}

// Every whole-file read (layouts, skeletons, language tables, pictures, property lists) stops
// at the bound: a file one byte over it is unreadable, one at it is read whole.
TEST_F(FileUtilsTest, AFileOverTheBoundReadsAsNothingAndOneAtItWhole) {
    const std::uintmax_t bound = eng::kMaxWholeFileBytes;
    const std::string over = resources.write("layout/huge.json", "{");
    // Growing the one-byte file fills it with zero bytes, so the test need not build 16 MB of
    // content itself.
    std::filesystem::resize_file(over, bound + 1);
    const std::string at = resources.write("layout/large.json", "{");
    std::filesystem::resize_file(at, bound);
    LogCapture log;
    EXPECT_EQ(files->getStringFromFile("layout/huge.json"), "");
    EXPECT_TRUE(files->getDataFromFile(over).empty());
    // The bound is 16777216 bytes, so one more gives the 16777217 in the message. The line quotes
    // the name as the caller passed it, which ties it to the relative read rather than the
    // absolute one.
    EXPECT_TRUE(log.contains("FileUtils: cannot read layout/huge.json: it is too big (16777217 bytes; such a "
                             "file holds at most 16 MB)"));
    EXPECT_EQ(files->getStringFromFile("layout/large.json").size(), bound);
}

// The rename would put a file in the place of a FIFO or a device, a link to one followed; the
// write is refused and what is there is left as it is. A link to a file is replaced as ever.
TEST_F(FileUtilsTest, AWriteOverWhatIsNotARegularFileIsRefusedWithTheReason) {
    namespace fs = std::filesystem;
    const std::string fifo = writable.file("snapshot.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The folder is tried both directly and through a link, the device through a link alone. The
    // cause must name what the link leads to, not the link.
    fs::create_symlink("/dev/null", writable.file("to-a-device.png"));
    fs::create_directory(writable.file("folder.png"));
    fs::create_symlink(writable.file("folder.png"), writable.file("to-a-folder.png"));
    struct Case {
        std::string path;
        const char* cause;
    };
    const Case cases[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {writable.file("to-a-device.png"), "it is a device, not a regular file"},
        {writable.file("folder.png"), "it is a folder, not a regular file"},
        {writable.file("to-a-folder.png"), "it is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Taken without following links, so for the linked cases the later comparison shows that
        // the link itself is still in place.
        const fs::file_status before = fs::symlink_status(c.path);
        LogCapture log;
        std::string cause;
        EXPECT_FALSE(FileUtils::writeFileAtomically(c.path, "picture", &cause));
        EXPECT_EQ(cause, c.cause);
        EXPECT_TRUE(log.contains(c.path));
        EXPECT_EQ(fs::symlink_status(c.path).type(), before.type()) << "what was there was replaced";
        // The refusal must leave no temporary file next to the target either.
        EXPECT_FALSE(fs::exists(fs::symlink_status(FileUtils::temporaryPathFor(c.path))));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(files->writeStringToFile("saved", fifo)) << "the game's own writes are refused too";
    EXPECT_TRUE(fs::is_fifo(fifo));

    const std::string target = writable.write("kept.png", "old");
    // A link to a regular file passes the check, but the rename replaces the link rather than its
    // target. The path then holds "new" as a file of its own, while kept.png still reads "old".
    fs::create_symlink(target, writable.file("to-a-file.png"));
    std::string cause;
    ASSERT_TRUE(FileUtils::writeFileAtomically(writable.file("to-a-file.png"), "new", &cause)) << cause;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(writable.file("to-a-file.png"))));
    EXPECT_EQ(TempDir::read(writable.file("to-a-file.png")), "new");
    EXPECT_EQ(TempDir::read(target), "old");
}

TEST_F(FileUtilsTest, ListsFolderEntriesSortedThroughTheSearchPaths) {
    files->addSearchPath("res");
    resources.write("res/items/weapon/b.png", "");
    resources.write("res/items/weapon/a.png", "");
    resources.write("res/items/weapon/sub/c.png", "");
    // Subfolders are listed by name beside the files, without a trailing slash, and are not
    // entered: c.png does not appear.
    EXPECT_EQ(files->listFiles("items/weapon"), (std::vector<std::string>{"a.png", "b.png", "sub"}));
    // Under the search path this name would mean res/res/items/weapon, which does not exist, so
    // the lookup has to fall through to the resource root.
    EXPECT_EQ(files->listFiles("res/items/weapon").size(), 3u);
    EXPECT_TRUE(files->listFiles("res/items/none").empty());
}

TEST_F(FileUtilsTest, RemoveReportsWhetherAFileWentAway) {
    std::string path = writable.write("playerInfo.json", "{}");
    EXPECT_TRUE(files->removeFile(path));
    EXPECT_FALSE(files->isFileExist(path));
    // Removing a file that is already gone reports false, so a caller can tell the two outcomes
    // apart.
    EXPECT_FALSE(files->removeFile(path));
}

TEST_F(FileUtilsTest, PropertyListsRoundTrip) {
    // The values are picked to expose loss on the way through text. The count is -(2^53 + 1),
    // which a double cannot hold, so integers must not pass through one; 1.0 / 3.0 needs 17
    // significant digits to come back equal. The name and the nested key contain characters that
    // must be escaped in XML, and empty containers must stay containers.
    eng::ValueMap map{
        {"name", eng::Value("a & b <c> \"d\" \xe4\xb8\xad")},
        {"count", eng::Value(std::int64_t{-9007199254740993})},
        {"ratio", eng::Value(0.1f)},
        {"precise", eng::Value(1.0 / 3.0)},
        {"on", eng::Value(true)},
        {"off", eng::Value(false)},
        {"empty", eng::Value(eng::ValueMap{})},
        {"list",
         eng::Value(eng::ValueVector{eng::Value(1), eng::Value("two"), eng::Value(eng::ValueVector{})})},
        {"nested", eng::Value(eng::ValueMap{{"k<ey>", eng::Value(2.5)}})},
    };
    std::string path = writable.file("gameRecord2.txt");
    ASSERT_TRUE(files->writeValueMapToFile(map, path));
    EXPECT_EQ(files->getValueMapFromFile(path), map);

    eng::ValueVector vector{eng::Value("x"), eng::Value(map)};
    // Written by relative name and read by absolute path, so the round trip also confirms that the
    // file landed in the writable directory.
    ASSERT_TRUE(files->writeValueVectorToFile(vector, "frames.plist"));
    EXPECT_EQ(files->getValueVectorFromFile(writable.file("frames.plist")), vector);
}

TEST_F(FileUtilsTest, ReadsHandWrittenPropertyLists) {
    resources.write("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- a sprite sheet -->
<plist version="1.0">
  <dict>
    <key>frames</key>
    <dict>
      <key>hit_1.png</key> <dict><key>rotated</key><false/><key>frame</key><string>{{0,0},{8,8}}</string></dict>
      <key>hit_2.png</key> <dict/>
    </dict>
    <key>when</key><date>2024-01-02T03:04:05Z</date>
    <key>blob</key><data>AAEC</data>
    <key>text</key><string>&lt;&#65;&#x4E2D;&gt;<![CDATA[<raw&>]]></string>
    <key>none</key><string/>
    <key>big</key><integer> +42 </integer>
    <key>real</key><real>-1.5e3</real>
  </dict>
</plist>
)");
    eng::ValueMap map = files->getValueMapFromFile("sheet.plist");
    EXPECT_EQ(map["frames"].asValueMap().size(), 2u);
    EXPECT_FALSE(map["frames"].asValueMap().at("hit_1.png").asValueMap().at("rotated").asBool());
    // Dates and data blocks have no type of their own here: their text is kept as a string, and
    // the base64 is not decoded.
    EXPECT_EQ(map["when"].asString(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(map["blob"].asString(), "AAEC");
    // The pieces join into one string: `&lt;` gives <, `&#65;` gives A, `&#x4E2D;` gives the three
    // UTF-8 bytes, `&gt;` gives >, and the CDATA part is copied with its < and & untouched.
    EXPECT_EQ(map["text"].asString(), "<A\xe4\xb8\xad><raw&>");
    EXPECT_EQ(map["none"], eng::Value(""));
    // Blanks around the number and a leading plus sign are accepted, so " +42 " reads as 42.
    EXPECT_EQ(map["big"], eng::Value(42));
    EXPECT_EQ(map["real"], eng::Value(-1500.0));
}

TEST_F(FileUtilsTest, MalformedPropertyListsGiveEmptyResultsAndALogLine) {
    // The cases mix bad XML with well-formed XML that is no valid property list. The twenty-digit
    // integer is above the 64-bit maximum of 9223372036854775807 and must be rejected, not wrapped
    // or clamped.
    const char* broken[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",            // key without a value
        "<plist><dict><key>a</key><integer>1</dict></plist>",  // unclosed element
        "<plist><dict><key>a</key><integer>x1</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist><dict><key>a</key><widget/></dict></plist>",
        "<plist><dict><key>a</key><string>cut",
        "<plist><array><string>a</string></array></plist>",  // an array where a map is wanted
    };
    for (const char* text : broken) {
        std::string path = resources.write("bad.plist", text);
        // A fresh capture per round, since the file name is the same each time and an earlier
        // round's line would otherwise satisfy the check.
        LogCapture log;
        EXPECT_TRUE(files->getValueMapFromFile(path).empty()) << text;
        EXPECT_TRUE(log.contains("bad.plist")) << text;
    }
    LogCapture log;
    EXPECT_TRUE(files->getValueMapFromFile("absent.plist").empty());
    EXPECT_TRUE(log.contains("absent.plist"));
}

TEST_F(FileUtilsTest, DeepNestingIsRefusedNotOverflowed) {
    std::string text = "<plist>";
    // None of the arrays is closed, so the text is also malformed at its end. The "too deep" line
    // shows that the parser stopped at its depth limit before reaching that end; recursing 100000
    // levels could exhaust the stack.
    for (int i = 0; i < 100000; ++i)
        text += "<array>";
    resources.write("deep.plist", text);
    LogCapture log;
    EXPECT_TRUE(files->getValueVectorFromFile("deep.plist").empty());
    EXPECT_TRUE(log.contains("too deep"));
}

}  // namespace
