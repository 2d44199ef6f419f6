// The desktop stand-in of the app's cipher class: AES-256-GCM, the key being SHA-256 of
// the key text, a fresh random 12-byte nonce per text, the result one Base64 text of
// nonce | ciphertext | tag. Deciphering checks the tag, so a tampered, truncated or
// foreign text, or the wrong key, gives nothing.
#pragma once

#include <optional>
#include <string>

namespace desktop {

class AESUtils {
  public:
    // Empty text when enciphering fails.
    static std::string encrypt(const std::string& key, const std::string& text);
    // Empty text when the text does not decipher under the key.
    static std::string decrypt(const std::string& key, const std::string& text);
    // Tells a failure apart from an enciphered empty text.
    static std::optional<std::string> tryDecrypt(const std::string& key, const std::string& text);
};

}  // namespace desktop
