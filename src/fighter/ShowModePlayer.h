// A fighter for menu screens: it animates, fades in and out through its shader and follows
// its root motion, with no battle scene behind it, no sound and no shown team marker.
#pragma once

#include "fighter/VavareraraRodida.h"

class SkillBookInfo;

class ShowModePlayer : public VavareraraRodida {
  public:
    // The styles screen's demo fighter for the book, with the player's level, weapon and
    // skin; invisible until it fades in. The flag changes nothing. Autoreleased, or none.
    static ShowModePlayer* create(SkillBookInfo* book, bool unused);
    // A still fighter of the role the book names, in the player's skin, that never fades.
    static ShowModePlayer* create(SkillBookInfo* book);
    // A still fighter of the default style at the given role scale; no frame step runs,
    // so it only plays what its screen sets.
    static ShowModePlayer* create(float roleScale);

    explicit ShowModePlayer(bool isCPU);

    // Before each demonstration: fade in again from nothing, sample the root afresh.
    void resetState();
    void beginFadeOut();

    void update(float dt) override;

    float showFade = 0;  // 0 invisible .. 1 fully shown
    bool isFadingOut = false;
    bool isFadeFinished = false;

  protected:
    ~ShowModePlayer() override;

  private:
    void stepFade();
    void followRootMotion(float dt);
    void placeShadow();
    void measureSpeed(float dt);
    void setShowScale(float value);
};
