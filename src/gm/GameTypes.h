// Value sets and scene constants shared by the battle code, the fighter and the records.
#pragma once

namespace GM {

// Body parts as the configuration names them (see GameManager::getHitPartWithString).
enum HitPart {
    HitPartNone = 0,
    HitPartHead = 1,
    HitPartBody = 2,
    HitPartLeg = 3,
    HitPartArm = 4,
    HitPartLeftArm = 5,
    HitPartRightArm = 6,
    HitPartLeftLeg = 7,
    HitPartRightLeg = 8,
    HitPartThighs = 9,  // formed by the fighter itself; no configuration name
    HitPartWeapon = 11,
    HitPartWeaponUpperPart = 12,
    HitPartWeaponLowerPart = 13,
    HitPartItem = 14,
};

enum RolePoseState {
    RolePoseNone = -1,
    RolePoseStand = 0,
};

enum HandleMode {
    HandleModeAuto = 0,
    HandleModeSemiAuto = 1,
    HandleModeManual = 2,
};

// Scene constants; the battle scene and some stages change several of them.
extern float RoleScaleVar;
extern float RolesPosY;
extern float MainRoleStartPosX;
extern float defaultGroundY;
extern float itemsPosY;
extern int AtkMode;  // a HandleMode value

}  // namespace GM
