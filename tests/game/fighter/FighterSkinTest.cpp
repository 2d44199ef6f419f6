// A fighter's looks: the skin through the mixing shader (part pictures with their
// fall-back, the weapon picture, the tint and the Muay flag), attachments, scale and the
// developer label.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FighterTestSupport.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// SetUp writes the skeleton, shader and picture files before it creates the fighter, so a test can
// call setSkin at once. A test that needs other files has to change them itself and create a
// second fighter, as the shader test near the end does.
class FighterSkinTest : public fightertest::FighterTest {
  protected:
    // The base SetUp comes first because it empties the texture and shader caches; files written
    // before that could be shadowed by entries of an earlier test. A failed ASSERT_TRUE here makes
    // gtest skip the test body, so the tests may use the fighter unchecked.
    void SetUp() override {
        FighterTest::SetUp();
        writeDefaultSkeleton();
        writeShaders();
        // Only these four ids have a part picture. Ids such as "999" or "18" therefore take the
        // fall-back path, and "10.png" has to exist because it is the fall-back itself.
        for (const char* picture : {"1.png", "3.png", "8.png", "10.png"})
            writePicture(picture);
        // The three widths differ (32, 64, 48), so the weaponTexWidth uniform alone tells which
        // weapon picture was measured.
        writePicture("items/weapon/weaponStaff.png", 32, 8);
        writePicture("items/weapon/weaponSword.png", 64, 8);
        writePicture("items/weapon/weaponDao.png", 48, 8);
        fighter = VavareraraRodida::create();
        ASSERT_TRUE(fighter);
    }

    // The parameters run body, leg, arm. The tint's parts are exact binary fractions, so a test
    // can compare the colour uniform with == and needs no tolerance.
    static SkinInfo skin(const std::string& body, const std::string& leg, const std::string& arm) {
        SkinInfo s;
        s.bodyId = body;
        s.legId = leg;
        s.armId = arm;
        s.startColor = {0.25f, 0.5f, 0.75f};
        return s;
    }
    // Asks the skeleton again on each call, because setSkin may install another state. The result
    // can be null when no shader was installed.
    eng::GLProgramState* state() { return fighter->getSkeletonPlayer()->getGLProgramState(); }
    std::string textureKey(const char* uniform) {
        eng::Texture2D* texture = state()->getUniformTexture(uniform);
        return texture ? texture->getKey() : "<none>";
    }

    // The reference held here keeps the fighter alive between SetUp and the end of the test.
    eng::RefPtr<VavareraraRodida> fighter;
};

TEST_F(FighterSkinTest, ANewShaderMixesThePartPicturesWithTheTint) {
    // Each part gets a different id, so swapped uniforms would show: body "3", leg "999" without a
    // picture, arm "1".
    fighter->setSkin(skin("3", "999", "1"), true);
    ASSERT_NE(state(), nullptr);
    eng::GLProgram* program = state()->getGLProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->getVertexFile().find("shader/normal.vsh"), std::string::npos);
    EXPECT_NE(program->getFragmentFile().find("shader/mix.fsh"), std::string::npos);
    EXPECT_EQ(textureKey("bodyTex"), "3.png");
    EXPECT_EQ(textureKey("legTex"), "10.png") << "a part without a picture is drawn with the fall-back";
    EXPECT_EQ(textureKey("armTex"), "1.png");
    EXPECT_EQ(textureKey("weaponTex"), "items/weapon/weaponStaff.png");
    // 32 is the width SetUp gave to weaponStaff.png, so the uniform follows the picture in use.
    EXPECT_EQ(state()->getUniformFloat("weaponTexWidth"), 32.0f);
    EXPECT_EQ(state()->getUniformInt("isMuay"), 0);
    EXPECT_EQ(state()->getUniformVec3("sColor"), (eng::Vec3{0.25f, 0.5f, 0.75f}));
    // Seven is the four textures (body, leg, arm, weapon) plus weaponTexWidth, isMuay and sColor.
    // A uniform added to the skin code has to be counted here too.
    EXPECT_EQ(state()->getUniformCount(), 7u);
    EXPECT_EQ(fighter->skinInfo.bodyId, "3");
}

TEST_F(FighterSkinTest, TheMuayFlagNeedsALegOrArmOfExactlyEight) {
    struct Case {
        const char* leg;
        const char* arm;
        int isMuay;
    };
    // Leg "8" or arm "8" alone is enough, as the first two cases show. In the third, "8 " and "08"
    // both fail, so the ids are compared as whole strings, neither trimmed nor read as numbers.
    for (const Case& c : {Case{"8", "3", 1}, Case{"18", "8", 1}, Case{"8 ", "08", 0}, Case{"3", "1", 0}}) {
        fighter->setSkin(skin("1", c.leg, c.arm), true);
        EXPECT_EQ(state()->getUniformInt("isMuay"), c.isMuay)
            << "leg '" << c.leg << "' arm '" << c.arm << "'";
    }
}

TEST_F(FighterSkinTest, ReusingTheShaderChangesTheUniformsInPlace) {
    fighter->setSkin(skin("1", "1", "1"), true);
    // Holding a reference keeps the first state's address taken. Without it the state could be
    // freed and a new one placed at the same address, and the last check would compare equal by
    // chance.
    eng::RefPtr<eng::GLProgramState> first = state();
    // With false as the second argument the installed state stays and only its uniforms change.
    // Leg "8" is chosen so that both a texture and the Muay flag have to move.
    fighter->setSkin(skin("3", "8", "1"), false);
    EXPECT_EQ(state(), first.get()) << "the skeleton keeps its program state";
    EXPECT_EQ(textureKey("bodyTex"), "3.png");
    EXPECT_EQ(state()->getUniformInt("isMuay"), 1);
    // The skin is the same as the first one, so the new state can come only from the true flag and
    // not from a changed look.
    fighter->setSkin(skin("1", "1", "1"), true);
    EXPECT_NE(state(), first.get()) << "a new shader is a new state";
}

TEST_F(FighterSkinTest, TheWeaponPictureIsTheHandsThenTheOwnedBookWeaponsThenTheStaff) {
    // The player record must exist before the item is put into its gameItemInfoMap further down.
    makePlayer();
    auto* book = new SkillBookInfo();
    book->defaultWeaponItemId = "item_dao_0001";
    fighter->setTheSkillBookInfo(book);
    book->release();

    // The book names item_dao_0001, but the player's map has no such entry yet, so the choice
    // falls through to the staff.
    fighter->setSkin(skin("1", "1", "1"), true);
    EXPECT_EQ(textureKey("weaponTex"), "items/weapon/weaponStaff.png") << "the book's weapon is not owned";

    auto* owned = new GameItemInfo();
    owned->id = "item_dao_0001";
    // The item's texture name has neither folder nor extension; "weaponDao" is expected to become
    // "items/weapon/weaponDao.png".
    owned->equipTexFileName = "weaponDao";
    player()->gameItemInfoMap["item_dao_0001"] = owned;  // the player record holds the reference
    fighter->setSkin(skin("1", "1", "1"), true);
    EXPECT_EQ(textureKey("weaponTex"), "items/weapon/weaponDao.png");
    EXPECT_EQ(state()->getUniformFloat("weaponTexWidth"), 48.0f);

    eng::RefPtr<GameItemBase> inHand = eng::autoreleased(new GameItemBase());
    inHand->equipTexFileName = "weaponSword";
    // The owned dao is still in the player's map, so getting the sword shows that the weapon in
    // the hand goes before the book's weapon.
    fighter->equippedWeapon = inHand;
    fighter->setSkin(skin("1", "1", "1"), true);
    EXPECT_EQ(textureKey("weaponTex"), "items/weapon/weaponSword.png");
    fighter->equippedWeapon = nullptr;

    // This call takes the file name with its extension, unlike equipTexFileName. The texture
    // changes from the sword to the dao without another setSkin.
    fighter->setWeaponPicFile("weaponDao.png");
    EXPECT_EQ(textureKey("weaponTex"), "items/weapon/weaponDao.png");
    fighter->setWeaponPicFile("");
    EXPECT_EQ(textureKey("weaponTex"), "items/weapon/weaponDao.png") << "an empty name does nothing";
}

TEST_F(FighterSkinTest, WithoutShaderFilesTheSkinIsKeptAndNothingIsInstalled) {
    eng::RefPtr<VavareraraRodida> other;
    {
        // A fresh resource set without the shader files.
        eng::GLProgramCache::resetInstance();
        // Removing the fragment shader is enough; normal.vsh stays in place. The program cache was
        // emptied just before, so no cached program can be used in place of the deleted file.
        std::remove((resourceRoot() + "shader/mix.fsh").c_str());
        other = VavareraraRodida::create();
    }
    other->setSkin(skin("3", "1", "1"), true);
    EXPECT_EQ(other->getSkeletonPlayer()->getGLProgramState(), nullptr);
    EXPECT_EQ(other->skinInfo.bodyId, "3");
    // Asking to reuse a shader when none was installed must still record the skin, here a change
    // of body from "3" to "1".
    other->setSkin(skin("1", "1", "1"), false);
    EXPECT_EQ(other->skinInfo.bodyId, "1");
}

TEST_F(FighterSkinTest, AttachmentsShowAndHideByTheirSlotsName) {
    eng::SkeletonAnimation* skeleton = fighter->getSkeletonPlayer();
    // The test skeleton's hat slot names no attachment of its own, so the one found afterwards was
    // put there by this call.
    fighter->setVisibilityOfAttachment("hat", true);
    ASSERT_NE(skeleton->findSlot("hat")->getAttachment(), nullptr);
    fighter->setVisibilityOfAttachment("hat", false);
    EXPECT_EQ(skeleton->findSlot("hat")->getAttachment(), nullptr);
    fighter->setVisibilityOfAttachment("hat", true);
    EXPECT_NE(skeleton->findSlot("hat")->getAttachment(), nullptr);
    fighter->setVisibilityOfAttachment("nowhere", true);  // an unknown slot changes nothing
}

TEST_F(FighterSkinTest, TheRoleScaleScalesOnlyTheSkeleton) {
    // The two numbers differ on purpose: if setRoleScale also wrote the roleScale field, 1.25
    // would turn into 0.5.
    fighter->roleScale = 1.25f;
    fighter->setRoleScale(0.5f);
    EXPECT_FLOAT_EQ(fighter->getSkeletonPlayer()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(fighter->getSkeletonPlayer()->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(fighter->roleScale, 1.25f);
}

TEST_F(FighterSkinTest, TheDeveloperLabelShowsNameLevelAndAttack) {
    fighter->roleName = "li";
    fighter->level = 7;
    fighter->attackFactor = 1.5f;
    fighter->addExtraInfoView();
    ASSERT_NE(fighter->extraInfoLabel, nullptr);
    EXPECT_EQ(fighter->extraInfoLabel->getString(), "li 等级:7 atk:1.50");
    EXPECT_EQ(fighter->extraInfoLabel->getPosition(), eng::Vec2(0, 500));
    EXPECT_EQ(fighter->extraInfoLabel->getLocalZOrder(), 100);
    EXPECT_EQ(fighter->extraInfoLabel->getTextColor(), eng::Color4B(0, 0, 0, 255));

    // The text is cut to 99 bytes, so a name of 120 leaves no room for level or attack.
    fighter->roleName = std::string(120, 'x');
    fighter->addExtraInfoView();
    EXPECT_EQ(fighter->extraInfoLabel->getString().size(), 99u);

    fighter->roleName = std::string(97, 'x');  // "等" of the format would straddle the cut
    fighter->addExtraInfoView();
    // 97 letters and the space make 98 bytes. The next character takes three bytes in UTF-8 and
    // would end at 101, past the limit of 99, so it is dropped whole and the text stays at 98.
    EXPECT_EQ(fighter->extraInfoLabel->getString(), std::string(97, 'x') + " ")
        << "no character is cut in half";
}

}  // namespace
