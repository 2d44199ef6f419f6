// The lasting store hands out one NUL-terminated copy per text, and copies nothing it
// should not keep: a long text, a text holding a NUL, or anything once it is full.
#include "gm/LastingTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using GM::LastingTexts;

TEST(LastingTextsTest, EachTextIsKeptOnceAndReadsBackWhole) {
    LastingTexts store(1 << 20);
    const auto held = store.hold();
    const char* id = store.keep("skill_0001");
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id, "skill_0001");
    EXPECT_EQ(store.keep(std::string("skill_") + "0001"), id) << "the same text, from elsewhere";
    EXPECT_NE(store.keep("skill_0002"), id);
    EXPECT_NE(store.keep("skill_000"), id) << "a prefix is another text";
    const char* empty = store.keep("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");

    // Thousands of texts: the table grows and every text is still found where it was.
    std::vector<const char*> kept;
    for (int n = 0; n < 5000; ++n)
        kept.push_back(store.keep("item_" + std::to_string(n)));
    for (int n = 0; n < 5000; ++n) {
        ASSERT_EQ(store.keep("item_" + std::to_string(n)), kept[n]);
        EXPECT_EQ(std::string(kept[n]), "item_" + std::to_string(n));
    }
    EXPECT_EQ(store.keep("skill_0001"), id);
}

TEST(LastingTextsTest, WhatItDoesNotKeepIsLeftToTheCaller) {
    LastingTexts store(32);
    const auto held = store.hold();
    struct Case {
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {std::string(LastingTexts::kMaxLength, 'a'), false},  // fills more than the store holds
        {std::string(LastingTexts::kMaxLength + 1, 'b'), false},
        {std::string("a\0b", 3), false},
        {"short", true},
        {std::string(26, 'c'), false},  // 6 + 27 bytes: past the 32 the store holds
        {std::string(25, 'd'), true},   // 6 + 26 = 32: the last that fits
        {"e", false},
        {"short", true},  // kept before it was full
    };
    for (const Case& c : cases) {
        const char* kept = store.keep(c.text);
        EXPECT_EQ(kept != nullptr, c.kept) << c.text.size() << " bytes";
        if (kept) {
            EXPECT_EQ(std::string(kept), c.text);
        }
    }
    EXPECT_EQ(store.keptBytes(), 32u);

    // And past the most texts it holds, whatever their size.
    LastingTexts many(std::size_t{16} << 20);
    const auto heldMany = many.hold();
    for (std::size_t n = 0; n < LastingTexts::kMaxTexts; ++n)
        ASSERT_NE(many.keep(std::to_string(n)), nullptr) << n;
    EXPECT_EQ(many.keep("one more"), nullptr);
    EXPECT_STREQ(many.keep("12345"), "12345") << "a kept text is still found";
    EXPECT_EQ(many.keptTexts(), LastingTexts::kMaxTexts);
}

TEST(LastingTextsTest, TheSharedStoreTakesShortTextsOnly) {
    LastingTexts& shared = LastingTexts::shared();
    const auto held = shared.hold();
    EXPECT_EQ(&LastingTexts::shared(), &shared);
    EXPECT_NE(shared.keep("name"), nullptr);
    EXPECT_EQ(shared.keep(std::string(LastingTexts::kMaxLength + 1, 'x')), nullptr);
}

}  // namespace
