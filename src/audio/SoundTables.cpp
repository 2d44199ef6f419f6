/*
 * Holds the fixed table that ties fighter event sound ids to the files that stand for them.
 * eventEffectRows hands out the whole table by reference; a row lists the ids that share one set
 * of files, and no id stands in two rows. Files do recur across rows: dao4.wav serves both
 * sound_0025 and sound_0038.
 */
#include "audio/SoundTables.h"

namespace sound_tables {

const std::vector<EventEffectRow>& eventEffectRows() {
    // Built on the first call and kept until the process exits, so the returned reference stays
    // valid and later calls copy nothing. Being a function-local static, it is also ready for
    // callers that run while globals elsewhere are still being set up. Rows are grouped by shared
    // files, not sorted by id: sound_0036 sits with sound_0028, so look rows up by id rather than
    // by position.
    static const std::vector<EventEffectRow> rows = {
        {{"sound_0001", "sound_0002"}, {"Run1.mp3", "Run2.mp3"}},
        {{"sound_0003", "sound_0004", "sound_0011", "sound_0013"}, {"Boy2.wav", "Boy3.wav"}},
        {{"sound_0005", "sound_0006", "sound_0010", "sound_0015", "sound_0016"},
         {"Atk2.wav", "Atk3.mp3", "Atk4.mp3", "Atk6.mp3", "Atk7.mp3"}},
        {{"sound_0007"}, {"Atk2.wav", "Atk7.mp3"}},
        {{"sound_0008", "sound_0009"},
         {"shout1.wav", "shout2.wav", "shout3.wav", "shout4.wav", "shout5.wav", "shout6.wav"}},
        {{"sound_0012"},
         {"Falldown1.wav", "Falldown2.wav", "Falldown3.wav", "Falldown4.wav", "Falldown5.wav"}},
        {{"sound_0017"}, {"Death2.mp3", "Death3.mp3", "Death5.mp3"}},
        {{"sound_0018"}, {"Death1.mp3", "Death4.mp3"}},
        {{"sound_0019"}, {"getHit2.mp3", "getHit4.mp3", "getHit11.mp3", "getHit7.m4a", "getHit8.m4a"}},
        {{"sound_0020"}, {"Atk3.mp3", "Atk4.mp3", "Atk6.mp3"}},
        {{"sound_0021"}, {"getHit5.mp3", "getHit10.mp3", "getHit6.m4a"}},
        {{"sound_0022"},
         {"staff1.wav", "staff2.wav", "staff3.wav", "staff4.wav", "staff5.wav", "staff6.mp3"}},
        {{"sound_0023"}, {"staffHitFloor.wav"}},
        {{"sound_0024"}, {"dao2.wav", "dao3.wav", "dao5.wav"}},
        {{"sound_0025"}, {"dao4.wav", "dao6.wav"}},
        {{"sound_0026"}, {"dao1.wav", "dao7.wav"}},
        {{"sound_0027"}, {"dao8.wav"}},
        {{"sound_0028", "sound_0036"}, {"daoHit1.wav", "daoHit2.wav"}},
        {{"sound_0030"}, {"climbStair1.mp3", "climbStair2.mp3", "climbStair3.mp3", "climbStair4.mp3"}},
        {{"sound_0031"}, {"swordSwing1.mp3", "swordSwing2.mp3", "swordSwing3.mp3"}},
        {{"sound_0032"}, {"swordSwingSlightly1.mp3", "swordSwingSlightly2.mp3"}},
        {{"sound_0033"}, {"swordJumpSwing.mp3"}},
        {{"sound_0034"}, {"swordPierce.mp3"}},
        {{"sound_0037"}, {"spear1.mp3"}},
        {{"sound_0038"}, {"dao4.wav"}},
        {{"sound_0039"}, {"Atk5.mp3", "Falldown1.wav", "Falldown2.wav"}},
        {{"sound_0040"}, {"Atk2.mp3"}},
        {{"sound_0041"}, {"boneBroken1.mp3", "boneBroken2.mp3", "boneBroken3.mp3"}},
        {{"sound_0042"}, {"slipping1.wav", "slipping2.wav", "slipping3.wav"}},
        {{"sound_0043"}, {"lowStamina1.wav", "lowStamina2.wav", "lowStamina3.wav"}},
        {{"sound_0044"}, {"dragStaff.wav"}},
        {{"sound_0045"}, {"boxing2.wav", "boxing8.wav", "boxing10.wav"}},
        {{"sound_0046"}, {"boxingAtk.mp3"}},
    };
    return rows;
}

}  // namespace sound_tables
