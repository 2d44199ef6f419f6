// The game's JSON text must be byte for byte what JsonCpp's default stream writer gives:
// stored saves and the data-file tools rely on it.
#include "gm/JsonText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "support/GameTestSupport.h"
#include "support/LargePlayerRecord.h"

namespace {

// Computes the expected text afresh from JsonCpp with untouched settings. No expected text is
// stored in these tests, so they follow the JsonCpp they are built with.
std::string jsonCppText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, value);
}

Json::Value parse(const std::string& text) {
    return gametest::GameTest::parseJson(text);
}

TEST(JsonTextTest, EveryShapeOfValueIsWrittenAsJsonCppWritesIt) {
    // Empty containers appear alone, as the only child, and between filled ones, because line
    // breaks and indentation depend on what a container holds. Members given as z, a, m come out
    // sorted, since Json::Value orders them by name.
    const char* const documents[] = {
        "null",
        "0",
        "-7",
        "true",
        "\"text\"",
        "{}",
        "[]",
        "[[]]",
        "[{}]",
        "{\"a\" : {}}",
        "{\"a\" : []}",
        R"({"a":[{},[],{"b":[1,2,[3,[]]]},[{"c":{}}]],"b":{"c":{"d":{}}},"":1})",
        R"([1,[2,[3,[4,{"x":[5]}]]],{},{"y":null}])",
        R"({"z":1,"a":2,"m":{"k":[true,false,null,"s",1.5]}})",
    };
    for (const char* text : documents) {
        const Json::Value value = parse(text);
        EXPECT_EQ(GM::jsonText(value), jsonCppText(value)) << text;
    }
}

TEST(JsonTextTest, NumbersKeepJsonCppsDigits) {
    Json::Value list(Json::arrayValue);
    // Infinities and NaN have no JSON spelling and could not come from a parsed text, so they are
    // appended directly. JsonCpp still writes something for them, and the same is expected here.
    for (double d : {0.0, -0.0, 1.0, -1.0, 0.1, 1e21, 1e-7, 123456789012345678.0, 5e-324,
                     1.7976931348623157e308, 100.0, 2.5e15, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        list.append(d);
    // 0.1f widened to double is no longer 0.1 but about 0.10000000149, so it needs many more
    // digits than the 0.1 above.
    list.append(static_cast<double>(0.1f));
    list.append(Json::Value::minLargestInt);
    list.append(Json::Value::maxLargestInt);
    list.append(Json::Value::maxLargestUInt);
    list.append(0u);
    std::mt19937_64 random(12345);
    for (int i = 0; i < 2000; ++i) {
        std::uint64_t bits = random();
        double d = 0;
        // Random bits are copied into a double, which reaches tiny, huge and NaN values that
        // arithmetic on random integers would rarely give. memcpy is the defined way to do this;
        // reading through a cast pointer would break the aliasing rules.
        std::memcpy(&d, &bits, sizeof d);
        list.append(d);
        // The division is done in float and then widened, giving more values with long decimal
        // tails.
        list.append(static_cast<double>(static_cast<float>(random() % 100000) / 7.0f));
        list.append(static_cast<Json::Int64>(bits));
    }
    EXPECT_EQ(GM::jsonText(list), jsonCppText(list));
}

TEST(JsonTextTest, TextsAreQuotedAsJsonCppQuotesThem) {
    // Besides ordinary escapes, the list has malformed UTF-8: a lead byte without its follower,
    // bytes that never occur, an overlong form, an encoded surrogate and a character cut short.
    // The text with a NUL is given its length, 6, as it would otherwise end after "nul".
    const std::string texts[] = {
        "",
        "plain",
        "quote \" and \\ backslash",
        "tab\tnew\nline\rret\bbs\fff",
        std::string("nul\0in", 6),
        "\x01\x1f control",
        "slash / stays",
        "\x7f",
        "上中下",
        "emoji \xF0\x9F\x98\x80",
        "bad \xC3",
        "bad \xFF\xFE",
        "over \xC0\xAF",
        "surrogate \xED\xA0\x80",
        "cut \xE4\xB8",
        "mixed \" \xE4\xB8\x8A \n",
    };
    Json::Value object(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (const std::string& text : texts) {
        // Each text serves as a member name as well as a value, because names need the same
        // quoting.
        object[text] = text;
        list.append(text);
    }
    EXPECT_EQ(GM::jsonText(object), jsonCppText(object));
    EXPECT_EQ(GM::jsonText(list), jsonCppText(list));
}

TEST(JsonTextTest, TheSampleConfigurationIsWrittenAsJsonCppWritesIt) {
    int documents = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(INKFIST_SOURCE_DIR) + "/res/config")) {
        if (entry.path().extension() != ".json") continue;
        const Json::Value document = gametest::sampleConfig(entry.path().filename().string());
        EXPECT_EQ(GM::jsonText(document), jsonCppText(document)) << entry.path();
        ++documents;
    }
    // Guards against a pass in which the loop found hardly any files.
    EXPECT_GE(documents, 11);
}

TEST(JsonTextTest, CommentsAreLeftToJsonCpp) {
    Json::Value value = parse(R"({"a": [1, 2]})");
    // The comment sits on a nested element, so the writer has to notice it below the top level.
    value["a"][1].setComment(std::string("// two"), Json::commentAfterOnSameLine);
    GM::JsonTextWriter writer;
    // The writer declines a value that carries a comment by returning false. jsonText must still
    // give JsonCpp's text for it, comment included.
    EXPECT_FALSE(writer.value(value));
    EXPECT_EQ(GM::jsonText(value), jsonCppText(value));
}

TEST(JsonTextTest, PiecesMakeTheSameTextAsTheWholeValue) {
    GM::JsonTextWriter writer;
    // The calls name only structure and values; commas, line breaks and indentation are the
    // writer's own work. Within an object, a key comes before each value.
    writer.beginObject();
    writer.key("empty");
    writer.beginArray();
    writer.endArray();
    writer.key("list");
    writer.beginArray();
    writer.beginObject();
    writer.endObject();
    writer.integer(-3);
    writer.real(0.5);
    writer.string("s");
    writer.beginArray();
    writer.boolean(true);
    writer.endArray();
    writer.endArray();
    writer.key("n");
    writer.null();
    writer.key("u");
    writer.unsignedInteger(Json::Value::maxLargestUInt);
    writer.endObject();
    // The names were written in the order empty, list, n, u, which is also sorted order. That
    // matters because Json::Value sorts its members; keys written in another order would not match
    // this text.
    const Json::Value same =
        parse(R"({"empty":[],"list":[{},-3,0.5,"s",[true]],"n":null,"u":18446744073709551615})");
    EXPECT_EQ(writer.take(), jsonCppText(same));
}

}  // namespace
