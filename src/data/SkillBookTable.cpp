#include "data/SkillBookTable.h"

#include <algorithm>
#include <string_view>

#include "gm/GameManager.h"

namespace skillbooks {

namespace {

// The skill-book item a new player is given first (its record names the style it holds),
// and the style the configuration falls back to when that item names none of the table.
constexpr std::string_view kStartingItemId = "item_skill_book_sl";
constexpr const char* kFallbackStyleId = "whole_book_0001";

const Json::Value* recordIn(const Json::Value& document, std::string_view id) {
    if (!document.isObject() || id.empty()) return nullptr;
    const Json::Value* found = document.find(id.data(), id.data() + id.size());
    // Lookups of ids the table lacks leave null members behind: they hold no style.
    return found && found->isObject() ? found : nullptr;
}

}  // namespace

bool isInTable(const std::string& constId) {
    return isInTable(GM::GameManager::sharedManager()->getSkillBookConfigDoc(), constId);
}

bool isInTable(const Json::Value& bookTable, const std::string& constId) {
    return recordIn(bookTable, constId) != nullptr;
}

std::vector<std::string> tableIds() {
    const Json::Value& table = GM::GameManager::sharedManager()->getSkillBookConfigDoc();
    std::vector<std::string> ids;
    if (!table.isObject()) return ids;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it->isObject()) ids.push_back(it.name());
    return ids;
}

std::string startingStyleId() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    return startingStyleId(manager->getGameItemConfigDoc(), manager->getSkillBookConfigDoc());
}

std::string startingStyleId(const Json::Value& itemTable, const Json::Value& bookTable) {
    const Json::Value* item = recordIn(itemTable, kStartingItemId);
    constexpr std::string_view kKey = "realGameItemId";
    const Json::Value* style = item ? item->find(kKey.data(), kKey.data() + kKey.size()) : nullptr;
    if (style && style->isString() && isInTable(bookTable, style->asString())) return style->asString();
    return kFallbackStyleId;
}

std::vector<SkeletonFiles> skeletonsOfTheStyles(const Json::Value& bookTable) {
    std::vector<SkeletonFiles> skeletons;
    if (!bookTable.isObject()) return skeletons;
    for (auto it = bookTable.begin(); it != bookTable.end(); ++it) {
        if (!it->isObject()) continue;
        SkeletonFiles files;
        GM::GameManager::mySetStringValueWithJsonData(files.skeleton, *it, "anim_json_file");
        GM::GameManager::mySetStringValueWithJsonData(files.atlas, *it, "anim_atlas_file");
        if (files.skeleton.empty() && files.atlas.empty()) continue;
        if (std::find(skeletons.begin(), skeletons.end(), files) == skeletons.end()) skeletons.push_back(files);
    }
    return skeletons;
}

std::string describe(const Json::Value& value) {
    // An edited save can hold anything here: a log line shows the start of it.
    constexpr std::size_t kShownLength = 80;
    if (value.isNull()) return "nothing";
    std::string shown;
    if (value.isString()) {
        shown += '"';
        shown += value.asString();
        shown += '"';
    } else {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        shown = Json::writeString(builder, value);
    }
    if (shown.size() > kShownLength) shown = shown.substr(0, kShownLength) + "...";
    return shown;
}

}  // namespace skillbooks
