// The view that closes a won battle: it grants the coins, the experience and a won skill
// book, lays the rewards out as a strip of cards, pops a showcase for a book or a rare
// weapon, offers to double the coins for a rewarded ad, and leads back to the hub.
#pragma once

#include <array>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/BasicLayer.h"

namespace eng {
class Ref;
namespace ui {
class TextBMFont;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace eng
class SkillBookInfo;

class BattleWinView : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/battlewin/View.csb";
    static constexpr const char* kPictureDir = "ver20ui/battlewin/";
    static constexpr float kCardStep = 357.0f;
    static constexpr float kCardGap = 126.0f;
    static constexpr float kCardY = 270.0f;
    static constexpr int kSlidingCards = 5;

    // Autoreleased; none when it cannot be initialised.
    static BattleWinView* create();
    // The victory view of a trial battle: the lent style, nothing earned, and the way back
    // to the hub. Autoreleased; none when it cannot be initialised.
    static BattleWinView* createTest(const std::string& skillBookId);
    // Hands the battle its result views (the victory, the trial's victory and the defeat).
    static void installBattleResultScreens();
    const std::string& getTrialSkillBookId() const { return trialSkillBookId_; }
    bool initCSB();

    // Gold, coins and experience; then the ids of the won skin, skill book and weapon
    // (empty: none) and the won colour (red, green, blue 0-255; all 0: none).
    void getReward(int gold, int coins, int exp, const std::string& skinId, const std::string& bookItemId,
                   const std::string& weaponItemId, const std::array<float, 3>& color);
    // Onto the running scene as "winView" with its pop-in.
    void show();
    void btnClickAction(eng::Ref* sender);
    void rewardAnimation();
    void loadClouds(eng::Node* title);
    void initVideoPlayer();
    void hidelevelAlert(eng::Ref* sender) override;

    // A weapon icon whose two characters before ".png" compare above "04".
    static bool isRareWeaponIcon(const std::string& iconFileName);

    virtual eng::Node* getRewardBG() const { return rewardBG_; }
    virtual void setRewardBG(eng::Node* node) { rewardBG_ = node; }
    virtual eng::Node* getContentNode() const { return contentNode_; }
    virtual void setContentNode(eng::Node* node) { contentNode_ = node; }
    virtual eng::Node* getAdBtn() const { return adBtn_; }
    virtual void setAdBtn(eng::Node* node) { adBtn_ = node; }
    virtual eng::Node* getCloseBtn() const { return closeBtn_; }
    virtual void setCloseBtn(eng::Node* node) { closeBtn_ = node; }
    virtual eng::Node* getVideoBG() const { return videoBG_; }
    virtual void setVideoBG(eng::Node* node) { videoBG_ = node; }
    virtual eng::Node* getCoverBG() const { return coverBG_; }
    virtual void setCoverBG(eng::Node* node) { coverBG_ = node; }
    virtual eng::ui::TextBMFont* getCoinLab() const { return coinLab_; }
    virtual void setCoinLab(eng::ui::TextBMFont* label) { coinLab_ = label; }

    std::size_t pendingShowcases() const { return showcaseNodes_.size(); }
    bool isAdReady() const { return isAdReady_; }
    bool isLevelUp() const { return isLevelUp_; }
    int getRewardCoins() const { return rewardCoins_; }

  protected:
    BattleWinView();
    ~BattleWinView() override;

  private:
    static std::set<const BattleWinView*>& liveViews();
    eng::ui::Widget* makeCard(const std::string& picture);
    void addNameText(eng::Node* card, const std::string& text);
    eng::ui::TextBMFont* addNumberText(eng::Node* card, int value);
    void addShowcase(eng::Node* showcase);
    void layOutStrip(eng::ui::ScrollView* scroll, const std::vector<eng::ui::Widget*>& cards);
    // getReward's steps: the grant, then one card for each thing won.
    SkillBookInfo* grantReward(const std::string& bookItemId, int exp, int coins);
    void addBookCard(SkillBookInfo* book, std::vector<eng::ui::Widget*>& cards);
    void addSkinCard(const std::string& skinId, std::vector<eng::ui::Widget*>& cards);
    void addWeaponCard(const std::string& weaponItemId, std::vector<eng::ui::Widget*>& cards);
    void addColorCard(const std::array<float, 3>& color, std::vector<eng::ui::Widget*>& cards);
    void addExpCard(int exp, std::vector<eng::ui::Widget*>& cards);
    void addGoldCard(int gold, std::vector<eng::ui::Widget*>& cards);
    void addCoinCard(int coins, std::vector<eng::ui::Widget*>& cards);
    void doubleCoins();
    void closeVideo();

    eng::Node* rewardBG_ = nullptr;
    eng::Node* contentNode_ = nullptr;
    eng::Node* adBtn_ = nullptr;
    eng::Node* closeBtn_ = nullptr;
    eng::Node* videoBG_ = nullptr;
    eng::Node* coverBG_ = nullptr;
    eng::ui::TextBMFont* coinLab_ = nullptr;
    std::deque<eng::RefPtr<eng::Node>> showcaseNodes_;
    int rewardCoins_ = 0;
    int rewardExp_ = 0;
    bool isAdReady_ = false;
    bool isLevelUp_ = false;
    std::string trialSkillBookId_;
};
