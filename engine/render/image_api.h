#pragma once

#include <SDL_image.h>

namespace engine {

// SDL_image's functions, taken from the library opened when first wanted (see BackgroundLibrary).
// Nothing a player's usual start does needs it: every sprite is an SVG whose pixels come from the
// raster cache, so only a cache miss (the first launch, a changed image), a non-SVG file and a
// screenshot open it. Linked at start, it and its seven image codecs were about a millisecond of
// the dynamic loader's time before the first frame.
#define ENGINE_IMAGE_FUNCTIONS(X)              \
    X(LoadSVG_RW, IMG_LoadSVG_RW)              \
    X(LoadSizedSVG_RW, IMG_LoadSizedSVG_RW)    \
    X(Load, IMG_Load)                          \
    X(SavePNG_RW, IMG_SavePNG_RW)

struct ImageApi {
#define ENGINE_IMAGE_MEMBER(member, function) decltype(&function) member = nullptr;
    ENGINE_IMAGE_FUNCTIONS(ENGINE_IMAGE_MEMBER)
#undef ENGINE_IMAGE_MEMBER

    // Opens the library the first time (waiting for it); null (logged once) when it or one of its
    // functions is missing. Its errors are SDL's own (SDL_GetError).
    static const ImageApi* Get();
};

}  // namespace engine
