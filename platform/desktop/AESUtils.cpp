#include "platform/desktop/AESUtils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <string>

#include "platform/desktop/Base64.h"

namespace desktop {

namespace {

constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using Key = std::array<unsigned char, 32>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL looks an algorithm up each time it is named by its old-style getter; the game
// reads a dozen data files at start-up, so the algorithms are fetched once.
struct Algorithms {
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher{
        EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr), &EVP_CIPHER_free};
    std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> digest{EVP_MD_fetch(nullptr, "SHA256", nullptr),
                                                           &EVP_MD_free};
};

const Algorithms& algorithms() {
    static const Algorithms fetched;
    return fetched;
}

// The cipher key is the SHA-256 of the key text, so any key text gives a full 256-bit key.
// The last key text's key is kept: the game uses one key for every file.
bool deriveKey(const std::string& keyText, Key& key) {
    thread_local std::string lastKeyText;
    thread_local Key lastKey{};
    thread_local bool lastValid = false;
    if (lastValid && keyText == lastKeyText) {
        key = lastKey;
        return true;
    }
    unsigned int length = 0;
    const EVP_MD* digest = algorithms().digest.get();
    if (!digest || EVP_Digest(keyText.data(), keyText.size(), key.data(), &length, digest, nullptr) != 1 ||
        length != key.size())
        return false;
    lastKeyText = keyText;
    lastKey = key;
    lastValid = true;
    return true;
}

// One context per thread, reset before each use.
EVP_CIPHER_CTX* context() {
    thread_local CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (ctx && EVP_CIPHER_CTX_reset(ctx.get()) != 1) return nullptr;
    return ctx.get();
}

const EVP_CIPHER* cipher() {
    return algorithms().cipher.get();
}

unsigned char* bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::string AESUtils::encrypt(const std::string& key, const std::string& text) {
    Key cipherKey;
    if (!deriveKey(key, cipherKey)) return {};
    // nonce | ciphertext | tag; GCM's ciphertext is as long as the text.
    std::string sealed(kNonceSize + text.size() + kTagSize, '\0');
    unsigned char* nonce = bytes(sealed);
    unsigned char* body = nonce + kNonceSize;
    if (RAND_bytes(nonce, kNonceSize) != 1) return {};

    EVP_CIPHER_CTX* ctx = context();
    int length = 0;
    if (!ctx || !cipher() || EVP_EncryptInit_ex(ctx, cipher(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, cipherKey.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx, body, &length, bytes(text), static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, body + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, body + text.size()) != 1) {
        return {};
    }
    return base64Encode(sealed);
}

std::optional<std::string> AESUtils::tryDecrypt(const std::string& key, const std::string& text) {
    auto sealed = base64Decode(text);
    if (!sealed || sealed->size() < static_cast<std::size_t>(kNonceSize + kTagSize)) return std::nullopt;
    Key cipherKey;
    if (!deriveKey(key, cipherKey)) return std::nullopt;

    const std::size_t bodySize = sealed->size() - kNonceSize - kTagSize;
    unsigned char* nonce = bytes(*sealed);
    unsigned char* body = nonce + kNonceSize;
    unsigned char* tag = body + bodySize;

    // Deciphered in place (GCM allows it): a data file is read whole, and one buffer
    // fewer of its size is worth having beside the JSON parse.
    EVP_CIPHER_CTX* ctx = context();
    int length = 0;
    int finalLength = 0;
    if (!ctx || !cipher() || EVP_DecryptInit_ex(ctx, cipher(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, cipherKey.data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx, body, &length, body, static_cast<int>(bodySize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1 ||
        // Checks the tag: a changed byte anywhere, or another key, fails here.
        EVP_DecryptFinal_ex(ctx, body + length, &finalLength) != 1) {
        return std::nullopt;
    }
    sealed->resize(kNonceSize + static_cast<std::size_t>(length + finalLength));
    sealed->erase(0, kNonceSize);
    return std::move(*sealed);
}

std::string AESUtils::decrypt(const std::string& key, const std::string& text) {
    return tryDecrypt(key, text).value_or(std::string());
}

}  // namespace desktop
