// The desktop side's small JSON files: every bad file is refused with its reason, never with
// an exception; a file too big is refused before it is read, and one that is not a regular
// file before it is opened for a read.
#include "platform/desktop/JsonObjectFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <utility>

#include "tests/engine/services/Sandbox.h"

namespace {

using inkfist_test::TempDir;

std::string nested(int depth, bool closed) {
    std::string text(static_cast<std::size_t>(depth), '[');
    if (closed) text += std::string(static_cast<std::size_t>(depth), ']');
    return text;
}

std::string nestedObject(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += "{\"a\": ";
    text += "1";
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

TEST(JsonObjectFileTest, EveryBadFileIsRefusedWithItsReason) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("folder.json"));
    struct Case {
        std::string name;
        std::string text;  // written unless the case is the missing file or the folder
        const char* reason;
    };
    const Case cases[] = {
        {"nested-999.json", nested(999, false), "is not a JSON object: it is not JSON (Line 1, Column 1000"},
        {"nested-1000.json", nested(1000, false), "it nests 1000 levels deep or more"},
        {"nested-100000.json", nested(100000, false), "it nests 1000 levels deep or more"},
        {"closed-1001.json", nested(1001, true), "it nests 1000 levels deep or more"},
        {"object-1000.json", nestedObject(1000), "it nests 1000 levels deep or more"},
        {"closed-999.json", nested(999, true), "is not a JSON object: it holds an array"},
        {"empty.json", "", "is empty"},
        {"blank.json", " \n\t ", "is not a JSON object: it is not JSON ("},
        {"broken.json", "{\"rankingList\": ", "is not a JSON object: it is not JSON ("},
        {"list.json", "[1, 2]", "is not a JSON object: it holds an array"},
        {"number.json", "42", "is not a JSON object: it holds a number"},
        {"text.json", "\"answers\"", "is not a JSON object: it holds a text"},
        {"null.json", "null", "is not a JSON object: it holds null"},
        // Read strictly: a lenient reader takes each of these for the object it begins with.
        {"two-objects.json", R"({"isCN": true} {"isCN": false})",
         "is not a JSON object: it is not JSON (Line 1, Column 16 Extra non-whitespace after JSON value.)"},
        {"trailing-comma.json", "{\"isCN\": true,\n}", "is not a JSON object: it is not JSON (Line 2, Column 1"},
        {"trailing-comma-in-list.json", R"({"rankingList": [1, 2,]})", "is not a JSON object: it is not JSON ("},
        {"duplicate-key.json", R"({"isCN": true, "isCN": false})",
         "is not a JSON object: it is not JSON (Line 1, Column 16 Duplicate key: 'isCN')"},
        {"after-nul.json", std::string("{\"isCN\": true}\0{\"isCN\": false}", 30),
         "is not a JSON object: it is not JSON (Line 1, Column 15 A NUL byte, which no JSON text holds.)"},
        {"missing.json", "", "cannot be read (No such file or directory)"},
        {"folder.json", "", "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        const std::string path = c.name == "missing.json" || c.name == "folder.json" ? dir.file(c.name)
                                                                                   : dir.write(c.name, c.text);
        std::string reason;
        std::optional<Json::Value> document;
        EXPECT_NO_THROW(document = desktop::readJsonObjectFile(path, reason)) << c.name;
        EXPECT_FALSE(document) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

TEST(JsonObjectFileTest, AnObjectWithinTheLimitsIsRead) {
    TempDir dir;
    std::string reason;
    const auto answers = desktop::readJsonObjectFile(dir.write("answers.json", R"({"rankingList": {"code": 1}})"), reason);
    ASSERT_TRUE(answers) << reason;
    EXPECT_EQ((*answers)["rankingList"]["code"].asInt(), 1);
    // 999 levels is as deep as the parser goes.
    const auto deep = desktop::readJsonObjectFile(dir.write("deep.json", nestedObject(999)), reason);
    ASSERT_TRUE(deep) << reason;
    EXPECT_TRUE(deep->isMember("a"));
}

TEST(JsonObjectFileTest, AFileOverTheBoundIsRefusedBeforeItIsRead) {
    TempDir dir;
    // A sparse 2 GB file: reading it whole would take gigabytes of memory.
    const std::string huge = dir.file("huge.json");
    dir.write("huge.json", "{");
    std::filesystem::resize_file(huge, 2ull * 1024 * 1024 * 1024);
    std::string reason;
    EXPECT_FALSE(desktop::readJsonObjectFile(huge, reason));
    EXPECT_EQ(reason, "is too big (2147483648 bytes; such a file holds at most 16 MB)");

    // The bound itself is allowed, a byte more is not.
    const std::string object = R"({"a": 1})";
    const std::string exact = dir.write("exact.json", object);
    EXPECT_TRUE(desktop::readJsonObjectFile(exact, reason, object.size())) << reason;
    EXPECT_FALSE(desktop::readJsonObjectFile(exact, reason, object.size() - 1));
    EXPECT_EQ(reason, "is too big (8 bytes; such a file holds at most 7 bytes)");

}

// A FIFO would hold the host in its open until something wrote to it, and a device of endless
// zeros is no file: each is refused at once, with what it is.
TEST(JsonObjectFileTest, WhatIsNotARegularFileIsRefusedWithoutWaitingForIt) {
    TempDir dir;
    const std::string fifo = dir.file("settings.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        auto reading = std::async(std::launch::async, [&c] {
            std::string reason;
            const bool read = desktop::readJsonObjectFile(c.path, reason, 100000).has_value();
            return std::make_pair(read, reason);
        });
        // A guard, not a measure: a reader held in the FIFO's open is let go, so the test ends.
        if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << c.path << ": the read waits";
        }
        const auto [read, reason] = reading.get();
        EXPECT_FALSE(read) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
}

}  // namespace
