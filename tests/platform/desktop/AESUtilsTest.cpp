/*
 * Tests the Base64 codec and the cipher built on it: a sealed text is Base64 over a nonce, a body
 * and a tag, and the tests decode it, damage one part and encode it again. On failure tryDecrypt
 * gives no value, while decrypt gives an empty string, so only tryDecrypt tells a bad text from a
 * sealed empty one.
 */
#include "platform/desktop/AESUtils.h"

#include <gtest/gtest.h>

#include "platform/desktop/Base64.h"

namespace {

using desktop::AESUtils;

const std::string kKey = "InkfistDataKey16";

TEST(Base64Test, EncodesAndDecodesCanonicalText) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff", 2), "AP8="},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(desktop::base64Encode(plain), text);
        EXPECT_EQ(desktop::base64Decode(text), plain) << text;
    }
    EXPECT_EQ(desktop::base64Decode("Zm9v\n"), "foo");
    // Wrong lengths, stray characters and misplaced padding all fail. So does "Zh==": its second
    // character carries bits beyond the one byte, where the canonical "Zg==" has zeros.
    for (const char* bad : {"Zm9", "Zm9v!===", "Z===", "Zm=v", "Zh==", "Zm9=Zm9v"}) {
        EXPECT_FALSE(desktop::base64Decode(bad)) << bad;
    }
}

TEST(AESUtilsTest, DecipheringGivesBackExactlyTheText) {
    // The explicit length keeps the zero byte inside "a\0b", which a plain literal would cut off.
    const std::string texts[] = {"", "{}", "{\"name\":\"\xe4\xb8\xad\xe6\x96\x87\"}\n",
                                 std::string("a\0b", 3), std::string(100000, 'x')};
    for (const auto& text : texts) {
        std::string sealed = AESUtils::encrypt(kKey, text);
        ASSERT_FALSE(sealed.empty());
        EXPECT_EQ(AESUtils::tryDecrypt(kKey, sealed), text);
    }
}

TEST(AESUtilsTest, EveryEncryptionOfOneTextDiffers) {
    std::string first = AESUtils::encrypt(kKey, "{\"coin\":100}");
    std::string second = AESUtils::encrypt(kKey, "{\"coin\":100}");
    EXPECT_NE(first, second);
    EXPECT_EQ(AESUtils::decrypt(kKey, first), AESUtils::decrypt(kKey, second));
}

TEST(AESUtilsTest, DamagedForeignOrWronglyKeyedTextsDecipherToNothing) {
    const std::string plain = "{\"coin\":100,\"gold\":5}";
    const std::string sealed = AESUtils::encrypt(kKey, plain);
    // Flipping bits in the decoded bytes keeps the Base64 valid, so the refusal must come from the
    // cipher.
    auto raw = *desktop::base64Decode(sealed);
    std::string flippedBody = raw;
    flippedBody[14] ^= 1;
    std::string flippedTag = raw;
    flippedTag.back() ^= 0x80;
    std::string flippedNonce = raw;
    flippedNonce[0] ^= 1;

    const std::pair<const char*, std::string> cases[] = {
        {"body byte changed", desktop::base64Encode(flippedBody)},
        {"tag byte changed", desktop::base64Encode(flippedTag)},
        {"nonce byte changed", desktop::base64Encode(flippedNonce)},
        {"truncated", desktop::base64Encode(raw.substr(0, raw.size() - 4))},
        {"shorter than nonce and tag", desktop::base64Encode(raw.substr(0, 20))},
        {"plain JSON", plain},
        {"foreign Base64", desktop::base64Encode(std::string(64, 'z'))},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_FALSE(AESUtils::tryDecrypt(kKey, text)) << what;
        EXPECT_EQ(AESUtils::decrypt(kKey, text), "") << what;
    }
    // This key differs from kKey in its last character only.
    EXPECT_EQ(AESUtils::decrypt("InkfistDataKey17", sealed), "");
    EXPECT_EQ(AESUtils::decrypt(kKey, sealed), plain);
}

}  // namespace
