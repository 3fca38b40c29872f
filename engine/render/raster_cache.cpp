/*
 * Keeps rasterised pictures on disk, one file to a key: a fixed-length header, then packed
 * ARGB8888 rows. Store lays the header out with Put and Find reads it back with Take, so both must
 * go through the fields in the same order and widths. The key uses the size asked for, while the
 * header also records the size the picture came out at, which may differ. The folder setting is
 * the state they share; while it is empty, both return before touching a file.
 */
#include "engine/render/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// "BPRASTER", then the rasteriser's version: pixels made by another SDL_image are not reused.
constexpr std::array<char, 8> MAGIC = {'B', 'P', 'R', 'A', 'S', 'T', 'E', 'R'};
// The version numbers of the SDL_image headers fill the low three bytes. A change to the file's
// layout needs a new value here too, or Find would read old entries by the new rules.
constexpr uint32_t FORMAT_VERSION =
    (1u << 24) | (SDL_IMAGE_MAJOR_VERSION << 16) | (SDL_IMAGE_MINOR_VERSION << 8) | SDL_IMAGE_PATCHLEVEL;

// Little-endian on disk; every field is written and read one by one.
struct Header {
    uint32_t version = 0;
    uint64_t hash = 0;
    uint32_t askedWidth = 0;
    uint32_t askedHeight = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};
// 8 + 4 + 8 + 16 = 36 bytes. sizeof(Header) would not do: it lacks the magic and may include
// padding.
constexpr size_t HEADER_BYTES = MAGIC.size() + 4 + 8 + 4 * 4;

// Writes the low `bytes` bytes, least significant first, and leaves `at` just past them: 0x0102 in
// 4 bytes becomes 02 01 00 00.
void Put(unsigned char*& at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) *at++ = static_cast<unsigned char>(value >> (8 * i));
}

// The inverse of Put. The cast comes before the shift because the hash needs shifts of up to 56
// bits, too far for an int.
uint64_t Take(const unsigned char*& at, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(*at++) << (8 * i);
    return value;
}

std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

// Zero passes, since 0 × 0 asks for the image's own size.
bool ValidSize(int width, int height) {
    return width >= 0 && height >= 0 && width <= RasterCache::MAX_SIDE && height <= RasterCache::MAX_SIDE;
}

}  // namespace

void RasterCache::SetFolder(std::string folder) { FolderSetting() = std::move(folder); }

const std::string& RasterCache::Folder() { return FolderSetting(); }

uint64_t RasterCache::Hash(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string RasterCache::EntryPath(uint64_t hash, int width, int height) {
    char name[64];
    // Hash 0xab at 0 × 0 gives 00000000000000ab_0x0.raster.
    std::snprintf(name, sizeof name, "%016llx_%dx%d.raster", static_cast<unsigned long long>(hash), width, height);
    return Folder() + "/" + name;
}

// The caller owns the surface returned. Each check runs only if those before it held, and every
// failure after the file opens leads to the one clean-up at the end.
SDL_Surface* RasterCache::Find(uint64_t hash, int width, int height) {
    if (Folder().empty() || !ValidSize(width, height)) return nullptr;
    const std::string path = EntryPath(hash, width, height);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    SDL_Surface* surface = nullptr;
    std::array<unsigned char, HEADER_BYTES> raw{};
    bool good = std::fread(raw.data(), 1, raw.size(), file) == raw.size() &&
                std::memcmp(raw.data(), MAGIC.data(), MAGIC.size()) == 0;
    Header h;
    if (good) {
        const unsigned char* at = raw.data() + MAGIC.size();
        h.version = static_cast<uint32_t>(Take(at, 4));
        h.hash = Take(at, 8);
        h.askedWidth = static_cast<uint32_t>(Take(at, 4));
        h.askedHeight = static_cast<uint32_t>(Take(at, 4));
        h.width = static_cast<uint32_t>(Take(at, 4));
        h.height = static_cast<uint32_t>(Take(at, 4));
        // The bounds must hold before the sizes are multiplied below: at most 8192 × 8192 × 4
        // bytes, which still fits a 32-bit long.
        good = h.version == FORMAT_VERSION && h.hash == hash && h.askedWidth == static_cast<uint32_t>(width) &&
               h.askedHeight == static_cast<uint32_t>(height) && h.width >= 1 && h.height >= 1 &&
               h.width <= MAX_SIDE && h.height <= MAX_SIDE;
    }
    if (good) {
        // The pixels must fill the rest of the file exactly: a cut or padded file is not trusted.
        const long expected = static_cast<long>(HEADER_BYTES + static_cast<size_t>(h.width) * h.height * 4);
        // A 10 × 5 picture needs 36 + 200 = 236 bytes. Measuring leaves the position at the end,
        // so the last seek goes back to the first pixel.
        good = std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == expected &&
               std::fseek(file, static_cast<long>(HEADER_BYTES), SEEK_SET) == 0;
    }
    if (good) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        // An ARGB surface's rows lie packed, as in the file: one read, straight into it (row by row, through
        // the stream's small buffer, a screen-sized picture took some two thousand reads).
        const size_t row = static_cast<size_t>(h.width) * 4;
        good = surface != nullptr && static_cast<size_t>(surface->pitch) == row &&
               std::fread(surface->pixels, 1, row * h.height, file) == row * h.height;
    }
    std::fclose(file);
    if (!good) {
        if (surface) SDL_FreeSurface(surface);
        Log::Info("raster cache: ignoring a bad entry " + path);
        return nullptr;
    }
    return surface;
}

// Works on a converted copy, so the caller still owns `surface`, whether this succeeds or not.
bool RasterCache::Store(uint64_t hash, int width, int height, SDL_Surface* surface) {
    if (Folder().empty() || !surface || !ValidSize(width, height) || surface->w < 1 || surface->h < 1 ||
        surface->w > MAX_SIDE || surface->h > MAX_SIDE)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    std::array<unsigned char, HEADER_BYTES> raw{};
    unsigned char* at = raw.data();
    std::memcpy(at, MAGIC.data(), MAGIC.size());
    at += MAGIC.size();
    Put(at, FORMAT_VERSION, 4);
    Put(at, hash, 8);
    Put(at, static_cast<uint32_t>(width), 4);
    Put(at, static_cast<uint32_t>(height), 4);
    Put(at, static_cast<uint32_t>(argb->w), 4);
    Put(at, static_cast<uint32_t>(argb->h), 4);

    // A temporary name of this process's own, renamed over the entry once it is whole.
    const std::string path = EntryPath(hash, width, height);
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool good = file && std::fwrite(raw.data(), 1, raw.size(), file) == raw.size();
    const size_t row = static_cast<size_t>(argb->w) * 4;
    // Row by row, because the surface's pitch may be wider than the packed row the file holds.
    for (int y = 0; good && y < argb->h; ++y)
        good = std::fwrite(static_cast<const unsigned char*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch, 1,
                           row, file) == row;
    SDL_FreeSurface(argb);
    // Closing flushes the stream, so a full disk may show only here. fclose stands first in the
    // test so that the file is closed even after a failed write.
    if (file) good = std::fclose(file) == 0 && good;
    if (good) {
        std::filesystem::rename(temporary, path, ec);
        good = !ec;
    }
    if (!good) {
        std::filesystem::remove(temporary, ec);
        Log::Warning("raster cache: cannot write " + path);
    }
    return good;
}

}  // namespace engine
