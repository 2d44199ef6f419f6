// The guided step a screen is asked to show, kept in the player record's `forceGuideStep`
// (not saved). The screen that shows a step sets it back to ForceGuideNone.
#pragma once

enum ForceGuideStep : int {
    ForceGuideNone = 0,
    ForceGuideUpgradeKungfu = 1,  // the defeat view asks the styles screen
    ForceGuideLearnKungfu = 2,    // the hub asks the styles screen
    ForceGuideChangeKungfu = 3,   // the hub asks the styles screen
    ForceGuideWeapon = 7,         // the hub asks the profile
};
