#pragma once
// Rasterised SVG art kept on disk between runs, so a start does not rasterise every image again.
// An entry is keyed by the hash of the SVG's bytes and the size asked for (0 × 0: the image's own
// size), so an edited file or another size is simply another entry. Files are written to a temporary
// name and renamed into place, so a reader never sees half an entry; every read checks the header,
// the key, the sizes and the length, and anything that does not add up is ignored (and written
// again by the next store). With no folder set the cache is off.

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

class RasterCache {
public:
    static constexpr int MAX_SIDE = 8192;

    // The folder the entries live in (made on the first store); empty turns the cache off.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    // The hash entries are keyed by (64-bit FNV-1a).
    static uint64_t Hash(std::string_view bytes);
    // The file an entry lives in.
    static std::string EntryPath(uint64_t hash, int width, int height);

    // A new ARGB8888 surface from the entry, or nullptr when there is none or it does not check out.
    static SDL_Surface* Find(uint64_t hash, int width, int height);
    // Keeps the surface (any format; it is converted) as the entry; false with a log line when it
    // cannot be written. Never throws.
    static bool Store(uint64_t hash, int width, int height, SDL_Surface* surface);
};

}  // namespace engine
