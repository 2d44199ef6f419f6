// The fonts every picture's text is drawn with: the build's own font files (DejaVu Sans for
// Latin text, WenQuanYi Micro Hei for Chinese), loaded once with FreeType, so that system-font
// labels and the resource builder's glyph pages look the same on every machine.
#pragma once

#include <string>
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace eng::fonts {

enum class Face { Latin, LatinBold, Cjk };

// The face of a font file (its first face), kept for the life of the process; nullptr, with
// the reason in `error`, when the file can't be read as a font.
cairo_font_face_t* loadFace(const std::string& path, std::string& error);

// The build's face of that kind; nullptr (and one log line per kind) when its file is missing.
cairo_font_face_t* face(Face which);

// Latin text draws with the Latin face; a text with a character from the CJK blocks, which
// that face lacks, draws with the CJK face, which has Latin letters too.
bool needsCjkFace(std::u32string_view text);
bool needsCjkFace(std::string_view utf8);

// The build's font file of that kind ("" when there is none).
const char* fontFile(Face which);

}  // namespace eng::fonts
