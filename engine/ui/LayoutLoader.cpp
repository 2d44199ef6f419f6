/*
 * Creates node trees from layout files through a process-wide cache of parsed elements. A request
 * looks up the file name, parses the file on a miss, and hands the shared, read-only element to
 * buildElement, which makes new nodes each time. The cache has no lock, so calls must not overlap
 * across threads.
 */
#include "engine/ui/LayoutLoader.h"

#include <json/reader.h>

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/services/CachePurge.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutBuilder.h"

namespace eng::ui {

namespace {

// Keyed by the file name exactly as the caller passed it; the elements are const because several
// builds share them.
struct LayoutCache {
    std::map<std::string, std::shared_ptr<const LayoutElement>> layouts;
    bool purgerRegistered = false;
};

LayoutCache& cache() {
    static LayoutCache instance;
    return instance;
}

std::shared_ptr<const LayoutElement> parseLayoutFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || files->fullPathForFilename(file).empty()) {
        log("LayoutLoader: layout %s not found", file.c_str());
        return nullptr;
    }
    const std::string text = files->getStringFromFile(file);
    Json::Value document;
    std::string errors;
    Json::CharReaderBuilder builder;
    // Stays false when the reader throws, so an exception and an ordinary syntax error end in the
    // same log line below.
    bool parsed = false;
    try {  // the reader throws past its nesting limit
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        parsed = reader->parse(text.data(), text.data() + text.size(), &document, &errors);
    } catch (const std::exception& error) {
        errors = error.what();
    }
    if (!parsed) {
        log("LayoutLoader: layout %s is not JSON: %s", file.c_str(), errors.c_str());
        return nullptr;
    }
    const Json::Value* root = document.isObject() ? document.find("root", "root" + 4) : nullptr;
    if (!root || !root->isObject()) {
        log("LayoutLoader: layout %s has no \"root\" element", file.c_str());
        return nullptr;
    }
    return std::make_shared<const LayoutElement>(parseElement(*root));
}

}  // namespace

Node* LayoutLoader::createNode(const std::string& file) {
    LayoutCache& layouts = cache();
    if (!layouts.purgerRegistered) {
        // The flag survives purgeCache, which empties only the map, so the purger is registered
        // once.
        layouts.purgerRegistered = true;
        registerCachePurger("layouts", [] { LayoutLoader::purgeCache(); });
    }
    auto it = layouts.layouts.find(file);
    // Holds its own reference, keeping the element alive through the build even if the map is
    // cleared meanwhile.
    std::shared_ptr<const LayoutElement> element;
    if (it != layouts.layouts.end()) {
        element = it->second;
    } else {
        element = parseLayoutFile(file);
        if (!element) return nullptr;  // not cached: the file may appear later
        layouts.layouts.emplace(file, element);
    }
    return buildElement(*element, file);
}

void LayoutLoader::purgeCache() {
    cache().layouts.clear();
}

// Counts successful parses since the last purge; failed files are not included.
std::size_t LayoutLoader::getCachedLayoutCount() {
    return cache().layouts.size();
}

}  // namespace eng::ui
