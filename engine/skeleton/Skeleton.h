// One posable instance of skeleton data: bones with local and world transforms, slots
// with their current attachments.
//
// Coordinates are the skeleton's own: y up, angles counter-clockwise in degrees, the
// origin at the node's position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

class Bone {
  public:
    const BoneData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone* getParent() const { return parent_; }
    // In the order of the skeleton's bone list.
    const std::vector<Bone*>& getChildren() const { return children_; }

    // The local transform, relative to the parent.
    float getX() const { return x_; }
    float getY() const { return y_; }
    float getRotation() const { return rotation_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
    void setRotation(float degrees) { rotation_ = degrees; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    void setToSetupPose();

    // The world transform in skeleton space, as of the last updateWorldTransform.
    float getWorldX() const { return worldX_; }
    float getWorldY() const { return worldY_; }
    // Direction of the bone's x axis.
    float getWorldRotation() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    // The 2x2 part: x axis (a, b), y axis (c, d).
    float getA() const { return a_; }
    float getB() const { return b_; }
    float getC() const { return c_; }
    float getD() const { return d_; }
    Vec2 localToWorld(const Vec2& local) const;

  private:
    friend class Skeleton;
    void updateWorldTransform(bool flipX);

    const BoneData* data_ = nullptr;
    Bone* parent_ = nullptr;
    std::vector<Bone*> children_;
    float x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
  public:
    const SlotData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone* getBone() const { return bone_; }
    const Attachment* getAttachment() const { return attachment_; }
    void setAttachment(const Attachment* attachment) { attachment_ = attachment; }
    const Color4F& getColor() const { return color_; }
    void setColor(const Color4F& color) { color_ = color; }

  private:
    friend class Skeleton;

    const SlotData* data_ = nullptr;
    Bone* bone_ = nullptr;
    const Attachment* attachment_ = nullptr;
    Color4F color_;
};

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& getDataPtr() const { return data_; }

    std::vector<Bone>& getBones() { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    Bone* getRootBone() { return bones_.empty() ? nullptr : &bones_.front(); }
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // Mirrors the world around the skeleton's origin: world x changes sign.
    void setFlipX(bool flip) { flipX_ = flip; }
    bool getFlipX() const { return flipX_; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // The attachment of that name for the slot, from the default skin; nullptr when
    // there is none.
    const Attachment* getAttachment(int slot, const std::string& name) const;
    // An empty name clears the slot. False (nothing changes) for an unknown slot or
    // attachment.
    bool setAttachment(const std::string& slot, const std::string& attachment);

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    bool flipX_ = false;
};

}  // namespace eng
