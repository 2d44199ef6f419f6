// Gives the player record the data-only fighters it reads numbers from.
#pragma once

void installRecordFighterHooks();
