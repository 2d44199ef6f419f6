// Hears of every change of a fighter's place or life (its position, its dead and about-to-die
// flags), so that whoever keeps fighters indexed by place stays current without walking them.
#pragma once

#include <cstddef>

class VavareraraRodida;

class FighterWatcher {
  public:
    virtual void fighterChanged(VavareraraRodida* fighter) = 0;

  protected:
    ~FighterWatcher() = default;
};
