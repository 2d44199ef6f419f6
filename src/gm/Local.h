// The language choice and the table that turns text keys into display texts.
#pragma once

#include <string>

namespace GM {

class Local {
  public:
    // The first call (or the first lookup) chooses the language and loads its table.
    static bool isEnglishVersion();
    // The table's text for the key, else the key itself.
    static std::string localString(const std::string& key);
    static std::string localAsset(const std::string& fileName);
    // Forgets the choice and the table, so the next call chooses again (tests, tools).
    static void reset();
};

}  // namespace GM
