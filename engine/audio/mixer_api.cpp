/*
 * Fills a table of SDL_mixer function pointers from a library opened in the background. Preload
 * starts the opening, Ready polls it, and the first Get blocks until it ends, then keeps the
 * outcome, table or null, for later calls.
 */
#include "engine/audio/mixer_api.h"

#include <mutex>

#include "engine/core/background_library.h"
#include "engine/core/log.h"

#ifndef ENGINE_MIXER_SONAME
#define ENGINE_MIXER_SONAME "libSDL2_mixer-2.0.so.0"
#endif

namespace engine {

namespace {

BackgroundLibrary& Library() {
    static BackgroundLibrary library(ENGINE_MIXER_SONAME);
    return library;
}

}  // namespace

void MixerApi::Preload() { Library().StartLoading(); }

bool MixerApi::Ready() { return Library().Done(); }

const MixerApi* MixerApi::Get() {
    static const MixerApi* api = []() -> const MixerApi* {
        void* handle = Library().Wait();
        if (!handle) {
            Log::Warning("audio: no sound mixer (" + Library().Error() + ")");
            return nullptr;
        }
        static MixerApi loaded;
        bool complete = true;
// Take stands before the && so that one missing function does not keep the rest from being looked
// up and logged.
#define ENGINE_MIXER_RESOLVE(member, function) complete = Library().Take(loaded.member, #function) && complete;
        ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_RESOLVE)
#undef ENGINE_MIXER_RESOLVE
        return complete ? &loaded : nullptr;
    }();
    return api;
}

}  // namespace engine
