// What the learn and upgrade popups tell the styles screen beneath them, until the styles
// screen brings its own delegate interface (it can implement or adapt this one).
#pragma once

class SkillBookInfo;

class KungfuPopupListener {
  public:
    virtual ~KungfuPopupListener() = default;
    virtual void KungfuDidLearned(SkillBookInfo* book) = 0;
    virtual void KungfuDidUpgradeLevel(SkillBookInfo* book) = 0;
    virtual void KungfuLearnedDidFinished(SkillBookInfo* book) = 0;
    virtual void KungfuUpgradeDidFinished(SkillBookInfo* book) = 0;
    virtual void KungfuPopViewClosed() = 0;
};
