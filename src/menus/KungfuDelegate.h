// How the learn and upgrade popups report to the styles screen beneath them. The slot
// order is fixed; the screen implements all seven.
#pragma once

class SkillBookInfo;

class KungfuDelegate {
  public:
    virtual void KungfuPopViewGotoShopView() = 0;
    virtual void KungfuPopViewClosed() = 0;
    virtual void KungfuViewLeaved() = 0;
    // A job was started, its coins spent.
    virtual void KungfuDidUpgradeLevel(SkillBookInfo* book) = 0;
    virtual void KungfuDidLearned(SkillBookInfo* book) = 0;
    // The job is to finish now.
    virtual void KungfuUpgradeDidFinished(SkillBookInfo* book) = 0;
    virtual void KungfuLearnedDidFinished(SkillBookInfo* book) = 0;

  protected:
    // Never deleted through the interface.
    ~KungfuDelegate() = default;
};
