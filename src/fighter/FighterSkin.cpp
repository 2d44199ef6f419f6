// A fighter's looks: the skin mixed by one shader from the body, leg, arm and weapon
// pictures with the skin's tint, skeleton attachments and scale, the developer label, and
// the two level formulas kept with them.
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/SkinTint.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "gm/GameManager.h"

namespace {
constexpr const char* kVertexShader = "shader/normal.vsh";
constexpr const char* kMixShader = "shader/mix.fsh";
constexpr const char* kMissingPartPicture = "10.png";
constexpr const char* kDefaultWeaponPicture = "items/weapon/weaponStaff.png";

// A part without a picture of its own gets the fallback picture. The result is null when that
// can't be loaded either.
eng::Texture2D* partTexture(const std::string& partId) {
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    if (eng::Texture2D* texture = cache->addImage(partId + ".png")) return texture;
    return cache->addImage(kMissingPartPicture);
}

// One program of the two shader files for every fighter; the files are read once.
eng::GLProgram* mixProgram() {
    eng::GLProgramCache* cache = eng::GLProgramCache::getInstance();
    // The program is cached under the fragment shader's name. A failed build is not cached, so the
    // next call tries again.
    if (eng::GLProgram* program = cache->getGLProgram(kMixShader)) return program;
    eng::GLProgram* program = eng::GLProgram::createWithFilenames(kVertexShader, kMixShader);
    if (program) cache->addGLProgram(program, kMixShader);
    return program;
}
}  // namespace

// Stores the skin and picks the pictures first, then hands them to the skeleton if there is one.
// With newShader the skeleton gets a new state; without it the present state is updated in place.
void VavareraraRodida::setSkin(const SkinInfo& skin, bool newShader) {
    skinInfo = skin;
    eng::Texture2D* body = partTexture(skinInfo.bodyId);
    eng::Texture2D* leg = partTexture(skinInfo.legId);
    eng::Texture2D* arm = partTexture(skinInfo.armId);
    // Either limb is enough: a leg or arm id of 8 sets the flag, and the body id is not asked.
    const int isMuay = skinInfo.legId == "8" || skinInfo.armId == "8" ? 1 : 0;

    std::string weaponName;
    if (equippedWeapon) {
        weaponName = equippedWeapon->equipTexFileName;
    } else if (theSkillBookInfo && !theSkillBookInfo->defaultWeaponItemId.empty()) {
        PlayerInfo* p = current::player();
        // Without an equipped weapon the style's default weapon is shown only if the current
        // player owns it; otherwise weaponName stays empty and the default picture is used.
        if (GameItemInfo* owned =
                p ? p->getOneOwnedGameItemInfoWithId(theSkillBookInfo->defaultWeaponItemId) : nullptr)
            weaponName = owned->equipTexFileName;
    }
    eng::Texture2D* weapon = eng::TextureCache::getInstance()->addImage(
        weaponName.empty() ? std::string(kDefaultWeaponPicture) : "items/weapon/" + weaponName + ".png");

    if (!SkeletonPlayer) return;
    installSkinTint();
    eng::RefPtr<eng::GLProgramState> state;
    if (newShader) {
        eng::GLProgram* program = mixProgram();
        // The program is shared but the state is created for this fighter, so its textures and
        // tint do not show on others.
        state = program ? eng::GLProgramState::create(program) : nullptr;
    } else {
        state = SkeletonPlayer->getGLProgramState();
    }
    if (!state) return;
    state->setUniformTexture("bodyTex", body);
    state->setUniformTexture("legTex", leg);
    state->setUniformTexture("armTex", arm);
    state->setUniformTexture("weaponTex", weapon);
    state->setUniformInt("isMuay", isMuay);
    state->setUniformFloat("weaponTexWidth", weapon ? static_cast<float>(weapon->getPixelsWide()) : 0);
    state->setUniformVec3("sColor", {skinInfo.startColor.x, skinInfo.startColor.y, skinInfo.startColor.z});
    if (newShader) SkeletonPlayer->setGLProgramState(state);
}

// The picture name must carry its file extension, unlike the weapon names in setSkin, which get
// .png added.
void VavareraraRodida::setWeaponPicFile(const std::string& picture) {
    if (picture.empty() || !SkeletonPlayer) return;
    eng::GLProgramState* state = SkeletonPlayer->getGLProgramState();
    if (!state) return;
    state->setUniformTexture("weaponTex",
                             eng::TextureCache::getInstance()->addImage("items/weapon/" + picture));
}

void VavareraraRodida::setVisibilityOfAttachment(const std::string& slotName, bool visible) {
    if (!SkeletonPlayer) return;
    // Showing relies on the attachment having the same name as its slot; hiding passes an empty
    // name.
    SkeletonPlayer->setAttachment(slotName, visible ? slotName : std::string());
}

void VavareraraRodida::setRoleScale(float s) {
    if (SkeletonPlayer) SkeletonPlayer->setScale(s);
}

void VavareraraRodida::addExtraInfoView() {
    std::string text = eng::formatString("%s 等级:%d atk:%.2f", roleName.c_str(), level, attackFactor);
    // The limit counts bytes, and a character can take several of them, so the cut may fall inside
    // one.
    if (text.size() > 99) {
        text.resize(99);
        // Never end inside a character: drop a cut character's remaining bytes.
        std::size_t end = text.size();
        while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80)
            --end;
        if (end > 0 && static_cast<unsigned char>(text[end - 1]) >= 0xC0) {
            const unsigned char lead = static_cast<unsigned char>(text[end - 1]);
            // The lead byte tells how long the character should be. If two bytes of a three-byte
            // character survived the cut, 2 is less than 3 and both are dropped; with three
            // present it stays.
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (text.size() - (end - 1) < length) text.resize(end - 1);
        }
    }
    eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", 20);
    if (!label) return;
    label->setTextColor(eng::Color4B(0, 0, 0, 255));
    label->setPosition(0, 500);
    addChild(label, 100);
    extraInfoLabel = label;
}

float VavareraraRodida::getMaxStaminaForLevel(int forLevel) const {
    const float growth = theRoleInfo ? theRoleInfo->staminaGrowth : 2.0f;
    // Level 1 gives 120; with a growth of 2, level 10 gives 2 * 9 + 120 = 138.
    return growth * static_cast<float>(forLevel - 1) + 120;
}

void VavareraraRodida::updateDataForLevel() {
    // The growth is added into baseHP itself, so this expects the level 1 value there: 100 with
    // hpGrowth 10 at level 5 becomes 140, and another call would add 40 more.
    baseHP += hpGrowth * static_cast<float>(level - 1);
    setMaxHP(baseHP);
    setCurHP(baseHP);
}
