/*
 * Opens the SDL window with its renderer, presents frames and saves them as PNG files. Open
 * settles size and position, creates the window, then the renderer that draws into it, and returns
 * false after logging if a step fails. RefreshSize caches the renderer's pixel size, which
 * screenshots rely on. Close undoes it all, and the destructor calls it unless the leave-open flag
 * is set.
 */
#include "engine/render/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gpu_probe.h"
#include "engine/render/image_api.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
// Shared by all Display objects and read only in the destructor; an explicit Close still destroys
// the window.
bool s_leaveOpen = false;
}  // namespace

Display::~Display() {
    if (!s_leaveOpen) Close();
}

void Display::LeaveOpenAtDestruction(bool leave) { s_leaveOpen = leave; }

bool Display::Open(const DisplayOptions& options) {
    _options = options;
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("display: SDL video does not start: ") + SDL_GetError());
        return false;
    }
    int width = options.designWidth;
    int height = options.designHeight;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    const bool exact = options.width > 0 && options.height > 0;
    if (exact) {
        width = options.width;
        height = options.height;
    }
    if (!options.headless) {
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // The largest size of the design ratio that fits the desktop, never larger than the design.
        SDL_Rect usable;
        if (!exact && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // A 720 by 1280 design on a usable area of 1920 by 1000 gives fit 920 / 1280 =
            // 0.71875, so the window is 517 by 920. The minimums below win over the fit on very
            // small screens.
            const float fit = std::min({1.0f, usable.w * 0.95f / width, usable.h * 0.92f / height});
            width = std::max(180, static_cast<int>(width * fit));
            height = std::max(320, static_cast<int>(height * fit));
        }
    }
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    // An exact size in the options takes precedence over the remembered window, and a remembered
    // window that no current screen shows is ignored.
    if (!options.headless && !exact && options.remembered && options.remembered->VisibleOn(Screens())) {
        x = options.remembered->x;
        y = options.remembered->y;
        width = options.remembered->width;
        height = options.remembered->height;
    }
    _window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!_window) {
        Log::Error(std::string("display: no window: ") + SDL_GetError());
        return false;
    }
    Uint32 rendererFlags =
        options.headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    if (!options.headless && !std::getenv("SDL_RENDER_DRIVER") && GpuProbe::Of(_window) == GpuProbe::Answer::NoGpu) {
        // OpenGL here would be a software rasteriser: SDL's own draws our frames as fast, in a
        // fraction of the memory, straight into the window's shared-memory image.
        Log::Info("display: no GPU behind this display; SDL's software renderer draws");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        rendererFlags = SDL_RENDERER_SOFTWARE;
    }
    _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
    // If the accelerated renderer cannot be made, software drawing still gives a picture. A
    // headless run has already asked for software, so it does not retry.
    if (!_renderer && !options.headless) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        Log::Error(std::string("display: no renderer: ") + SDL_GetError());
        // The window already exists here, so it has to be destroyed before reporting failure.
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // SDL reads this hint when a texture is created, so it has to be set before the textures it
    // should affect.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    RefreshSize();
    return true;
}

std::optional<WindowGeometry> Display::Geometry() const {
    if (!_window || _options.headless) return std::nullopt;
    WindowGeometry g;
    SDL_GetWindowPosition(_window, &g.x, &g.y);
    SDL_GetWindowSize(_window, &g.width, &g.height);
    return g;
}

void Display::SetGeometry(const WindowGeometry& geometry) {
    if (!_window || _options.headless) return;
    SDL_SetWindowSize(_window, geometry.width, geometry.height);
    SDL_SetWindowPosition(_window, geometry.x, geometry.y);
    // A new window size can change the renderer's output size, so the cached pixels are read
    // again.
    RefreshSize();
}

std::vector<WindowGeometry> Display::Screens() {
    std::vector<WindowGeometry> screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) screens.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return screens;
}

void Display::Close() {
    _composer.Release();
    // Destroying the renderer frees its textures too, so sprites must let go of theirs while it
    // still exists.
    if (_renderer) Sprite::ReleaseAllTextures();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    _renderer = nullptr;
    _window = nullptr;
}

void Display::RefreshSize() {
    // On a high-DPI screen the output can have more pixels than the window has units, so the
    // renderer is asked, not the window.
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &_pixelWidth, &_pixelHeight);
}

void Display::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

namespace {

// SDL writes the PNG into memory first, so that every byte of the file goes through one write whose
// result is checked: SDL_image ignores a failed close, and a full disk only shows at the flush.
size_t AppendOnly(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    // data1 points at the caller's string, which must outlive the stream.
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects written, not bytes.
    return count;
}
Sint64 NoSeek(SDL_RWops*, Sint64, int) {
    // -1 tells SDL that seeking failed; this stream can only grow at its end.
    return -1;
}
int CloseKeepingBuffer(SDL_RWops* rw) {
    // SDL leaves freeing the stream to its close callback. The string belongs to SaveScreenshot
    // and stays.
    SDL_FreeRW(rw);
    return 0;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    // Closes the file even after a failed write, so the handle is released on every path.
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed;
}

}  // namespace

bool Display::SaveScreenshot(const std::string& path) const {
    if (!_renderer) {
        Log::Error("screenshot: no display");
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, _pixelWidth, _pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const ImageApi* image = ImageApi::Get();  // the PNG encoder
    // Reads the current render target, so it must run before Present, after which the back
    // buffer's contents are undefined. Surface and read use the same pixel format, so no
    // conversion is needed afterwards.
    bool ok = image &&
              SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    std::string png;
    if (ok) {
        SDL_RWops* memory = SDL_AllocRW();
        ok = memory != nullptr;
        if (ok) {
            memory->type = SDL_RWOPS_UNKNOWN;
            memory->hidden.unknown.data1 = &png;
            memory->write = AppendOnly;
            memory->seek = NoSeek;
            memory->close = CloseKeepingBuffer;
            // The last argument makes the encoder close the stream, so it is not freed here.
            ok = image->SavePNG_RW(surface, memory, /*freedst=*/1) == 0 && !png.empty();
        }
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("screenshot: cannot encode the frame: " + std::string(SDL_GetError()));
        return false;
    }
    // The file is opened only once encoding has succeeded, so a failed capture leaves an existing
    // file at this path untouched.
    if (!WriteWholeFile(path, png)) {
        Log::Error("screenshot: cannot write " + path + " completely");
        return false;
    }
    return true;
}

}  // namespace engine
