// Gives the player record the views it asks for: the level rise, the wait for the PvP server.
#pragma once

void installRecordViewHooks();
