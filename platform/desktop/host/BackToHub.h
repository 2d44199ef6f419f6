// After a battle's result, the views that follow it (the level-up view, the victory or the
// defeat view) closed by a tap a second after each shows, as a player going back to the hub.
#pragma once

namespace eng {
class Director;
}

namespace host {

class BackToHub {
  public:
    // Looks once a second, from the result on, until the hub runs.
    void afterFrame(int frame, bool battleHasResult, eng::Director* director);
    bool reachedHub() const { return reached_; }

  private:
    int sinceResult_ = -1;
    bool reached_ = false;
    int nextTouchId_ = 900;
};

}  // namespace host
