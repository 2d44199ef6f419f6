/*
 * Simulates a particle emitter as a pool of remaining lifetimes, one float per live particle;
 * colours, sizes and speeds are only stored. The factories build a system with a capacity and
 * schedule its update, and a dictionary or particle file can then overwrite the settings. Each
 * update emits into free places, ages the pool and drops the expired particles. Once emission has
 * stopped and the pool is empty, the system can take itself out of the tree.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Initialized.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// Accepts numbers and also strings, which asFloat converts. A missing key or a value of another
// type gives the fallback.
float numberOr(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    Value::Type type = it->second.getType();
    if (type == Value::Type::Integer || type == Value::Type::Float || type == Value::Type::String) {
        return it->second.asFloat();
    }
    return fallback;
}

// A whole number from a file's float: NaN gives the fallback, and out-of-range values
// saturate instead of being undefined.
int wholeOr(const ValueMap& map, const char* key, int fallback) {
    const float n = numberOr(map, key, static_cast<float>(fallback));
    if (std::isnan(n)) return fallback;
    // This is the largest float below 2^31, so the cast further down only sees values that fit an
    // int.
    if (n >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (n <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// Joins prefix and channel into the key, such as startColorRed. Each channel falls back
// separately, so a file may give only some of them.
Color4F colorOr(const ValueMap& map, const std::string& prefix, const Color4F& fallback) {
    return {numberOr(map, (prefix + "Red").c_str(), fallback.r),
            numberOr(map, (prefix + "Green").c_str(), fallback.g),
            numberOr(map, (prefix + "Blue").c_str(), fallback.b),
            numberOr(map, (prefix + "Alpha").c_str(), fallback.a)};
}

}  // namespace

// The update is scheduled here but stays paused until the node enters a running scene.
bool ParticleSystem::initWithTotalParticles(int total) {
    if (!init()) return false;
    setTotalParticles(total);
    scheduleUpdate();
    return true;
}

// Keeps the capacity between 0 and the cap. Shrinking cuts live particles off the end of the pool
// at once; growing only makes room that update fills over time.
void ParticleSystem::setTotalParticles(int total) {
    if (total > kMaxTotalParticles) {
        log("ParticleSystem: %d particles asked for, capped at %d", total, kMaxTotalParticles);
        total = kMaxTotalParticles;
    }
    totalParticles_ = std::max(0, total);
    if (particles_.size() > static_cast<std::size_t>(totalParticles_)) {
        particles_.resize(static_cast<std::size_t>(totalParticles_));
    }
}

// Every setting falls back to its current value, so a partial dictionary changes only what it
// names. The capacity and the lifespan must be read before the emission rate, which may be derived
// from them.
void ParticleSystem::applyDictionary(const ValueMap& d, const std::string& file) {
    setTotalParticles(wholeOr(d, "maxParticles", totalParticles_));
    duration_ = numberOr(d, "duration", duration_);
    angle_ = numberOr(d, "angle", angle_);
    angleVar_ = numberOr(d, "angleVariance", angleVar_);
    speed_ = numberOr(d, "speed", speed_);
    speedVar_ = numberOr(d, "speedVariance", speedVar_);
    posVar_ = {numberOr(d, "sourcePositionVariancex", posVar_.x),
               numberOr(d, "sourcePositionVariancey", posVar_.y)};
    gravity_ = {numberOr(d, "gravityx", gravity_.x), numberOr(d, "gravityy", gravity_.y)};
    life_ = numberOr(d, "particleLifespan", life_);
    lifeVar_ = numberOr(d, "particleLifespanVariance", lifeVar_);
    startColor_ = colorOr(d, "startColor", startColor_);
    startColorVar_ = colorOr(d, "startColorVariance", startColorVar_);
    endColor_ = colorOr(d, "finishColor", endColor_);
    endColorVar_ = colorOr(d, "finishColorVariance", endColorVar_);
    startSize_ = numberOr(d, "startParticleSize", startSize_);
    startSizeVar_ = numberOr(d, "startParticleSizeVariance", startSizeVar_);
    endSize_ = numberOr(d, "finishParticleSize", endSize_);
    endSizeVar_ = numberOr(d, "finishParticleSizeVariance", endSizeVar_);
    emitterMode_ = wholeOr(d, "emitterType", emitterMode_);
    int positionType = wholeOr(d, "positionType", static_cast<int>(positionType_));
    // A number outside the enum's range is ignored and the current type stays.
    if (positionType >= 0 && positionType <= 2) positionType_ = static_cast<PositionType>(positionType);
    // The files give no rate: the pool is refilled over one particle life.
    float rate = numberOr(d, "emissionRate", -1);
    // The -1 stands for a missing rate, so an explicit 0 is kept. Otherwise 100 particles with a
    // life of 2 seconds give 50 per second; with no positive life either, the old rate stays.
    if (rate >= 0) {
        emissionRate_ = rate;
    } else if (life_ > 0) {
        emissionRate_ = static_cast<float>(totalParticles_) / life_;
    }
    file_ = file;

    auto texture = d.find("textureFileName");
    if (texture != d.end() && texture->second.getType() == Value::Type::String &&
        !texture->second.asString().empty()) {
        const std::string& name = texture->second.asString();
        FileUtils* files = FileUtils::getInstance();
        std::string besideFile;
        // A picture next to the particle file is preferred: fx/fire.plist naming dot.png tries
        // fx/dot.png first and falls back to plain dot.png. A file name without a slash goes
        // straight to the plain name.
        if (auto slash = file.rfind('/'); slash != std::string::npos)
            besideFile = file.substr(0, slash + 1) + name;
        std::string chosen =
            !besideFile.empty() && !files->fullPathForFilename(besideFile).empty() ? besideFile : name;
        if (Texture2D* loaded = TextureCache::getInstance()->addImage(chosen)) {
            texture_ = loaded;
        } else {
            // A missing picture is not fatal: the system keeps the texture it had and still runs.
            log("ParticleSystem: %s: particle picture %s cannot be loaded", file.c_str(), name.c_str());
        }
    }
}

// Copies the settings, not the progress: the copy starts with an empty pool and its own clock.
// Node state such as position, tag and children is not carried over. A new setting must be added
// to this list by hand or clones will lose it.
ParticleSystem* ParticleSystem::clone() const {
    ParticleSystem* copy = ParticleSystemQuad::createWithTotalParticles(totalParticles_);
    if (!copy) return nullptr;
    copy->duration_ = duration_;
    copy->angle_ = angle_, copy->angleVar_ = angleVar_;
    copy->speed_ = speed_, copy->speedVar_ = speedVar_;
    copy->posVar_ = posVar_, copy->gravity_ = gravity_;
    copy->life_ = life_, copy->lifeVar_ = lifeVar_;
    copy->emissionRate_ = emissionRate_;
    copy->startColor_ = startColor_, copy->startColorVar_ = startColorVar_;
    copy->endColor_ = endColor_, copy->endColorVar_ = endColorVar_;
    copy->startSize_ = startSize_, copy->startSizeVar_ = startSizeVar_;
    copy->endSize_ = endSize_, copy->endSizeVar_ = endSizeVar_;
    copy->positionType_ = positionType_;
    copy->emitterMode_ = emitterMode_;
    copy->texture_ = texture_;
    copy->file_ = file_;
    copy->autoRemoveOnFinish_ = autoRemoveOnFinish_;
    return copy;
}

// Ends emission only; particles already alive go on ageing in update until they expire.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        // Time is not saved up while the pool is full, so freed places are refilled at the normal
        // rate instead of in a burst.
        if (particles_.size() < static_cast<std::size_t>(totalParticles_)) emitCounter_ += dt;
        // At 50 per second the interval is 0.02, so a frame of 0.05 emits two particles and
        // carries 0.01 over to the next frame.
        while (particles_.size() < static_cast<std::size_t>(totalParticles_) && emitCounter_ > interval) {
            particles_.push_back(life_);
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emitting, so the frame that passes the duration still adds its particles.
        if (duration_ != DURATION_INFINITY && elapsed_ > duration_) stopSystem();
    }
    // Particles emitted in this same call are aged by the full frame too.
    for (float& left : particles_)
        left -= dt;
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](float left) { return left <= 0; }),
        particles_.end());
    // Must stay the last step: leaving the parent may release the last reference to this object,
    // so no member may be touched afterwards.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

std::string ParticleSystem::getDescription() const {
    return "<ParticleSystem | tag = " + std::to_string(getTag()) + ", file = " + file_ + ">";
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    // With no capacity it emits nothing until setTotalParticles raises it.
    return createWithTotalParticles(0);
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int total) {
    auto* system = new ParticleSystemQuad();
    return initialized(system, system->initWithTotalParticles(total));
}

// Gives nullptr, with a log line, when the file is not found or yields no settings.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    if (plistFile.empty() || files->fullPathForFilename(plistFile).empty()) {
        log("ParticleSystem: particle file %s not found", plistFile.c_str());
        return nullptr;
    }
    ValueMap dictionary = files->getValueMapFromFile(plistFile);
    if (dictionary.empty()) {
        log("ParticleSystem: particle file %s holds no settings", plistFile.c_str());
        return nullptr;
    }
    // Starts from a capacity of 0, so a file without maxParticles produces a system that never
    // emits by itself.
    ParticleSystemQuad* system = createWithTotalParticles(0);
    if (system) system->applyDictionary(dictionary, plistFile);
    return system;
}

// Unlike the file form, an empty dictionary is accepted here and leaves the defaults with no
// capacity.
ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    ParticleSystemQuad* system = createWithTotalParticles(0);
    if (system) system->applyDictionary(dictionary);
    return system;
}

std::string ParticleSystemQuad::getDescription() const {
    return "<ParticleSystemQuad | tag = " + std::to_string(getTag()) + ", file = " + getFile() + ">";
}

}  // namespace eng
