/*
 * Holds the process-wide context attributes and a pointer to the most recently constructed
 * application, without owning it.
 */
#include "engine/director/Application.h"

namespace eng {

namespace {
Application* gApplication = nullptr;
GLContextAttrs gAttrs;
}  // namespace

void setGLContextAttrs(const GLContextAttrs& attrs) {
    gAttrs = attrs;
}

GLContextAttrs getGLContextAttrs() {
    return gAttrs;
}

Application::Application() {
    gApplication = this;
}

Application::~Application() {
    // A later application may have taken the slot, and destroying an earlier one must not clear
    // it.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() {
    return gApplication;
}

}  // namespace eng
