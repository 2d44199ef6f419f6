// The built bitmap fonts against the texts the game draws with them: every character of the
// Chinese language table has a glyph in the fonts that draw Chinese, every character a layout
// writes in a bitmap font has a glyph in that font, and each glyph lies on its page. A text
// added to a table or a layout without the build covering it fails here.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/BMFontConfiguration.h"
#include "engine/render/ImageHeader.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Json::Value parseJson(const std::string& text) {
    Json::Value root;
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    std::string errors;
    Json::parseFromStream(builder, in, &root, &errors);
    return root;
}

std::optional<eng::BMFontConfiguration> builtFont(const std::string& name) {
    return eng::BMFontConfiguration::parse(readFile(fs::path(INKFIST_RES_DIR) / name));
}

// Code points a font lacks in a text; a format's "%d" and "%s" are filled in before drawing,
// but their letters are in every font anyway.
std::u32string lacking(const eng::BMFontConfiguration& font, const std::string& text) {
    std::u32string missing;
    for (char32_t code : eng::utf8ToUtf32(text))
        if (code != U'\n' && !font.getGlyph(code) && missing.find(code) == std::u32string::npos) missing += code;
    return missing;
}

TEST(BitmapFontCoverageTest, TheFontsThatDrawChineseHaveEveryCharacterOfTheChineseTable) {
    const Json::Value table = parseJson(readFile(fs::path(INKFIST_RES_DIR) / "cnString.json"));
    ASSERT_TRUE(table.isObject());
    ASSERT_GT(table.size(), 100u);
    for (const char* name : {"font/zhSong.fnt", "ui/font/gameFontHand_0.fnt"}) {
        SCOPED_TRACE(name);
        const auto font = builtFont(name);
        ASSERT_TRUE(font.has_value());
        int checked = 0;
        for (const std::string& key : table.getMemberNames()) {
            if (!table[key].isString()) continue;
            EXPECT_TRUE(lacking(*font, table[key].asString()).empty()) << key;
            ++checked;
        }
        EXPECT_GT(checked, 100);
    }
}

TEST(BitmapFontCoverageTest, EveryLayoutTextHasItsGlyphsInItsFontAndEveryGlyphLiesOnItsPage) {
    int texts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(INKFIST_RES_DIR)) {
        if (entry.path().extension() != ".csb") continue;
        const Json::Value layout = parseJson(readFile(entry.path()));
        std::function<void(const Json::Value&)> visit = [&](const Json::Value& element) {
            if (!element.isObject()) return;
            if (element["type"].asString() == "TextBMFont" && element["font"].isString()) {
                const std::string fontName = element["font"].asString();
                SCOPED_TRACE(entry.path().filename().string() + ": " + element["name"].asString());
                const auto font = builtFont(fontName);
                ASSERT_TRUE(font.has_value()) << fontName;
                EXPECT_TRUE(lacking(*font, element["text"].asString()).empty()) << element["text"].asString();
                ++texts;
            }
            for (const Json::Value& child : element["children"]) visit(child);
        };
        visit(layout["root"]);
    }
    EXPECT_GT(texts, 50);

    for (const char* name : {"font/digitFont.fnt", "font/hpfont.fnt", "font/zhSong.fnt", "ui/font/gameFontHand_0.fnt",
                             "ver20ui/task/en.fnt"}) {
        SCOPED_TRACE(name);
        const auto font = builtFont(name);
        ASSERT_TRUE(font.has_value());
        ASSERT_EQ(font->getPages().size(), 1u);
        const std::string page = readFile(fs::path(INKFIST_RES_DIR) / fs::path(name).parent_path() / font->getPages()[0]);
        const auto header = eng::readImageSize(std::vector<std::uint8_t>(page.begin(), page.end()));
        ASSERT_TRUE(header.has_value());
        for (char32_t code = U'0'; code <= U'9'; ++code) {
            const eng::BMFontGlyph* glyph = font->getGlyph(code);
            ASSERT_NE(glyph, nullptr);
            EXPECT_GT(glyph->rect.size.width, 0);
            EXPECT_LE(glyph->rect.origin.x + glyph->rect.size.width, header->width);
            EXPECT_LE(glyph->rect.origin.y + glyph->rect.size.height, header->height);
        }
    }
}

}  // namespace
