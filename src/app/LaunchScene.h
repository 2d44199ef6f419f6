// The first scene the launch runs. For now a bare scene: the loading steps and the start
// button come with the launch screen itself.
#pragma once

namespace eng {
class Scene;
}

class LaunchScene {
  public:
    // A new autoreleased scene named "LaunchScene".
    static eng::Scene* createScene();
};
