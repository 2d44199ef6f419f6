/*
 * Keeps two caches that are made on first use: programs by name, and one shared state per program,
 * keyed by the program's address. The program cache adds the built-in programs as it is
 * constructed, so they are there before the first lookup. resetInstance destroys a cache with its
 * entries, and the next getInstance starts a new one, so pointers to the old instance must not be
 * kept.
 */
#include "engine/render/GLProgramCache.h"

#include <memory>
#include <vector>

#include "engine/services/CachePurge.h"

namespace eng {

namespace {
// The instance sits in a resettable slot, not in a plain static object, so that resetInstance can
// destroy it and getInstance build it again.
std::unique_ptr<GLProgramCache>& programSlot() {
    static std::unique_ptr<GLProgramCache> instance;
    return instance;
}
std::unique_ptr<GLProgramStateCache>& stateSlot() {
    static std::unique_ptr<GLProgramStateCache> instance;
    return instance;
}
}  // namespace

GLProgramCache::GLProgramCache() {
    addGLProgram(
        GLProgram::createWithByteArrays(shaders::positionTextureColorVert, shaders::positionTextureColorFrag),
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    addGLProgram(GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert,
                                                 shaders::positionTextureColorFrag),
                 GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

GLProgramCache* GLProgramCache::getInstance() {
    auto& slot = programSlot();
    // The constructor is private, so make_unique could not call it.
    if (!slot) slot.reset(new GLProgramCache());
    return slot.get();
}

void GLProgramCache::resetInstance() {
    programSlot().reset();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    programs_.insert(key, program);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    return programs_.at(key);
}

GLProgramStateCache* GLProgramStateCache::getInstance() {
    auto& slot = stateSlot();
    if (!slot) {
        slot.reset(new GLProgramStateCache());
        // The purger looks in the slot when it runs and captures no pointer, because resetInstance
        // may have destroyed this instance by then.
        registerCachePurger("programStates", [] {
            if (stateSlot()) stateSlot()->removeUnusedGLProgramState();
        });
    }
    return slot.get();
}

void GLProgramStateCache::resetInstance() {
    stateSlot().reset();
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program) {
    if (!program) return nullptr;
    // A null from `at` means the program has no state yet.
    if (GLProgramState* state = states_.at(program)) return state;
    GLProgramState* state = GLProgramState::create(program);
    // create returns an autoreleased state; the map's own hold is what keeps it for later calls.
    states_.insert(program, state);
    return state;
}

// Whoever still holds the removed state keeps it, but the next getGLProgramState makes a different
// one, so the two no longer share uniforms.
void GLProgramStateCache::removeGLProgramState(GLProgram* program) {
    states_.erase(program);
}

void GLProgramStateCache::removeUnusedGLProgramState() {
    // The keys are gathered first because erasing inside the loop would invalidate its iterator.
    std::vector<GLProgram*> unused;
    for (const auto& [program, state] : states_) {
        // A count of 1 is the cache's own hold.
        if (state->getReferenceCount() == 1) unused.push_back(program);
    }
    for (GLProgram* program : unused)
        states_.erase(program);
}

void GLProgramStateCache::removeAllGLProgramState() {
    states_.clear();
}

}  // namespace eng
