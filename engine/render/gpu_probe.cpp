#include "engine/render/gpu_probe.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <initializer_list>

namespace engine {

GpuProbe::Answer GpuProbe::Of(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return Answer::Unknown;
    // libX11 is already in the process (SDL's X11 driver runs on it); asked by name so the engine
    // does not link it for one call.
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(dlsym(RTLD_DEFAULT, "XQueryExtension"));
    if (!query) return Answer::Unknown;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query(info.info.x11.display, name, &opcode, &event, &error)) return Answer::Gpu;
    }
    return Answer::NoGpu;
#else
    (void)window;
    return Answer::Unknown;
#endif
}

}  // namespace engine
