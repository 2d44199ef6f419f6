// Builds node trees from layout files (our JSON layout format, LayoutFormat.md). Each
// file is read and parsed once and kept; every createNode builds a fresh tree.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng::ui {

class LayoutLoader {
  public:
    // The root node of the layout, autoreleased; nullptr and a log line when the file is
    // missing or malformed.
    static Node* createNode(const std::string& file);
    // Drops every parsed layout (the director's cache purge calls it).
    static void purgeCache();
    static std::size_t getCachedLayoutCount();
};

}  // namespace eng::ui
