/*
 * Shows the running scene in an SDL window and feeds the mouse to the engine as one finger. open()
 * brings up SDL's video, the window and its renderer, then hands the last two to an SdlWindow,
 * which owns them from there on. pumpEvents() turns queued events into touches through mouse state
 * kept between calls; present() copies the Cairo picture into a texture, shows it and sleeps out
 * the frame. Without INKFIST_HOST_WINDOW, open() just fails with a reason.
 */
#include "HostWindow.h"

#if INKFIST_HOST_WINDOW

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include "WindowTouches.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace host {

namespace {

// What is neither a button nor a motion counts as Cancel; pumpEvents() lets only a lost focus come
// this far.
MouseEvent::Kind mouseKind(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN) return MouseEvent::Kind::Press;
    if (event.type == SDL_MOUSEBUTTONUP) return MouseEvent::Kind::Release;
    if (event.type == SDL_MOUSEMOTION) return MouseEvent::Kind::Drag;
    return MouseEvent::Kind::Cancel;
}

class SdlWindow final : public HostWindow {
  public:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, const eng::Size& design)
        : window_(window), renderer_(renderer), design_(design), frameStart_(SDL_GetTicks64()) {}

    // The texture belongs to the renderer and the renderer draws to the window, so they go in that
    // order, before SDL itself shuts down.
    ~SdlWindow() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();  // the host's only user of SDL
    }

    bool pumpEvents() override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return false;
            const bool mouse = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
                                   ? event.button.button == SDL_BUTTON_LEFT
                                   : event.type == SDL_MOUSEMOTION;
            // The mouse may wander off the window while held (its drags then stop at the
            // frame's edge); only a window that loses the input takes the finger away.
            const bool lost =
                event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
            if (!mouse && !lost) continue;
            int width = 0, height = 0;
            // Mouse positions come in window units, so the window's size is the one to translate
            // them with; on a high-DPI screen the output size used in present() can be larger, say
            // 960 pixels across a window of 480 units.
            SDL_GetWindowSize(window_, &width, &height);
            MouseEvent translated{mouseKind(event), 0, 0};
            if (event.type == SDL_MOUSEMOTION) {
                translated.x = event.motion.x;
                translated.y = event.motion.y;
            } else if (mouse) {
                translated.x = event.button.x;
                translated.y = event.button.y;
            }
            dispatchTouches(mouse_.translate(translated, width, height, design_),
                            eng::Director::getInstance()->getEventDispatcher());
        }
        return true;
    }

    void present() override {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (auto picture = eng::renderRunningScene(width, height)) {
            // The texture is kept from frame to frame and remade when the output size changes, or
            // when an earlier creation failed and left it null.
            if (!texture_ || width != textureWidth_ || height != textureHeight_) {
                if (texture_) SDL_DestroyTexture(texture_);
                // Cairo's 32-bit pixels are ARGB in the machine's word order, as SDL's ARGB8888.
                texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             width, height);
                textureWidth_ = width;
                textureHeight_ = height;
            }
            cairo_surface_t* surface = picture->getSurface();
            // Cairo may hold drawing back; the flush finishes it before the pixels are read
            // straight from memory.
            cairo_surface_flush(surface);
            if (texture_)
                SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                                  cairo_image_surface_get_stride(surface));
        }
        SDL_RenderClear(renderer_);
        // With no new picture the last texture is shown again, stretched to the window.
        if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        const Uint64 now = SDL_GetTicks64();
        // Whole milliseconds, so 16: a frame that took 5 waits 11, one that took 20 doesn't wait.
        // The test before the delay also keeps the unsigned subtraction from wrapping.
        const Uint64 frameMs = 1000 / 60;
        if (now - frameStart_ < frameMs) SDL_Delay(static_cast<Uint32>(frameMs - (now - frameStart_)));
        // Taken after the wait, so the next count covers whatever runs before the next present(),
        // not just the drawing.
        frameStart_ = SDL_GetTicks64();
    }

  private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    eng::Size design_;
    MouseTouches mouse_;
    Uint64 frameStart_;
};

}  // namespace

bool HostWindow::isAvailable() {
    return true;
}

std::unique_ptr<HostWindow> HostWindow::open(const eng::Size& design, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    // A design of 960x640 opens at 480x320; the floor of 1 keeps a tiny design from asking for an
    // empty window.
    const int width = std::max(1, static_cast<int>(design.width / 2));
    const int height = std::max(1, static_cast<int>(design.height / 2));
    SDL_Window* window = SDL_CreateWindow("inkfist", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        // The reason is read before the clean-up, whose own SDL calls could replace it.
        error = std::string("no window: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    std::printf("window: %dx%d through the %s video driver\n", width, height, SDL_GetCurrentVideoDriver());
    return std::make_unique<SdlWindow>(window, renderer, design);
}

}  // namespace host

#else

namespace host {

bool HostWindow::isAvailable() {
    return false;
}

std::unique_ptr<HostWindow> HostWindow::open(const eng::Size&, std::string& error) {
    error = "this host was built without a window (SDL2 was not found)";
    return nullptr;
}

}  // namespace host

#endif
