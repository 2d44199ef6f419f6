// Wires the lower layers' scene hooks to the layers above them: the player record's scene
// factory to the battle's stage scenes, and the over scene to the hub.
#pragma once

void installSceneHooks();
