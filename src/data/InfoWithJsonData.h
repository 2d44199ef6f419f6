// Base of the JSON-backed records: a configuration half read once by the record's id and
// a saved half written by getJsonData and read back by updateWithJsonData.
#pragma once

#include <json/json.h>

class InfoWithJsonData {
  public:
    InfoWithJsonData() = default;
    InfoWithJsonData(const InfoWithJsonData&) = default;
    InfoWithJsonData& operator=(const InfoWithJsonData&) = default;
    InfoWithJsonData(InfoWithJsonData&&) = default;
    InfoWithJsonData& operator=(InfoWithJsonData&&) = default;
    // Virtual so that a record held through this base is destroyed whole.
    virtual ~InfoWithJsonData() = default;

    virtual Json::Value getJsonData() = 0;
    virtual void updateWithJsonData(Json::Value& data) = 0;

    Json::Value jsonData;          // configuration entry, last saved half, or both
    bool constDataLoaded = false;  // the configuration half has been read
};
