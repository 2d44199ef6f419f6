// Wires the lower layers' hooks to the layers above them, all in this one place: the player
// record to the fighters, stage scenes and views it needs, the battle to its result views,
// its pause view and its intro, and the over scene to the hub.
#pragma once

void installSceneHooks();
