// The intro a battle shows over its stage before the fight starts. The screens own the
// intro (the round banner or the VS intro); the battle only asks for it here, and the
// screens install the one to show when the game starts.
#pragma once

#include <functional>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class PreBattleIntro {
  public:
    using Completion = std::function<void()>;
    // Shows the intro on the parent over the background picture and runs the completion
    // once when it has finished.
    using Show =
        std::function<void(eng::Node* parent, eng::Sprite* background, const Completion& completion)>;

    static void install(Show show);
    static bool isInstalled();
    // Without an installed intro the completion runs at once, so the battle still starts.
    static void show(eng::Node* parent, eng::Sprite* background, const Completion& completion);
};
