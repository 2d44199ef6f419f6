/*
 * Opens font files with FreeType, wraps them as cairo font faces and keeps one per path in a table
 * shared by the whole process. face turns a kind into a file path fixed at build time and gets it
 * through loadFace, while needsCjkFace tells which kind a text calls for. The table keeps its
 * reference to each face, so callers must not destroy what they get.
 */
#include "engine/render/FontFaces.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"

namespace eng::fonts {

namespace {

// The mutex guards the table and the FreeType calls loadFace makes. A null ft means FreeType
// failed to start; loadFace then refuses each request.
struct Library {
    FT_Library ft = nullptr;
    std::map<std::string, cairo_font_face_t*> faces;
    std::mutex mutex;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
    }
};

Library& library() {
    // Kept for the life of the process: cairo may still hold the faces at exit.
    static Library* lib = new Library();
    return *lib;
}

// Only the address of this key matters to cairo; its content is never set.
cairo_user_data_key_t ftFaceKey;

void releaseFtFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

cairo_font_face_t* loadFace(const std::string& path, std::string& error) {
    Library& lib = library();
    // Held from the lookup to the insertion, so two threads asking for one path cannot both open
    // it.
    std::lock_guard lock(lib.mutex);
    if (auto found = lib.faces.find(path); found != lib.faces.end()) return found->second;
    if (!lib.ft) {
        error = "FreeType did not start";
        return nullptr;
    }
    FT_Face ftFace = nullptr;
    // A failed path is not remembered, so the next call tries the file again.
    if (path.empty() || FT_New_Face(lib.ft, path.c_str(), 0, &ftFace) != 0) {
        error = "cannot read the font file \"" + path + "\"";
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // cairo does not take ownership of the FreeType face. Attaching it as user data has
    // releaseFtFace free it when the cairo face goes, and not before. If attaching fails, both are
    // freed by hand, the cairo face first because it uses the other.
    if (cairo_font_face_set_user_data(face, &ftFaceKey, ftFace, releaseFtFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ftFace);
        error = "cannot keep the font file \"" + path + "\"";
        return nullptr;
    }
    lib.faces.emplace(path, face);
    return face;
}

const char* fontFile(Face which) {
    switch (which) {
        case Face::Latin: return INKFIST_LATIN_FONT_FILE;
        case Face::LatinBold: return INKFIST_LATIN_BOLD_FONT_FILE;
        case Face::Cjk: return INKFIST_CJK_FONT_FILE;
    }
    return "";
}

cairo_font_face_t* face(Face which) {
    std::string error;
    cairo_font_face_t* found = loadFace(fontFile(which), error);
    if (!found) {
        // One flag per kind, indexed by the enum's value, so the array must grow with Face.
        static std::once_flag told[3];
        std::call_once(told[static_cast<int>(which)],
                       [&] { log("fonts: %s; its text falls back to the system's fonts", error.c_str()); });
    }
    return found;
}

bool needsCjkFace(std::u32string_view text) {
    for (char32_t code : text) {
        // CJK radicals and punctuation through the unified ideographs, the compatibility
        // forms and the full-width forms.
        if ((code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFFEF) || code >= 0x20000)
            return true;
    }
    return false;
}

// Malformed bytes become U+FFFD, which lies outside the ranges above, so broken text alone does
// not select the CJK face.
bool needsCjkFace(std::string_view utf8) { return needsCjkFace(utf8ToUtf32(utf8)); }

}  // namespace eng::fonts
