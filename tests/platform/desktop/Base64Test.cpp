/*
 * Checks that base64 text made by the encoder decodes back to the same bytes, and that the decoder
 * refuses malformed text.
 */
#include "platform/desktop/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Test, RoundTripsEveryTailLength) {
    std::string bytes;
    for (int n = 0; n < 260; ++n) {
        const auto decoded = desktop::base64Decode(desktop::base64Encode(bytes));
        ASSERT_TRUE(decoded.has_value()) << n;
        EXPECT_EQ(*decoded, bytes) << n;
        // Appending after the checks makes the first pass test empty input; 37 is odd, so 256
        // passes append 256 different byte values.
        bytes += static_cast<char>(n * 37);
    }
    EXPECT_EQ(desktop::base64Encode("foob"), "Zm9vYg==");
    EXPECT_EQ(*desktop::base64Decode(" Zm9vYmE=\n"), "fooba");
}

TEST(Base64Test, RejectsTextThatIsNotCanonical) {
    // "Zm9vYh==" fails on leftover bits: h is 100001, and its low four must be zero.
    for (const char* text : {"Zm9", "Zm9vYg=", "Zm=vYg==", "Zm9vYh==", "Zm9vYmF=", "Zm9v*mE=", "====", "A===",
                             "Zm9vYg==Zm9v", "Zm9v YmE=", "Zm9v\nYmE=", "Zm9vYm--", "Zm9vYmE-", "Zm9v\xffmE=",
                             "\xc3\xa9"
                             "AA"}) {
        EXPECT_FALSE(desktop::base64Decode(text).has_value()) << text;
    }
}

}  // namespace
