#pragma once

struct SDL_Window;

namespace engine {

// Whether OpenGL in a window would be drawn by a GPU, asked of the window system without making a
// GL context (which alone costs a software rasteriser some 75 MB).
class GpuProbe {
public:
    enum class Answer { Gpu, NoGpu, Unknown };

    // On X11 a GPU driver shows through the server's DRI3 or DRI2 extension (Mesa) or NVIDIA's own
    // NV-GLX; a server with none of them (Xvfb, a VNC or remote display) leaves OpenGL to Mesa's
    // software rasteriser. Any other window system: Unknown.
    static Answer Of(SDL_Window* window);
};

}  // namespace engine
