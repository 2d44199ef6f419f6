/*
 * Builds one posable skeleton over shared SkeletonData and turns its local bone values into world
 * transforms. The constructor links bones to parents and slots to bones, applies the setup pose
 * and computes the first transforms. Later changes to local values do not show in the world values
 * until updateWorldTransform runs again. Bones and slots point into the data, which the skeleton
 * keeps alive through data_.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace eng {

void Bone::setToSetupPose() {
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
}

// The angle of the bone's x axis as stored, mirror included: a bone at 30 degrees reads 150 in a
// skeleton flipped in x.
float Bone::getWorldRotation() const {
    return radiansToDegrees(std::atan2(b_, a_));
}
// The length of the x axis, so a negative scale comes back positive.
float Bone::getWorldScaleX() const {
    return std::sqrt(a_ * a_ + b_ * b_);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(c_ * c_ + d_ * d_);
}

Vec2 Bone::localToWorld(const Vec2& local) const {
    return {a_ * local.x + c_ * local.y + worldX_, b_ * local.x + d_ * local.y + worldY_};
}

// The parent must already be updated in the same pass and with the same flipX, because its stored
// result is read here.
void Bone::updateWorldTransform(bool flipX) {
    float radians = degreesToRadians(rotation_);
    float cosine = std::cos(radians), sine = std::sin(radians);
    // (la, lb) is the local x axis and (lc, ld) the y axis. With rotation 90 and scaleX 2, the x
    // axis is about (0, 2).
    float la = cosine * scaleX_, lb = sine * scaleX_, lc = -sine * scaleY_, ld = cosine * scaleY_;
    if (!parent_) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld;
        worldX_ = x_, worldY_ = y_;
    } else {
        // The parent's values are still unmirrored here: the mirror is applied last.
        const Bone& p = *parent_;
        float pa = p.a_, pb = p.b_, pc = p.c_, pd = p.d_;
        // The parent has finished its own step, so under flipX its stored x values are negated and
        // are turned back here. A parent at 10 is stored as -10 and read as 10; a child 5 further
        // along then lands at 15 and is stored as -15.
        float px = flipX ? -p.worldX_ : p.worldX_;
        if (flipX) pa = -pa, pc = -pc;
        worldX_ = pa * x_ + pc * y_ + px;
        worldY_ = pb * x_ + pd * y_ + p.worldY_;
        const BoneData& data = *data_;
        // The position above already used the parent's full matrix, so these flags affect the
        // child's axes but not where it sits.
        if (!data.inheritRotation || !data.inheritScale) {
            float rotation = data.inheritRotation ? std::atan2(pb, pa) : 0.0f;
            float sx = 1, sy = 1;
            if (data.inheritScale) {
                sx = std::sqrt(pa * pa + pb * pb);
                sy = std::sqrt(pc * pc + pd * pd);
                // Lengths lose their sign. A negative determinant means the parent mirrors its
                // children, and negating one axis keeps that.
                if (pa * pd - pb * pc < 0) sy = -sy;
            }
            float rc = std::cos(rotation), rs = std::sin(rotation);
            pa = rc * sx, pb = rs * sx, pc = -rs * sy, pd = rc * sy;
        }
        a_ = pa * la + pc * lb;
        b_ = pb * la + pd * lb;
        c_ = pa * lc + pc * ld;
        d_ = pb * lc + pd * ld;
    }
    // Mirroring in x negates only the x parts; b_, d_ and worldY_ stay as they are.
    if (flipX) {
        worldX_ = -worldX_;
        a_ = -a_;
        c_ = -c_;
    }
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    const auto& boneData = data_->getBones();
    // Sized once before any address is taken: growing the vector later would leave parent_,
    // children_ and the slots' bone_ dangling.
    bones_.resize(boneData.size());
    for (std::size_t i = 0; i < boneData.size(); ++i) {
        Bone& bone = bones_[i];
        bone.data_ = &boneData[i];
        // A negative parent index marks a root, whose parent_ stays null.
        if (boneData[i].parent >= 0) {
            bone.parent_ = &bones_[boneData[i].parent];
            bone.parent_->children_.push_back(&bone);
        }
    }
    const auto& slotData = data_->getSlots();
    slots_.resize(slotData.size());
    for (std::size_t i = 0; i < slotData.size(); ++i) {
        slots_[i].data_ = &slotData[i];
        slots_[i].bone_ = &bones_[slotData[i].bone];
    }
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int index = data_->findBoneIndex(name);
    return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int index = data_->findSlotIndex(name);
    return index < 0 ? nullptr : &slots_[index];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.color_ = slot.data_->color;
        const std::string& name = slot.data_->attachmentName;
        // Attachments are looked up by slot index and name together. A name the skin lacks leaves
        // the slot empty without an error.
        slot.attachment_ = name.empty() ? nullptr : getAttachment(static_cast<int>(i), name);
    }
}

void Skeleton::updateWorldTransform() {
    // Bones are listed parents first, so one pass sees every parent before its children.
    // A mirrored skeleton keeps its values mirrored; the child step undoes that on the
    // parent's values it reads.
    for (Bone& bone : bones_)
        bone.updateWorldTransform(flipX_);
}

// Only the default skin is searched; without one, every lookup gives nullptr.
const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    const Skin* skin = data_->getDefaultSkin();
    return skin ? skin->getAttachment(slot, name) : nullptr;
}

// An empty name clears the slot and counts as success. An unknown slot or attachment returns false
// and leaves the slot showing what it had.
bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    int index = data_->findSlotIndex(slotName);
    if (index < 0) return false;
    if (attachmentName.empty()) {
        slots_[index].attachment_ = nullptr;
        return true;
    }
    const Attachment* attachment = getAttachment(index, attachmentName);
    if (!attachment) return false;
    slots_[index].attachment_ = attachment;
    return true;
}

}  // namespace eng
