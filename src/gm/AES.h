// The data-file cipher: reads and writes whole files through the platform's AESUtils.
#pragma once

#include <string>

namespace GM {

class AES {
  public:
    // The 16-character data-file key: the platform's "dataFileKey" setting, else the built-in
    // default (built once per process). Never log it.
    static std::string getKeyString();
    // The deciphered text of the file at the full path (empty when it does not decipher).
    static std::string getString(const std::string& fullPath);
    // The deciphered text of a data file's bytes (empty when they do not decipher).
    static std::string decipher(std::string enciphered);
    // Enciphers the text and replaces the file at the full path whole; false (logged, the
    // file left as it was) when the text could not be enciphered or written.
    static bool setString(const std::string& plainText, const std::string& fullPath);
    // The enciphered text under a key taken earlier with getKeyString (the file-write
    // queue's worker enciphers, and the platform's settings are the game loop's to read);
    // empty when the cipher fails.
    static std::string encipher(const std::string& key, std::string plainText);
};

}  // namespace GM
