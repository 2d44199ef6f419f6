/*
 * Turns a text manifest into a Manifest and compares the quoted includes found under its folders
 * with the declared links. parseManifest fills the structure; checkLayers takes it, has reachOf
 * expand the direct links into the full set each layer may use, then walks the layers' folders. An
 * include line goes through resolve to a file on disk, through layerOf to the layer owning that
 * file, and becomes a finding if that owner is outside the including layer's reach. Ownership is
 * decided on root-relative, '/'-separated text, so paths pass through relativeTo before layerOf
 * sees them.
 */
#include "tools/layercheck/LayerGraph.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layercheck {

namespace {

// Empty pieces are dropped, so "a,,b" gives two parts and an empty list field gives an empty
// vector, not one empty name.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// layerOf expects a '/' right after the folder's name, so "src/ui/" left untrimmed would not match
// "src/ui/a.h".
std::string trimSlashes(std::string dir) {
    while (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// "folder/Name.*": the files of the folder whose names start so, a layer of its own.
bool isFilePattern(const std::string& dir) {
    return !dir.empty() && dir.back() == '*';
}

// The folder to walk for the files of `dir`.
std::string folderOf(const std::string& dir) {
    return isFilePattern(dir) ? fs::path(dir).parent_path().generic_string() : dir;
}

// The layer whose folder holds `relative` (the longest matching folder), or none.
const Layer* layerOf(const Manifest& manifest, const std::string& relative) {
    const Layer* best = nullptr;
    std::size_t bestLength = 0;
    for (const Layer& layer : manifest.layers) {
        for (const std::string& dir : layer.dirs) {
            // A pattern is compared without its '*' as a plain prefix. A folder must be followed
            // by '/', so "src/ui" does not claim "src/uikit/a.h"; the size test comes first to
            // keep that index in range.
            const bool inside = isFilePattern(dir)
                                    ? relative.compare(0, dir.size() - 1, dir, 0, dir.size() - 1) == 0
                                    : relative.size() > dir.size() &&
                                          relative.compare(0, dir.size(), dir) == 0 &&
                                          relative[dir.size()] == '/';
            // "src/a/Foo.*" (11 characters) beats "src/a" (5), which is how a pattern takes its
            // files out of the folder's layer. On equal lengths the layer declared first stays.
            if (inside && dir.size() > bestLength) {
                best = &layer;
                bestLength = dir.size();
            }
        }
    }
    return best;
}

std::string relativeTo(const fs::path& root, const fs::path& file) {
    // Works on the text alone: ".." is folded first, so root/src/a/../b/x.h becomes "src/b/x.h".
    return fs::path(file).lexically_normal().lexically_relative(root).generic_string();
}

// Where a quoted include is found: beside the including file, then in the include roots.
std::optional<fs::path> resolve(const Manifest& manifest, const fs::path& includer, const std::string& name) {
    std::vector<fs::path> candidates{includer.parent_path() / name};
    for (const std::string& dir : manifest.includeRoots)
        candidates.push_back(fs::path(manifest.root) / dir / name);
    for (const fs::path& candidate : candidates) {
        // With an error code, a candidate that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ignored;
        if (fs::is_regular_file(candidate, ignored)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

using Reach = std::map<std::string, std::set<std::string>>;

// What each layer reaches through its links; a link back to a layer on the current path is
// a cycle, reported once per layer it closes on.
Reach reachOf(const Manifest& manifest, std::vector<Finding>& findings) {
    std::map<std::string, const Layer*> byName;
    for (const Layer& layer : manifest.layers)
        byName[layer.name] = &layer;
    Reach reach;
    std::set<std::string> done;
    std::set<std::string> onPath;
    std::function<void(const Layer&)> visit = [&](const Layer& layer) {
        if (done.count(layer.name)) return;
        onPath.insert(layer.name);
        // Inserting into a std::map leaves references valid, so `mine` survives the entries that
        // nested visits add.
        std::set<std::string>& mine = reach[layer.name];
        for (const std::string& link : layer.links) {
            auto it = byName.find(link);
            if (it == byName.end()) continue;
            if (onPath.count(link)) {
                findings.push_back(
                    {"", 0, "the layers " + layer.name + " and " + link + " link each other in a cycle"});
                // Following this link would recurse without end.
                continue;
            }
            // The linked layer is completed before its set is copied: if ui links game and game
            // links base, reach[game] is {base} first, then reach[ui] becomes {game, base}.
            visit(*it->second);
            mine.insert(link);
            mine.insert(reach[link].begin(), reach[link].end());
        }
        // Only the current chain may stay on the path; otherwise a layer linked by two siblings
        // would be reported as a cycle on the second visit.
        onPath.erase(layer.name);
        done.insert(layer.name);
    };
    for (const Layer& layer : manifest.layers)
        visit(layer);
    return reach;
}

bool isSource(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

}  // namespace

std::optional<Manifest> parseManifest(const std::string& text, std::string& error) {
    Manifest manifest;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Cut by hand because split() drops empty fields: "layer|base|src/base|" must still give
        // four, the last meaning no links.
        for (std::size_t bar = line.find('|');; bar = line.find('|', start)) {
            fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (fields[0] == "root" && fields.size() == 2) {
            manifest.root = trimSlashes(fields[1]);
        } else if (fields[0] == "include" && fields.size() == 2) {
            manifest.includeRoots = split(fields[1], ',');
        } else if (fields[0] == "layer" && fields.size() == 4 && !fields[1].empty()) {
            Layer layer{fields[1], {}, split(fields[3], ',')};
            for (const std::string& dir : split(fields[2], ','))
                layer.dirs.push_back(trimSlashes(dir));
            manifest.layers.push_back(std::move(layer));
        } else {
            // One malformed line rejects the whole manifest.
            error = "line " + std::to_string(number) + " is no root, include or layer record: " + line;
            return std::nullopt;
        }
    }
    // Also catches a root made only of slashes, which trimming leaves empty.
    if (manifest.root.empty()) {
        error = "the manifest names no root";
        return std::nullopt;
    }
    return manifest;
}

std::vector<Finding> checkLayers(const Manifest& manifest) {
    std::vector<Finding> findings;
    const Reach reach = reachOf(manifest, findings);
    const fs::path root(manifest.root);
    // Captures the name between the quotes; angle-bracket includes do not match.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const Layer& layer : manifest.layers) {
        for (const std::string& dir : layer.dirs) {
            std::error_code failed;
            fs::recursive_directory_iterator it(root / folderOf(dir), failed), end;
            if (failed) {
                findings.push_back({dir, 0, "the folder of layer " + layer.name + " cannot be read"});
                continue;
            }
            for (; it != end; it.increment(failed)) {
                if (failed) break;
                if (!it->is_regular_file() || !isSource(it->path())) continue;
                const std::string file = relativeTo(root, it->path());
                // A file in a nested layer's folder is checked as that layer's.
                if (layerOf(manifest, file) != &layer) continue;
                std::ifstream in(it->path());
                std::string text;
                int number = 0;
                while (std::getline(in, text)) {
                    ++number;
                    std::smatch match;
                    // The plain search spares lines without the word the costlier regex.
                    if (text.find("include") == std::string::npos ||
                        !std::regex_search(text, match, includeLine))
                        continue;
                    const std::optional<fs::path> target = resolve(manifest, it->path(), match[1].str());
                    if (!target) continue;  // not one of ours
                    const Layer* owner = layerOf(manifest, relativeTo(root, *target));
                    // A target found on disk but under no declared layer is not judged, and a
                    // layer may include itself freely.
                    if (!owner || owner == &layer) continue;
                    const auto reached = reach.find(layer.name);
                    if (reached != reach.end() && reached->second.count(owner->name)) continue;
                    findings.push_back({file, number,
                                        "includes " + match[1].str() + ": " + layer.name + " does not link " +
                                            owner->name +
                                            " (a lower layer reaches a higher one through a hook)"});
                }
            }
        }
    }
    return findings;
}

}  // namespace layercheck
