// Wires the lower layers' hooks to the layers above them: the player record to the fighters,
// stage scenes and views it needs, and the over scene to the hub.
#pragma once

void installSceneHooks();
