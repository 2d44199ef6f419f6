// One of the ten scene records "level_0001" to "level_0010": the stage a battle plays on
// and the names of its recorded video and preview picture.
#pragma once

#include <cstdint>
#include <string>

#include "data/InfoWithJsonData.h"

class LevelInfo : public InfoWithJsonData {
  public:
    Json::Value getJsonData() override;
    void updateWithJsonData(Json::Value& data) override;

    bool unLocked = false;
    std::string constId;
    std::string levelName;
    // Held at their initial values; no operation of the game reads them.
    std::string extraText1;
    std::string extraText2;
    std::int32_t extraNumber = 500;
    std::string recordFileName;
    std::string videoSuffix;
    std::string imageSuffix = ".png";
    std::string extraText3;
    std::string analyticsLabel;  // the scene label reported to analytics
};
