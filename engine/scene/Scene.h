// The root of a node tree the director runs. Its content size is the window size.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    std::string getDescription() const override;

  protected:
    Scene() = default;
};

}  // namespace eng
