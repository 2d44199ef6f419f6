// A parent that draws all its sprites from one texture in one batch.
#pragma once

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteBatchNode : public Node {
  public:
    static constexpr int kDefaultCapacity = 29;

    // nullptr when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& filename, int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    int getCapacity() const { return capacity_; }

    std::string getDescription() const override;

  protected:
    SpriteBatchNode() = default;

  private:
    RefPtr<Texture2D> texture_;
    int capacity_ = kDefaultCapacity;
};

}  // namespace eng
