#pragma once
// The window and its SDL renderer. Windowed: the largest 9:16 size that fits the desktop,
// resizable, high-DPI aware. Headless: SDL's dummy video driver with the software renderer, so
// the same drawing code runs and screenshots are real frames.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/frame_composer.h"
#include "engine/render/window_geometry.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct DisplayOptions {
    bool headless = false;
    int designWidth = 720;
    int designHeight = 1280;
    std::string title = "Block Puzzle";
    // The exact size wanted (headless screen, or the first window size); 0: the design size fitted
    // to the desktop.
    int width = 0;
    int height = 0;
    // A window's place and size from an earlier run (used when no exact size is asked for and it is
    // visible on a screen now).
    std::optional<WindowGeometry> remembered;
};

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    // Set when the process ends with the next destruction: the window and the renderer are then left
    // for the process's end to take (tearing a GL context down costs milliseconds at quit).
    static void LeaveOpenAtDestruction(bool leave);

    // Opens the window and renderer; false (with a log line) when SDL cannot.
    bool Open(const DisplayOptions& options);
    void Close();
    bool IsOpen() const { return _renderer != nullptr; }
    bool Headless() const { return _options.headless; }

    SDL_Renderer* Renderer() const { return _renderer; }
    SDL_Window* Window() const { return _window; }
    // Size of the drawing surface in pixels (differs from the window size on high-DPI screens).
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    // Re-reads the drawing size (after a resize).
    void RefreshSize();
    void Present();
    // The window's place and size now (none headless or without a window); moving or sizing it.
    std::optional<WindowGeometry> Geometry() const;
    void SetGeometry(const WindowGeometry& geometry);
    // The screens' bounds, in the desktop's coordinates.
    static std::vector<WindowGeometry> Screens();
    // Writes the last drawn frame as PNG; false with a log line on failure.
    bool SaveScreenshot(const std::string& path) const;
    // Puts the render system's frames on screen (its retained layer is a texture of this renderer).
    FrameComposer& Composer() { return _composer; }

private:
    DisplayOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    FrameComposer _composer;
};

}  // namespace engine
