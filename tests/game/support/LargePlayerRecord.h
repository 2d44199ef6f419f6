// The large player record the save benchmarks and tests share: every style of the sample
// set at level 9 with a full ring of skill exchanges, 500 owned items and a full
// skill-training log, over the sample configuration with extra weapons like its own.
#pragma once

#include <string>

#include "support/GameTestSupport.h"

class PlayerInfo;

namespace gametest {

// The sample configuration document of that name from res/config (null when missing).
Json::Value sampleConfig(const std::string& name);

// A new player record over the loaded configuration (the previous one is dropped).
PlayerInfo* freshPlayer();

// Fills a fresh player (saving once as a new player) into the large record and saves it.
void fillLargePlayer(PlayerInfo* player);

// A game test whose configuration can hold the large record.
class LargeRecordTest : public GameTest {
  protected:
    // Loads the sample configuration, with enough weapons for 500 owned items, into the
    // resource root and the game manager.
    void loadLargeRecordConfiguration();
};

// The same world outside a test, for the benchmarks.
class LargeRecordWorld : public LargeRecordTest {
  public:
    void TestBody() override {}
    void open() {
        SetUp();
        loadLargeRecordConfiguration();
    }
    void close() { TearDown(); }
};

}  // namespace gametest
