# The font files every picture's text is drawn with, so that a snapshot reads the same on
# every machine: DejaVu Sans (fonts-dejavu-core) for Latin letters and digits, WenQuanYi
# Micro Hei (fonts-wqy-microhei) for Chinese. scripts/setup.sh installs both.
find_file(INKFIST_LATIN_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
find_file(INKFIST_LATIN_BOLD_FONT_FILE DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
find_file(INKFIST_CJK_FONT_FILE wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy NO_DEFAULT_PATH)
foreach(font INKFIST_LATIN_FONT_FILE INKFIST_LATIN_BOLD_FONT_FILE INKFIST_CJK_FONT_FILE)
  if(NOT ${font})
    message(WARNING "fonts: ${font} not found (run scripts/setup.sh); text falls back to the system's fonts")
    set(${font} "")
  endif()
endforeach()
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
