// The fighter reaches its running battle scene through this name.
#pragma once

#include "battle/GameScene.h"
