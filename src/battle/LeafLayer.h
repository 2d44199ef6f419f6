// Leaves or petals that drift down over the stage, swing and tumble, land, fade and are
// replaced: a population kept around one page of the stage (the focus page), which can
// move to another page and can burst twenty leaves from above a point.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteBatchNode.h"

namespace eng {
class Sprite;
}

class LeafLayer : public eng::Layer {
  public:
    static LeafLayer* create(const std::vector<std::string>& pictures);

    virtual int getPageNumber() const { return PageNumber; }
    virtual void setPageNumber(int page) { PageNumber = page; }
    virtual bool init(const std::vector<std::string>& pictures);

    // One leaf of `page`: spread over the view and started later, or at the top now;
    // at the given x or anywhere within one and a half widths of the page's centre.
    void makeLeafSprite(int page, bool delayedStart, bool atGivenX, float x);
    void playLeafAnim(eng::Sprite* leaf);
    void resetLeafPos(eng::Sprite* leaf);
    void fixedLauncherCenter(int page);
    void HitTheBambooAtPointX(float x);
    void makeSpecifyLeafSprite(float x) { makeLeafSprite(0, false, true, x); }

    // Leaves alive now, of every batch.
    std::size_t leafCount() const;

    int PageNumber = 0;
    eng::Vector<eng::SpriteBatchNode*> leafBatches;

  protected:
    LeafLayer() = default;
    ~LeafLayer() override = default;
    using eng::Layer::init;
};
