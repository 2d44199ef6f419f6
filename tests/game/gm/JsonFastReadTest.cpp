// Data files parse through simdjson where it can, and must give exactly JsonCpp's result:
// the same document for what JsonCpp reads, and a refusal wherever JsonCpp refuses.
#include "gm/JsonFastRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

// The outcome of one reference parse. A fresh result means refused with a null value, so an early
// exit from the parse still reads as a refusal.
struct JsonCppResult {
    bool ok = false;
    Json::Value value;
};

// The data-file reader's own JsonCpp settings: the defaults, comments not collected.
JsonCppResult jsonCppRead(const std::string& text) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    JsonCppResult result;
    // JsonCpp reports bad syntax by returning false but throws when nesting passes its stack
    // limit. Both count as a refusal here; without the catch, a deeply nested text would end the
    // test with an exception instead of giving an answer to compare.
    try {
        result.ok = reader->parse(text.data(), text.data() + text.size(), &result.value, nullptr);
    } catch (const std::exception&) {
        result.ok = false;
    }
    return result;
}

// Same result, and the same types (an integer stays an integer).
void expectSameAsJsonCpp(const std::string& text) {
    const JsonCppResult expected = jsonCppRead(text);
    Json::Value parsed;
    const bool ok = GM::GameManager::sharedManager()->parseJsonText(text, &parsed);
    // ASSERT leaves only this helper, so a mismatch on one text is reported and the caller's loop
    // goes on to the next. The message is cut to 200 characters because some callers pass very
    // long documents.
    ASSERT_EQ(ok, expected.ok) << text.substr(0, 200);
    if (!ok) {
        // A refused text must leave the caller's value null. It is not compared with JsonCpp's
        // value, since that parser may have filled in part of the document before it gave up.
        EXPECT_TRUE(parsed.isNull());
        return;
    }
    // Equality of Json::Value includes the type, so a signed 1 and an unsigned 1 would differ
    // here.
    EXPECT_EQ(parsed, expected.value) << text.substr(0, 200);
    Json::StreamWriterBuilder writer;
    // Writing both out catches what equality misses: -0.0 == 0.0 is true for doubles, yet the two
    // are written as "-0.0" and "0.0".
    EXPECT_EQ(Json::writeString(writer, parsed), Json::writeString(writer, expected.value));
}

class JsonFastReadTest : public gametest::GameTest {};

TEST_F(JsonFastReadTest, DocumentsReadAsJsonCppReadsThem) {
    // Repeated names are tried in both orders, a scalar replaced by an object and an object by a
    // scalar. The large integers sit on either side of the type limits: 9223372036854775807 is the
    // last signed 64-bit value, 18446744073709551615 the last unsigned one, and one more no longer
    // fits an integer. The NUL is spelled as an escape, because a real one would cut these
    // literals short on their way into std::string.
    const std::string texts[] = {
        "{}",
        "[]",
        "null",
        "0",
        "-0",
        "-0.0",
        "0.0",
        "1e2",
        "1E+2",
        "-12",
        "3.25",
        "true",
        "\"s\"",
        R"({"a": 1, "a": {"b": 2}})",
        R"({"a": {"b": 2}, "a": 1})",
        R"({"big": 9223372036854775807, "bigger": 9223372036854775808, "most": 18446744073709551615,
            "beyond": 18446744073709551616, "low": -9223372036854775808, "lower": -9223372036854775809})",
        R"([1.7976931348623157e308, 5e-324, 2.2250738585072014e-308, 1e-400, 0.1, 123456789.123456789])",
        R"({"s": "quote \" slash \/ back \\ tab \t nl \n u \u00e9 \u4e0a pair \ud83d\ude00 nul \u0000 end"})",
        "{\"raw\": \"上中下\"}",
        "\xEF\xBB\xBF{\"bom\": 1}",
        " \t\r\n[ 1 , 2 ] \n",
        R"({"": "", "k": [[], {}, [[]], [{}]]})",
        // JsonCpp takes these; simdjson does not, so JsonCpp reads them.
        "{\"a\": 1} // comment",
        "/* c */ {\"a\": [1, 2,]}",
        R"({"a": 1,})",
        "{\"a\": 1} trailing",
        "[01]",
        "[1.]",
        "{\"tab\": \"a\tb\"}",
        "{\"bad\": \"\xC3\"}",
        R"({"lone": "\udc00"})",
        "1e400",
        "-1e400",
        // JsonCpp refuses these.
        "",
        "   ",
        "{",
        "[1, 2",
        "{\"a\" 1}",
        "{'a': 1}",
        "[nan]",
        "[Infinity]",
        R"({"x": "\x"})",
        R"({"hi": "\ud800"})",
        "[1,,2]",
        "{,}",
        "tru",
        "\"open",
    };
    // The same comparison serves texts that are accepted and texts that are refused; which it
    // should be comes from JsonCpp at run time, not from the position in the list.
    for (const std::string& text : texts)
        expectSameAsJsonCpp(text);
}

TEST_F(JsonFastReadTest, NumbersGetJsonCppsValues) {
    // The generator repeats its sequence for a given seed, so a failing number can be produced
    // again.
    std::mt19937_64 random(kSeed);
    std::ostringstream text;
    text << "[";
    for (int i = 0; i < 3000; ++i) {
        // The comma goes before every element but the first. A trailing comma would send the whole
        // array to JsonCpp, and the comparison would then pass without testing the fast reader's
        // numbers.
        if (i) text << ",";
        // The four shapes take turns, 750 numbers of each: whole 64-bit integers of either sign,
        // plain decimals, large exponents, and negative decimals with a small negative exponent.
        switch (i % 4) {
            case 0:
                text << static_cast<std::int64_t>(random());
                break;
            case 1:
                text << (random() % 1000000) << "." << (random() % 1000000000);
                break;
            case 2:
                // The remainder is cast to int before 300 is taken away; in the generator's
                // unsigned type, 5 - 300 would wrap to a huge number. Exponents run from -300 to
                // 299, so even 99e299 stays within a double.
                text << (random() % 100) << "e" << static_cast<int>(random() % 600) - 300;
                break;
            default:
                text << "-" << (random() % 100000) << "." << (random() % 1000) << "E-" << (random() % 30);
                break;
        }
    }
    text << "]";
    expectSameAsJsonCpp(text.str());
}

TEST_F(JsonFastReadTest, DeepNestingIsLeftToJsonCppsLimit) {
    // The depths lie on both sides of JsonCpp's default stack limit of 1000: 999 is still read,
    // while 1200 makes it throw, which counts as a refusal. The fast path must not accept the
    // deeper text.
    for (int depth : {10, 499, 600, 999, 1200}) {
        const std::string text = std::string(static_cast<std::size_t>(depth), '[') +
                                 std::string(static_cast<std::size_t>(depth), ']');
        expectSameAsJsonCpp(text);
    }
}

TEST_F(JsonFastReadTest, TheSampleConfigurationTakesTheFastPath) {
    int documents = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(INKFIST_SOURCE_DIR) + "/res/config")) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps line ends as they are stored, so the parsers see the file's exact
        // bytes.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        expectSameAsJsonCpp(text.str());
        Json::Value fast;
        // The comparison above passes even if JsonCpp did all the work. This asks the fast reader
        // directly, and only where it is available, so that a file dropping to the slow path is
        // noticed.
        if (GM::fastJsonReadAvailable()) {
            EXPECT_EQ(GM::readJsonFast(text.str(), fast), GM::FastJsonRead::Parsed) << entry.path();
        }
        ++documents;
    }
    // A minimum count keeps the test from passing on a folder with few or no JSON files, while
    // leaving room for more to be added.
    EXPECT_GE(documents, 11);
}

// Names and short texts are kept once for the process and shared by the values read;
// each value still behaves as if it held its own copy.
TEST_F(JsonFastReadTest, ReadTextsBehaveAsTheValuesOwnCopies) {
    const std::string longText(200, 'x');
    const std::string text = R"({"name": "staff", "tags": ["a", "b"], "long": ")" + longText +
                             R"(", "nul\u0000key": "x\u0000y", "": ""})";
    expectSameAsJsonCpp(text);

    GM::GameManager* manager = GM::GameManager::sharedManager();
    Json::Value parsed;
    ASSERT_TRUE(manager->parseJsonText(text, &parsed));
    // The lengths are given because a C string would end at the NUL: the name is 3 + 1 + 3 = 7
    // characters, the value 3.
    EXPECT_EQ(parsed[std::string("nul\0key", 7)].asString(), std::string("x\0y", 3));
    EXPECT_EQ(std::string(parsed["name"].asCString()), "staff");

    // The copy is changed in four ways: a text replaced, a nested element replaced, a member
    // removed and one added. If the copy shared anything that could be changed, one of these would
    // show in the original.
    Json::Value copy = parsed;
    copy["name"] = "spear";
    copy["tags"][0] = "c";
    copy.removeMember("long");
    copy["added"] = "new";
    EXPECT_EQ(parsed["name"].asString(), "staff");
    EXPECT_EQ(parsed["tags"][0].asString(), "a");
    EXPECT_EQ(parsed["long"].asString(), longText);
    EXPECT_FALSE(parsed.isMember("added"));

    // What was read outlives the document it came from, and a second read is equal.
    Json::Value tags;
    {
        // The inner scope destroys the second document while a part taken from it lives on; tags
        // is read after that.
        Json::Value once;
        ASSERT_TRUE(manager->parseJsonText(text, &once));
        tags = once["tags"];
        EXPECT_EQ(once, parsed);
    }
    EXPECT_EQ(tags[1].asString(), "b");
    Json::StreamWriterBuilder writer;
    // The same four edits are made to a value JsonCpp read itself. Equal output shows that edited
    // values, too, are written alike wherever their texts are stored.
    EXPECT_EQ(Json::writeString(writer, copy), Json::writeString(writer, [&] {
                  Json::Value expected = jsonCppRead(text).value;
                  expected["name"] = "spear";
                  expected["tags"][0] = "c";
                  expected.removeMember("long");
                  expected["added"] = "new";
                  return expected;
              }()));
}

TEST_F(JsonFastReadTest, WhatSimdjsonRefusesIsAskedOfJsonCpp) {
    Json::Value value;
    // AskJsonCpp is no verdict on the text: JsonCpp goes on to accept the comment, the trailing
    // comma and the trailing text, but refuses the empty string. "-0.0" is valid JSON and is
    // handed over all the same.
    for (const char* text : {"{\"a\": 1} // c", "{\"a\": 1,}", "{} x", "", "-0.0"})
        EXPECT_EQ(GM::readJsonFast(text, value), GM::FastJsonRead::AskJsonCpp) << text;
}

}  // namespace
