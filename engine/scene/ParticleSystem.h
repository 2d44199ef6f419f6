// A particle emitter. Headless, it keeps its emitter settings (what a renderer would
// spawn) and a deterministic count of living particles, so its running, stopping and
// finishing behave as on screen.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class ParticleSystem : public Node {
  public:
    static constexpr float DURATION_INFINITY = -1;
    // More than any effect needs; a file asking for millions would stall the frame.
    static constexpr int kMaxTotalParticles = 10000;
    enum class PositionType { FREE, RELATIVE, GROUPED };

    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int total);
    // Seconds the emitter runs; DURATION_INFINITY for ever.
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    float getAngle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float var) { angleVar_ = var; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float var) { speedVar_ = var; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& var) { posVar_ = var; }
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float var) { lifeVar_ = var; }
    // Particles per second.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& color) { startColor_ = color; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& color) { endColorVar_ = color; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float var) { startSizeVar_ = var; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float var) { endSizeVar_ = var; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    int getEmitterMode() const { return emitterMode_; }
    void setEmitterMode(int mode) { emitterMode_ = mode; }

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    // The particle picture's name; empty without one.
    std::string getTextureFile() const { return texture_ ? texture_->getKey() : std::string(); }
    // The particle file it was made from; empty when made in code or by a layout.
    const std::string& getFile() const { return file_; }

    // Removes the emitter from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    bool isActive() const { return active_; }
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    // Kills every particle and starts emitting again from the beginning.
    void resetSystem();
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    bool isFull() const { return getParticleCount() >= totalParticles_; }

    // Takes the values a particle property list holds (its key names); the texture from
    // "textureFileName", found next to `file`'s folder first.
    void applyDictionary(const ValueMap& dictionary, const std::string& file = std::string());

    // A new emitter with the same settings (not the same particles), running from the start.
    ParticleSystem* clone() const;

    void update(float dt) override;
    std::string getDescription() const override;

  protected:
    ParticleSystem() = default;
    bool initWithTotalParticles(int total);

  private:
    int totalParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    float angle_ = 0, angleVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    Vec2 posVar_, gravity_;
    float life_ = 1, lifeVar_ = 0;
    float emissionRate_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    PositionType positionType_ = PositionType::FREE;
    int emitterMode_ = 0;
    RefPtr<Texture2D> texture_;
    std::string file_;
    bool autoRemoveOnFinish_ = false;

    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::vector<float> particles_;  // remaining life of each living particle
};

class ParticleSystemQuad : public ParticleSystem {
  public:
    // An emitter with no settings yet (nothing is emitted until a rate and a count are set).
    static ParticleSystemQuad* create();
    // From a particle property list over the search paths; nullptr and a log line when it
    // is missing or not a property-list dictionary.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int total);

    std::string getDescription() const override;

  protected:
    ParticleSystemQuad() = default;
};

}  // namespace eng
