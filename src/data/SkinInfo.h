// A fighter's skin: body, leg and arm part ids (decimal texts naming skins of the skin
// configuration) and the start colour given to the fighter's shader.
#pragma once

#include <string>

#include "data/InfoWithJsonData.h"

struct SkinColor {
    float x = 0;  // red, 0 to 1
    float y = 0;  // green
    float z = 0;  // blue
};

class SkinInfo : public InfoWithJsonData {
  public:
    SkinInfo() = default;
    SkinInfo(int body, int leg, int arm);

    Json::Value getJsonData() override;
    void updateWithJsonData(Json::Value& data) override;

    std::string bodyId = "1";
    std::string legId = "1";
    std::string armId = "1";
    SkinColor startColor;
    SkinColor secondColor;  // travels with the skin; neither saved nor loaded
};
