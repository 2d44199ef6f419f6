// inkfist_datafile: the command-line hand on the game's data files (JSON enciphered with
// the desktop cipher).
//
//   inkfist_datafile encipher IN OUT [--key K]   plain JSON IN -> data file OUT (written atomically)
//   inkfist_datafile decipher IN [--key K]       data file IN -> plain text on standard output
//   inkfist_datafile check IN [--key K]          deciphers IN and parses it as JSON
//
// The key is the built-in default unless --key gives it, or --settings names the desktop
// settings file whose "dataFileKey" the host uses (so the key need not be typed).
// Exit status: 0 done, 1 a file could not be read, written, deciphered or parsed, 2 bad usage:
// an input (IN or the settings) over 16 MB (no data file is near that) or not a regular file
// (a FIFO or a device is refused, never waited on), or a settings member the host could not
// use ("dataFileKey" not a text, say). The key never appears in any output.

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/WholeFileRead.h"
#include "platform/desktop/AESUtils.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/JsonObjectFile.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

struct Arguments {
    std::string command;
    std::vector<std::string> files;
    std::string key = desktop::DesktopSettings::kDefaultDataFileKey;
    std::string settingsFile;
    bool keyGiven = false;
};

int usage(const std::string& problem) {
    std::cerr << "inkfist_datafile: " << problem << "\n"
              << "usage: inkfist_datafile encipher IN OUT [--key K | --settings FILE]\n"
              << "       inkfist_datafile decipher IN [--key K | --settings FILE]\n"
              << "       inkfist_datafile check IN [--key K | --settings FILE]\n";
    return kUsage;
}

std::optional<Arguments> parseArguments(int argc, char** argv, std::string& problem) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--key") {
            if (i + 1 >= argc) {
                problem = "--key needs a value";
                return std::nullopt;
            }
            args.key = argv[++i];
            args.keyGiven = true;
        } else if (arg == "--settings") {
            if (i + 1 >= argc) {
                problem = "--settings needs a file";
                return std::nullopt;
            }
            args.settingsFile = argv[++i];
        } else if (arg.starts_with("--")) {
            problem = "unknown option " + arg;
            return std::nullopt;
        } else if (args.command.empty()) {
            args.command = arg;
        } else {
            args.files.push_back(arg);
        }
    }
    std::size_t wanted = args.command == "encipher" ? 2 : 1;
    if (args.command != "encipher" && args.command != "decipher" && args.command != "check") {
        problem = args.command.empty() ? "no command given" : "unknown command " + args.command;
        return std::nullopt;
    }
    if (args.keyGiven && !args.settingsFile.empty()) {
        problem = "give either --key or --settings, not both";
        return std::nullopt;
    }
    if (args.files.size() != wanted) {
        problem = args.command + " takes " + std::to_string(wanted) + (wanted == 1 ? " file" : " files");
        return std::nullopt;
    }
    return args;
}

// An input file's text; nothing after a message naming `what` and the file, with the exit
// status in `status`.
std::optional<std::string> readInput(const std::string& path, const std::string& what, int& status) {
    eng::WholeFile file = eng::readWholeFile(path);
    switch (file.outcome) {
        case eng::WholeFile::Outcome::Read:
            return std::move(file.text);
        case eng::WholeFile::Outcome::TooBig:
            std::cerr << "inkfist_datafile: " << what << path << " is too big (" << file.bytesSeen
                      << (file.grew ? " or more" : "") << " bytes; an input holds at most "
                      << eng::sizeWords(eng::kMaxWholeFileBytes) << ")\n";
            status = kUsage;
            return std::nullopt;
        case eng::WholeFile::Outcome::NotARegularFile:
            std::cerr << "inkfist_datafile: cannot read " << what << path << ": it " << eng::whyNotRead(file)
                      << "\n";
            status = kUsage;
            return std::nullopt;
        case eng::WholeFile::Outcome::Unreadable:
            std::cerr << "inkfist_datafile: cannot read " << what << path << " (" << std::strerror(file.error)
                      << ")\n";
            break;
    }
    status = kFailed;
    return std::nullopt;
}

// The data-file key of the desktop settings file; nothing after a message, with the exit
// status in `status`. A damaged settings file must not quietly turn into the built-in key.
std::optional<std::string> keyFromSettings(const std::string& path, int& status) {
    const std::optional<std::string> text = readInput(path, "the settings ", status);
    if (!text) return std::nullopt;
    std::string reason;
    const std::optional<Json::Value> document = desktop::parseJsonObject(*text, reason);
    if (!document) {
        std::cerr << "inkfist_datafile: cannot read the settings " << path << ": it " << reason << "\n";
        status = kFailed;
        return std::nullopt;
    }
    const std::optional<desktop::DesktopSettings> settings = desktop::usableSettings(*document, reason);
    if (!settings) {
        std::cerr << "inkfist_datafile: the settings " << path << " " << reason << "\n";
        status = kUsage;
        return std::nullopt;
    }
    return settings->dataFileKey;
}

// The plain text of a data file, or nothing after a message, with the exit status in `status`.
std::optional<std::string> decipherFile(const std::string& path, const std::string& key, int& status) {
    auto sealed = readInput(path, "", status);
    if (!sealed) return std::nullopt;
    auto plain = desktop::AESUtils::tryDecrypt(key, *sealed);
    if (!plain) {
        std::cerr << "inkfist_datafile: " << path
                  << " does not decipher with this key (damaged, not a data file, or another key)\n";
        status = kFailed;
    }
    return plain;
}

// The game's reader at its default settings; its depth limit throws, which counts as a
// failed parse here too.
bool parseJson(const std::string& text, Json::Value& root, std::string& error) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &error);
    } catch (const std::exception& e) {
        error = std::string(e.what()) + "\n";
        return false;
    }
}

int encipher(const Arguments& args) {
    int status = 0;
    auto plain = readInput(args.files[0], "", status);
    if (!plain) return status;
    // Every data file holds one JSON value; a broken source would only show up as a
    // document the game silently leaves empty.
    Json::Value root;
    std::string error;
    if (!parseJson(*plain, root, error)) {
        std::cerr << "inkfist_datafile: " << args.files[0] << " is not JSON, so it is not enciphered:\n"
                  << error;
        return kFailed;
    }
    std::string sealed = desktop::AESUtils::encrypt(args.key, *plain);
    if (sealed.empty()) {
        std::cerr << "inkfist_datafile: enciphering " << args.files[0] << " failed\n";
        return kFailed;
    }
    std::string out = std::filesystem::absolute(args.files[1]).string();
    std::string cause;
    if (!eng::FileUtils::writeFileAtomically(out, sealed, &cause)) {
        std::cerr << "inkfist_datafile: cannot write " << args.files[1] << " (" << cause << ")\n";
        return kFailed;
    }
    return 0;
}

int decipher(const Arguments& args) {
    int status = 0;
    auto plain = decipherFile(args.files[0], args.key, status);
    if (!plain) return status;
    std::fwrite(plain->data(), 1, plain->size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kFailed;
}

std::string counted(Json::ArrayIndex n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string describe(const Json::Value& root) {
    switch (root.type()) {
        case Json::objectValue:
            return "an object of " + counted(root.size(), "member");
        case Json::arrayValue:
            return "an array of " + counted(root.size(), "element");
        case Json::stringValue:
            return "a text";
        case Json::booleanValue:
            return "a truth value";
        case Json::nullValue:
            return "null";
        default:
            return "a number";
    }
}

int check(const Arguments& args) {
    int status = 0;
    auto plain = decipherFile(args.files[0], args.key, status);
    if (!plain) return status;
    Json::Value root;
    std::string error;
    if (!parseJson(*plain, root, error)) {
        std::cerr << "inkfist_datafile: " << args.files[0] << " deciphers but is not JSON:\n" << error;
        return kFailed;
    }
    std::cout << "OK " << args.files[0] << ": " << describe(root) << ", " << plain->size()
              << " bytes of JSON\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string problem;
    auto args = parseArguments(argc, argv, problem);
    if (!args) return usage(problem);
    if (!args->settingsFile.empty()) {
        int status = 0;
        std::optional<std::string> key = keyFromSettings(args->settingsFile, status);
        if (!key) return status;
        args->key = std::move(*key);
    }
    if (args->command == "encipher") return encipher(*args);
    if (args->command == "decipher") return decipher(*args);
    return check(*args);
}
