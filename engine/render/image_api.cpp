/*
 * Fills a table of SDL_image function pointers on the first Get and gives later callers the same
 * answer without looking again. Null means the library did not open or a function could not be
 * taken from it.
 */
#include "engine/render/image_api.h"

#include "engine/core/background_library.h"
#include "engine/core/log.h"

#ifndef ENGINE_IMAGE_SONAME
#define ENGINE_IMAGE_SONAME "libSDL2_image-2.0.so.0"
#endif

namespace engine {

const ImageApi* ImageApi::Get() {
    static const ImageApi* api = []() -> const ImageApi* {
        static BackgroundLibrary library(ENGINE_IMAGE_SONAME);
        void* handle = library.Wait();
        if (!handle) {
            Log::Error("images: no SDL_image (" + library.Error() + "); SVGs not in the raster cache stay blank");
            return nullptr;
        }
        static ImageApi loaded;
        bool complete = true;
// Take stands before `complete`, so one missing function does not stop the rest from being looked
// up.
#define ENGINE_IMAGE_RESOLVE(member, function) complete = library.Take(loaded.member, #function) && complete;
        ENGINE_IMAGE_FUNCTIONS(ENGINE_IMAGE_RESOLVE)
#undef ENGINE_IMAGE_RESOLVE
        return complete ? &loaded : nullptr;
    }();
    return api;
}

}  // namespace engine
