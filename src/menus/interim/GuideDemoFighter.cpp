/*
 * Creates a fighter, gives it one animation without looping and stops its time at scale 0, so it
 * stands still.
 */
#include "menus/interim/GuideDemoFighter.h"

#include "fighter/VavareraraRodida.h"

namespace menusinterim {

eng::Node* createGuideDemoFighter() {
    VavareraraRodida* fighter = VavareraraRodida::createWithBookId("whole_book_0001", 1, nullptr);
    if (!fighter) return nullptr;
    fighter->setAnimation(0, "skill_0030", false, 0, nullptr);
    fighter->setTimeScale(0);
    return fighter;
}

}  // namespace menusinterim
