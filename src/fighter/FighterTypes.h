// Small value sets every fighter file and its neighbours share: facing and team numbers.
#pragma once

enum DirectionType {
    DirectionTypeRight = 1,  // skeleton not mirrored
    DirectionTypeLeft = 2,   // skeleton mirrored
};

// Hits happen only between different teams.
enum TeamId {
    TeamIdNone = 0,    // not yet in a team
    TeamIdPlayer = 1,  // the hero and its fellows
    TeamIdEnemy = 2,   // soldiers, bosses, duel and PvP opponents
};
