/*
 * Folds the fragments one by one into a single JSON object, checking each file in full before
 * adding its entries. The first failure ends the merge with a message that starts with the file's
 * path, and the output text stays untouched. Keys come out sorted, so fragment order does not
 * change a successful result.
 */
#include "LanguageMerge.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace resbuild {

namespace {

bool readObject(const std::string& path, Json::Value& object, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    Json::CharReaderBuilder builder;
    // Without this, a key repeated inside one file would silently keep its last value, unseen by
    // the check between fragments.
    builder["rejectDupKeys"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Nesting beyond the reader's stack limit throws instead of returning false.
    try {
        if (!reader->parse(content.data(), content.data() + content.size(), &object, &errors)) {
            error = path + ": not JSON: " + errors;
            return false;
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (!object.isObject()) {
        error = path + ": not one object of key to text";
        return false;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it->isString()) {
            error = path + ": the value of \"" + it.name() + "\" is not a text";
            return false;
        }
    }
    return true;
}

}  // namespace

bool mergeLanguageFragments(const std::vector<std::string>& fragmentPaths, std::string& mergedText,
                            std::string& error) {
    Json::Value merged(Json::objectValue);
    for (const std::string& path : fragmentPaths) {
        Json::Value fragment;
        if (!readObject(path, fragment, error)) return false;
        for (auto it = fragment.begin(); it != fragment.end(); ++it) {
            const std::string key = it.name();
            // Repeats with equal text pass: "a" as "x" twice gives one entry, "x" then "y" fails.
            if (merged.isMember(key) && merged[key] != *it) {
                error = path + ": \"" + key + "\" is already given another text";
                return false;
            }
            merged[key] = *it;
        }
    }
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    mergedText = Json::writeString(writer, merged);
    return true;
}

}  // namespace resbuild
