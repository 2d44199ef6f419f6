// What the level map tells the screen that holds it.
#pragma once

class MapLayerDelegate {
  public:
    virtual ~MapLayerDelegate() = default;
    // Just before a level's battle starts.
    virtual void MapLayerEnterGamescene() = 0;
};
