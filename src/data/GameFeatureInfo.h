// A feature record (id, unlocked, tutorial shown, amount).
#pragma once

#include <cstdint>
#include <string>

#include "data/InfoWithJsonData.h"

class GameFeatureInfo : public InfoWithJsonData {
  public:
    Json::Value getJsonData() override;
    void updateWithJsonData(Json::Value& data) override;

    std::string id;
    bool isUnlocked = false;
    bool hasShownTutorial = false;
    std::int32_t amountValue = 0;
};
