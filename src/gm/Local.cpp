/*
 * Picks the display language once per process and looks display texts up in the matching JSON
 * table. Each lookup first goes through the language check, which on its first run asks the
 * platform, loads the table and stores both in one shared state. That state stays until a reset,
 * after which the next call loads again.
 */
#include "gm/Local.h"

#include <json/json.h>

#include <memory>

#include "engine/bridge/JavaBridge.h"
#include "engine/services/FileUtils.h"

namespace GM {

namespace {

struct LanguageState {
    bool loaded = false;
    bool isCN = false;
    Json::Value table;
};

LanguageState& state() {
    static LanguageState language;
    return language;
}

Json::Value parseTable(const std::string& text) {
    Json::Value table;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The reader reports bad syntax by returning false but throws on nesting that is too deep;
    // both end as a null table.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &table, nullptr)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return table;
}

}  // namespace

bool Local::isEnglishVersion() {
    LanguageState& language = state();
    if (!language.loaded) {
        language.loaded = true;
        language.isCN = eng::JniHelper::callStaticBooleanMethod("AppBridge", "isCN", "()Z");
        eng::FileUtils* files = eng::FileUtils::getInstance();
        const std::string path =
            files->fullPathForFilename(language.isCN ? "cnString.json" : "enString.json");
        language.table = path.empty() ? Json::Value() : parseTable(files->getStringFromFile(path));
        // Without a usable table the texts show as their keys, which are the Chinese texts.
        if (!language.table.isObject() || language.table.empty()) {
            language.table = Json::Value();
            language.isCN = true;
        }
    }
    return !language.isCN;
}

std::string Local::localString(const std::string& key) {
    // Called for its side effect: it makes sure the table is loaded before it is read.
    isEnglishVersion();
    const Json::Value& table = state().table;
    if (!table.isObject()) return key;
    const Json::Value* text = table.find(key.data(), key.data() + key.size());
    // A number or boolean entry is still shown, as its text.
    if (!text || text->isArray() || text->isObject()) return key;
    return text->asString();
}

std::string Local::localAsset(const std::string&) {
    return {};
}

void Local::reset() {
    state() = LanguageState();
}

}  // namespace GM
