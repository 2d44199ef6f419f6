// Runs the built inkfist_datafile as the resource build and the developers do.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/AESUtils.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using inkfist_test::TempDir;

struct ToolRun {
    // The exit code, or -1 when the pipe could not be opened or the command did not exit normally.
    int status;
    std::string out;  // standard output and standard error together
};

// `prefix` runs the tool through another command (a time limit).
ToolRun runTool(const std::string& arguments, const std::string& prefix = "") {
    // The shell splits `arguments`, so callers quote their paths, and a `prefix` must end in a
    // space. The pipe carries standard output alone, hence the redirection that brings the
    // messages into it. Under `timeout`, a run cut off exits with 124, which no test here expects.
    std::string command = prefix + "'" + INKFIST_DATAFILE_TOOL + "' " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end of the output before pclose, so a tool that prints more than the pipe holds
    // is neither blocked nor cut off.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    // The exit code exists only after a normal exit. A tool ended by a signal shows up as -1 here,
    // or as 128 plus the signal when the shell reports it; neither equals the 0, 1 or 2 the tests
    // look for.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Keeps spaces and other special characters from the shell; the path itself must hold no single
// quote, which would end the quoting.
std::string shellQuoted(const std::string& path) {
    return "'" + path + "'";
}

class DataFileToolTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Tabs, line breaks and a character of three bytes make a byte for byte comparison after
    // deciphering worth something. The single outer member is what `check` counts.
    const std::string json = "{\n\t\"skill_0001\" : \n\t{\n\t\t\"name\" : \"\xe6\x8b\xb3\"\n\t}\n}";
};

TEST_F(DataFileToolTest, EnciphersToAFileThatDeciphersAndChecks) {
    std::string plain = dir.write("skill.json", json);
    std::string sealed = dir.file("skill.data");
    ToolRun enciphered = runTool("encipher " + shellQuoted(plain) + " " + shellQuoted(sealed));
    ASSERT_EQ(enciphered.status, 0) << enciphered.out;
    // Deciphers with the desktop platform's own code and not with the tool, so a mistake the tool
    // made the same way in both directions would still show.
    EXPECT_EQ(desktop::AESUtils::decrypt("InkfistDataKey16", TempDir::read(sealed)), json);
    EXPECT_FALSE(std::filesystem::exists(sealed + ".tmp"));

    ToolRun deciphered = runTool("decipher " + shellQuoted(sealed));
    EXPECT_EQ(deciphered.status, 0);
    // `out` also holds standard error, so equality means the tool printed the content and nothing
    // else, not even a closing line break.
    EXPECT_EQ(deciphered.out, json);
    ToolRun checked = runTool("check " + shellQuoted(sealed));
    EXPECT_EQ(checked.status, 0);
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with OK.
    EXPECT_EQ(checked.out.rfind("OK", 0), 0u) << checked.out;
    EXPECT_NE(checked.out.find("object of 1 member"), std::string::npos) << checked.out;
}

TEST_F(DataFileToolTest, AGivenKeyIsUsedBothWaysAndNeverShown) {
    std::string plain = dir.write("save.json", json);
    std::string sealed = dir.file("save.data");
    ASSERT_EQ(
        runTool("encipher " + shellQuoted(plain) + " " + shellQuoted(sealed) + " --key SecretKeyText16c")
            .status,
        0);
    // The option stands before the path here and after the paths above; both places must work.
    EXPECT_EQ(runTool("decipher --key SecretKeyText16c " + shellQuoted(sealed)).out, json);
    // Without `--key` the built-in key is tried, which cannot open this file. The message may say
    // so but must not name the key it tried.
    ToolRun wrongKey = runTool("check " + shellQuoted(sealed));
    EXPECT_EQ(wrongKey.status, 1);
    EXPECT_NE(wrongKey.out.find("does not decipher"), std::string::npos) << wrongKey.out;
    EXPECT_EQ(wrongKey.out.find("InkfistDataKey16"), std::string::npos);
}

// The key the desktop host reads from its settings file, without typing it.
TEST_F(DataFileToolTest, TheKeyCanComeFromTheDesktopSettingsFile) {
    std::string plain = dir.write("save.json", json);
    std::string settings = dir.write("desktop-settings.json", R"({"dataFileKey": "KeyFromSettings1"})");
    std::string sealed = dir.file("save.data");
    ToolRun enciphered = runTool("encipher " + shellQuoted(plain) + " " + shellQuoted(sealed) +
                                 " --settings " + shellQuoted(settings));
    ASSERT_EQ(enciphered.status, 0) << enciphered.out;
    // The command line named only the settings file, so deciphering with the key written there
    // proves the tool took it from the file.
    EXPECT_EQ(desktop::AESUtils::decrypt("KeyFromSettings1", TempDir::read(sealed)), json);
    ToolRun checked = runTool("check " + shellQuoted(sealed) + " --settings " + shellQuoted(settings));
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(checked.out.find("KeyFromSettings1"), std::string::npos);

    // A settings file that is absent exits with 1, unlike one of the wrong kind or with an
    // unusable member, which exits with 2 in the next test.
    ToolRun noSettings =
        runTool("check " + shellQuoted(sealed) + " --settings " + shellQuoted(dir.file("none.json")));
    EXPECT_EQ(noSettings.status, 1);
    EXPECT_NE(noSettings.out.find("cannot read the settings"), std::string::npos) << noSettings.out;
    // The first text lacks its closing brace and the second is a list, so neither is an object. In
    // the third, the second "dataFileKey" opens at column 37: the brace, 13 characters of name,
    // colon and space make 16, the quoted value ends at 34, then come a comma and a space.
    const std::pair<std::string, const char*> unusable[] = {
        {dir.write("broken.json", R"({"dataFileKey": "KeyFromSettings1")"), "not a JSON object"},
        {dir.write("list.json", R"(["KeyFromSettings1"])"), "not a JSON object"},
        {dir.write("twice.json", R"({"dataFileKey": "KeyFromSettings1", "dataFileKey": "Other"})"),
         "it is not JSON (Line 1, Column 37 Duplicate key: 'dataFileKey')"}};
    for (const auto& [file, message] : unusable) {
        ToolRun run = runTool("check " + shellQuoted(sealed) + " --settings " + shellQuoted(file));
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
    }
    // Both options are usable alone, but together they name two keys, which is a usage error and
    // not a failed check.
    EXPECT_EQ(runTool("check " + shellQuoted(sealed) + " --key K --settings " + shellQuoted(settings)).status,
              2);
}

// A settings file whose members the host could not use is refused by the member, never read
// as the built-in key; so is one that is not a regular file, and a FIFO is not waited on.
TEST_F(DataFileToolTest, ASettingsFileItCannotUseExitsWithTwoNamingWhy) {
    // Enciphered with the built-in key on purpose: if the tool ignored a bad settings file and
    // fell back to that key, the check would succeed and print OK, which the loop below looks for.
    const std::string sealed = dir.write("save.data", desktop::AESUtils::encrypt("InkfistDataKey16", json));
    const std::string fifo = dir.file("settings-fifo.json");
    // No process opens the other end, so an ordinary open for reading would wait without end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // "tall.json" and "yes.json" hold no key at all and are refused all the same: a member that
    // `check` has no need of must still have the right type.
    const std::pair<std::string, std::string> cases[] = {
        {dir.write("number-key.json", R"({"dataFileKey": 5})"),
         "the settings " + dir.file("number-key.json") + " is not usable: \"dataFileKey\" is not a text"},
        {dir.write("tall.json", R"({"screenRatio": "tall"})"),
         "the settings " + dir.file("tall.json") + " is not usable: \"screenRatio\" is not a number"},
        {dir.write("yes.json", R"({"isCN": "yes"})"),
         "the settings " + dir.file("yes.json") + " is not usable: \"isCN\" is not true or false"},
        {fifo, "cannot read the settings " + fifo + ": it is a FIFO, not a regular file"},
        {"/dev/zero", "cannot read the settings /dev/zero: it is a device, not a regular file"},
        {dir.path(), "cannot read the settings " + dir.path() + ": it is a folder, not a file"},
    };
    for (const auto& [file, message] : cases) {
        // A guard, not a measure: a tool held in the FIFO's open is ended, so the test ends.
        ToolRun run = runTool("check " + shellQuoted(sealed) + " --settings " + shellQuoted(file), "timeout 60 ");
        EXPECT_EQ(run.status, 2) << file << ": " << run.out;
        // The line break is part of the comparison, so nothing may follow the reason on its line.
        EXPECT_NE(run.out.find("inkfist_datafile: " + message + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("OK"), std::string::npos) << "checked with the built-in key: " << run.out;
    }
}

TEST_F(DataFileToolTest, FilesThatDoNotDecipherOrParseFailWithAMessage) {
    struct Case {
        const char* what;
        std::string content;
        const char* message;
    };
    std::string damaged = desktop::AESUtils::encrypt("InkfistDataKey16", json);
    // Picks a letter other than the one already there, so the text is really changed whatever the
    // cipher gave.
    damaged[20] = damaged[20] == 'A' ? 'B' : 'A';
    // The first two fail at deciphering. The third deciphers well and holds cut-off JSON, so it
    // must get the message of the later step.
    const Case cases[] = {
        {"plain JSON", json, "does not decipher"},
        {"damaged data file", damaged, "does not decipher"},
        {"enciphered non-JSON", desktop::AESUtils::encrypt("InkfistDataKey16", "{\"a\": "), "not JSON"},
    };
    for (const auto& c : cases) {
        std::string path = dir.write("bad.data", c.content);
        ToolRun checked = runTool("check " + shellQuoted(path));
        EXPECT_EQ(checked.status, 1) << c.what;
        EXPECT_NE(checked.out.find(c.message), std::string::npos) << c.what << ": " << checked.out;
    }
    // Brackets that all match, so only the depth of 5000 can be the reason for refusal. Exit code
    // 1 also shows that the tool ended by its own decision and did not run out of stack.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    std::string tooDeep = dir.write("deep.data", desktop::AESUtils::encrypt("InkfistDataKey16", deep));
    ToolRun deepChecked = runTool("check " + shellQuoted(tooDeep));
    EXPECT_EQ(deepChecked.status, 1) << deepChecked.out;
    EXPECT_NE(deepChecked.out.find("not JSON"), std::string::npos) << deepChecked.out;

    // A broken source is refused rather than enciphered into a file the game cannot read.
    for (const std::string& source : {std::string("{\"a\": "), deep}) {
        std::string path = dir.write("broken.json", source);
        ToolRun enciphered =
            runTool("encipher " + shellQuoted(path) + " " + shellQuoted(dir.file("broken.data")));
        EXPECT_EQ(enciphered.status, 1);
        EXPECT_NE(enciphered.out.find("is not JSON"), std::string::npos) << enciphered.out;
        // Both sources aim at the same output name, so a file left by the first would be noticed
        // in either round.
        EXPECT_FALSE(std::filesystem::exists(dir.file("broken.data")));
    }
    // An input that does not exist exits with 1; the next test expects 2 for one that exists but
    // is too big or of the wrong kind.
    EXPECT_EQ(runTool("decipher " + shellQuoted(dir.file("absent.data"))).status, 1);
    EXPECT_EQ(
        runTool("encipher " + shellQuoted(dir.file("absent.json")) + " " + shellQuoted(dir.file("x"))).status,
        1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
}

// An input over the bound is refused by its size, never read whole (a sparse file here); one
// that is not a regular file, before a byte of it is read, and a FIFO without waiting for it.
TEST_F(DataFileToolTest, AnInputOverTheBoundOrNotAFileIsRefusedWithItsNameAndWhy) {
    const std::string huge = dir.write("huge.data", "x");
    // 3 * 1024 * 1024 * 1024 is 3221225472, the count in the expected messages. It does not fit a
    // 32-bit int, hence the `ull`; growing the file by its size alone writes no data.
    std::filesystem::resize_file(huge, 3ull * 1024 * 1024 * 1024);
    const std::string fifo = dir.file("fifo.data");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = dir.file("out.data");
    const std::string bound = "; an input holds at most 16 MB)";
    // /dev/zero never ends, so a tool that read first and measured afterwards would not come back.
    // The refusals must come from what the path is or from its size.
    const std::pair<std::string, std::string> cases[] = {
        {"encipher " + shellQuoted(huge) + " " + shellQuoted(out), huge + " is too big (3221225472 bytes" + bound},
        {"decipher " + shellQuoted(huge), huge + " is too big (3221225472 bytes" + bound},
        {"encipher /dev/zero " + shellQuoted(out), "cannot read /dev/zero: it is a device, not a regular file"},
        {"check /dev/zero", "cannot read /dev/zero: it is a device, not a regular file"},
        {"encipher " + shellQuoted(fifo) + " " + shellQuoted(out),
         "cannot read " + fifo + ": it is a FIFO, not a regular file"},
        {"check " + shellQuoted(fifo), "cannot read " + fifo + ": it is a FIFO, not a regular file"},
        {"check " + shellQuoted(dir.path()), "cannot read " + dir.path() + ": it is a folder, not a file"},
    };
    for (const auto& [arguments, message] : cases) {
        // A guard, not a measure: a tool held in the FIFO's open is ended, so the test ends.
        ToolRun run = runTool(arguments, "timeout 60 ");
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.out;
        EXPECT_NE(run.out.find("inkfist_datafile: " + message), std::string::npos) << arguments << ": " << run.out;
        // The cases share one output path, so a file made by an earlier case would fail here too.
        EXPECT_FALSE(std::filesystem::exists(out)) << arguments;
    }
}

// The output goes through the atomic write, which puts no file in the place of a FIFO.
TEST_F(DataFileToolTest, AnOutputThatIsNotARegularFileIsLeftAsItIs) {
    const std::string plain = dir.write("skill.json", json);
    const std::string fifo = dir.file("out.data");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The source is sound, so only the output can be refused. Opening a FIFO for writing waits for
    // a reader, hence the time limit here as well.
    ToolRun run = runTool("encipher " + shellQuoted(plain) + " " + shellQuoted(fifo), "timeout 60 ");
    // A refused output exits with 1, where an input of the same kind exits with 2.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("inkfist_datafile: cannot write " + fifo + " (it is a FIFO, not a regular file)"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(DataFileToolTest, BadUsageExitsWithTwo) {
    // In turn: no command, an unknown one, a path too few, a path too many, two options without
    // their value and an unknown option. The test makes none of the named files, and an absent
    // input would exit with 1, so the 2 shows that the command line is judged before a file is
    // opened.
    for (const char* arguments : {"", "shuffle a", "encipher onlyIn", "check a b", "check a --key",
                                  "check a --settings", "check a --fast"}) {
        ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.out.find("usage:"), std::string::npos) << arguments;
    }
}

}  // namespace
