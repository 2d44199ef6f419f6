// inkfist_resbuild: the build's helper for the runtime resource folder.
//   inkfist_resbuild merge-lang OUT FRAGMENT...   merge language-table fragments
//   inkfist_resbuild sounds LIST OUTDIR           a silent placeholder for each name in LIST
//   inkfist_resbuild pictures LIST OUTDIR         a placeholder PNG of each listed name and size
//   inkfist_resbuild glyphs LIST OUTDIR TEXT...   each listed bitmap font's ".fnt" and glyph
//                                                 page, with the Chinese characters of TEXT
//   inkfist_resbuild charmaps LIST OUTDIR         each listed character map's picture
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GlyphPage.h"
#include "LanguageMerge.h"
#include "PlaceholderPicture.h"
#include "SilentWave.h"
#include "engine/render/FontFaces.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: inkfist_resbuild merge-lang OUT FRAGMENT...\n"
                 "       inkfist_resbuild sounds LIST OUTDIR\n"
                 "       inkfist_resbuild pictures LIST OUTDIR\n"
                 "       inkfist_resbuild glyphs LIST OUTDIR TEXT...\n"
                 "       inkfist_resbuild charmaps LIST OUTDIR\n");
    return 2;
}

// False, never an exception, when the folder can't be made (a file stands in its way)
// or the file can't be written.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) return false;
    }
    if (std::filesystem::is_directory(path, error)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

int mergeLang(const std::string& outPath, const std::vector<std::string>& fragments) {
    std::string merged;
    std::string error;
    if (!resbuild::mergeLanguageFragments(fragments, merged, error)) {
        std::fprintf(stderr, "inkfist_resbuild: %s\n", error.c_str());
        return 1;
    }
    if (!writeFile(outPath, merged)) {
        std::fprintf(stderr, "inkfist_resbuild: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

// A name that climbs out of OUTDIR or starts at the file-system root would write outside the
// resource folder.
bool staysInside(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// Calls `visit` with each line of LIST and its number, blank lines and lines starting with
// '#' skipped; the first non-zero answer stops the walk and is returned.
int forEachListLine(const std::string& listPath, const std::function<int(const std::string&, int)>& visit) {
    std::ifstream list(listPath);
    if (!list) {
        std::fprintf(stderr, "inkfist_resbuild: cannot read %s\n", listPath.c_str());
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(list, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        if (const int status = visit(line, number)) return status;
    }
    return 0;
}

// LIST holds one file name per line (relative to OUTDIR); blank lines and lines starting
// with '#' are skipped.
int makeSounds(const std::string& listPath, const std::string& outDir) {
    const std::string wave = resbuild::silentWave();
    return forEachListLine(listPath, [&](const std::string& name, int) {
        if (!staysInside(name)) {
            std::fprintf(stderr, "inkfist_resbuild: %s: \"%s\" would be written outside %s\n",
                         listPath.c_str(), name.c_str(), outDir.c_str());
            return 1;
        }
        if (!writeFile(std::filesystem::path(outDir) / name, wave)) {
            std::fprintf(stderr, "inkfist_resbuild: cannot write %s/%s\n", outDir.c_str(), name.c_str());
            return 1;
        }
        return 0;
    });
}

// LIST holds "name WIDTHxHEIGHT" per line (name relative to OUTDIR); blank lines and lines
// starting with '#' are skipped. A malformed line stops the build: a picture silently
// missing would only show up as a wrong size somewhere far away.
int makePictures(const std::string& listPath, const std::string& outDir) {
    return forEachListLine(listPath, [&](const std::string& line, int number) {
        const auto entry = resbuild::parsePictureLine(line);
        if (!entry || !staysInside(entry->name)) {
            std::fprintf(stderr, "inkfist_resbuild: %s:%d: expected \"name WIDTHxHEIGHT\"\n",
                         listPath.c_str(), number);
            return 1;
        }
        if (!writeFile(std::filesystem::path(outDir) / entry->name,
                       resbuild::placeholderPng(entry->name, entry->width, entry->height, entry->nineSlice))) {
            std::fprintf(stderr, "inkfist_resbuild: cannot write %s/%s\n", outDir.c_str(),
                         entry->name.c_str());
            return 1;
        }
        return 0;
    });
}

// LIST holds "FNT-PATH PIXEL-SIZE regular|bold latin|latin+cn" per line (path relative to
// OUTDIR); a "latin+cn" font also gets every character above ASCII found in the TEXT files
// (the Chinese language tables and the layouts), so a new text is covered by the next build.
int makeGlyphs(const std::string& listPath, const std::string& outDir, const std::vector<std::string>& texts) {
    std::u32string chinese;
    for (const std::string& path : texts) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "inkfist_resbuild: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        resbuild::collectCharacters(text, chinese);
    }
    return forEachListLine(listPath, [&](const std::string& line, int number) {
        const auto entry = resbuild::parseFontLine(line);
        if (!entry || !staysInside(entry->fntPath)) {
            std::fprintf(stderr,
                         "inkfist_resbuild: %s:%d: expected \"FNT-PATH PIXEL-SIZE regular|bold latin|latin+cn\"\n",
                         listPath.c_str(), number);
            return 1;
        }
        const std::filesystem::path fnt(entry->fntPath);
        resbuild::BitmapFontRequest request;
        request.face = fnt.stem().string();
        request.pageFile = fnt.stem().string() + ".png";
        request.pixelSize = entry->pixelSize;
        request.bold = entry->bold;
        if (entry->chinese) request.characters = chinese;
        std::string error;
        const auto font = resbuild::renderBitmapFont(
            request, eng::fonts::face(entry->bold ? eng::fonts::Face::LatinBold : eng::fonts::Face::Latin),
            eng::fonts::face(eng::fonts::Face::Cjk), error);
        if (!font) {
            std::fprintf(stderr, "inkfist_resbuild: %s:%d: %s\n", listPath.c_str(), number, error.c_str());
            return 1;
        }
        const std::filesystem::path out = std::filesystem::path(outDir) / fnt;
        if (!writeFile(out, font->fnt) || !writeFile(out.parent_path() / request.pageFile, font->png)) {
            std::fprintf(stderr, "inkfist_resbuild: cannot write %s\n", out.string().c_str());
            return 1;
        }
        return 0;
    });
}

// LIST holds "PNG-PATH CELLWxCELLH FIRST-CHAR COUNT" per line (path relative to OUTDIR).
int makeCharMaps(const std::string& listPath, const std::string& outDir) {
    return forEachListLine(listPath, [&](const std::string& line, int number) {
        const auto entry = resbuild::parseCharMapLine(line);
        if (!entry || !staysInside(entry->pngPath)) {
            std::fprintf(stderr, "inkfist_resbuild: %s:%d: expected \"PNG-PATH CELLWxCELLH FIRST-CHAR COUNT\"\n",
                         listPath.c_str(), number);
            return 1;
        }
        std::string error;
        const auto png = resbuild::renderCharMap(eng::fonts::face(eng::fonts::Face::LatinBold), entry->cellWidth,
                                                 entry->cellHeight, entry->first, entry->count, error);
        if (!png) {
            std::fprintf(stderr, "inkfist_resbuild: %s:%d: %s\n", listPath.c_str(), number, error.c_str());
            return 1;
        }
        if (!writeFile(std::filesystem::path(outDir) / entry->pngPath, *png)) {
            std::fprintf(stderr, "inkfist_resbuild: cannot write %s/%s\n", outDir.c_str(), entry->pngPath.c_str());
            return 1;
        }
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "merge-lang") {
        return mergeLang(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (args.size() == 3 && args[0] == "sounds") return makeSounds(args[1], args[2]);
    if (args.size() == 3 && args[0] == "pictures") return makePictures(args[1], args[2]);
    if (args.size() == 3 && args[0] == "charmaps") return makeCharMaps(args[1], args[2]);
    if (args.size() >= 3 && args[0] == "glyphs")
        return makeGlyphs(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    return usage();
}
