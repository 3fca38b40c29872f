// The raster cache: SVG art rasterised once is read back on later loads, keyed by the file's bytes
// and the size, and a damaged entry is never trusted but made again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/render/raster_cache.h"
#include "engine/render/sprite.h"
#include "tests/engine/ui/ui_test_fixture.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Only some tests call Open: the first two work on plain surfaces and files, while those that load
// sprites need the display and renderer it sets up.
class RasterCacheTest : public UiFixture {
protected:
    // Sprites loaded by an earlier test in the same process would be handed out again without
    // touching the disk, so the loaded ones are forgotten before each test.
    void SetUp() override {
        ASSERT_TRUE(_folder.Made());
        RasterCache::SetFolder(_folder.PathOf("cache"));
        Sprite::ClearCache();
    }
    // The sprites go first, while the renderer behind their textures still exists; the engine
    // shuts down last. The folder setting is static and outlives the fixture, so it is put back to
    // none.
    void TearDown() override {
        Sprite::ClearCache();
        RasterCache::SetFolder({});
        UiFixture::TearDown();
    }

    // A surface of w × h whose every pixel tells where it is.
    static SDL_Surface* Pattern(int w, int h) {
        // Each pixel is opaque and holds its row in the second-lowest byte and its column in the
        // lowest: x = 5, y = 2 gives 0xff000205. Keep w at 256 or less, or the column spills into
        // the row's bits. The pitch is in bytes, hence the division by 4.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0xff000000u | static_cast<Uint32>(y << 8 | x);
        return s;
    }
    // Binary mode keeps the bytes exact, which both the hash and the size check rely on. A file
    // that cannot be opened reads as an empty string.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // With the error code a missing folder counts as 0 entries instead of throwing.
    static size_t Entries(const fs::path& folder) {
        std::error_code ec;
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder, ec)) n += e.path().extension() == ".raster" ? 1 : 0;
        return n;
    }
    std::string Folder() const { return _folder.PathOf("cache"); }

private:
    // Made before SetUp runs and destroyed after TearDown, so the path stays valid for the whole
    // test.
    testsupport::TempFolder _folder{"raster"};
};

TEST_F(RasterCacheTest, AStoredRasterComesBackExactlyUnderItsOwnKeyOnly) {
    SDL_Surface* pattern = Pattern(13, 7);
    ASSERT_TRUE(RasterCache::Store(42, 13, 7, pattern));
    SDL_Surface* back = RasterCache::Find(42, 13, 7);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 13);
    EXPECT_EQ(back->h, 7);
    EXPECT_EQ(back->format->format, SDL_PIXELFORMAT_ARGB8888);
    // Rows are compared one by one over their 13 × 4 = 52 bytes of pixels, because the two
    // surfaces may have different pitches and the padding means nothing.
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(std::memcmp(static_cast<char*>(back->pixels) + y * back->pitch,
                              static_cast<char*>(pattern->pixels) + y * pattern->pitch, 13 * 4),
                  0)
            << "row " << y;
    // The caller owns what Find returns, and Store leaves its surface with the caller: pattern is
    // used again below and freed at the end.
    SDL_FreeSurface(back);
    EXPECT_EQ(RasterCache::Find(43, 13, 7), nullptr) << "other bytes";
    EXPECT_EQ(RasterCache::Find(42, 14, 7), nullptr) << "another size";
    EXPECT_EQ(RasterCache::Find(42, 0, 0), nullptr) << "the natural size is a key of its own";
    std::vector<std::string> leftovers;
    for (const auto& e : fs::directory_iterator(Folder()))
        if (e.path().extension() != ".raster") leftovers.push_back(e.path().string());
    EXPECT_TRUE(leftovers.empty()) << "the temporary file was renamed into place";

    // The entry is still on disk here, so the null from Find shows that the setting alone turns
    // reading off.
    RasterCache::SetFolder({});
    EXPECT_FALSE(RasterCache::Store(42, 13, 7, pattern)) << "no folder: off";
    EXPECT_EQ(RasterCache::Find(42, 13, 7), nullptr);
    SDL_FreeSurface(pattern);
}

TEST_F(RasterCacheTest, ADamagedEntryIsIgnoredAndAFreshStoreReplacesIt) {
    SDL_Surface* pattern = Pattern(4, 3);
    ASSERT_TRUE(RasterCache::Store(7, 0, 0, pattern));
    const std::string path = RasterCache::EntryPath(7, 0, 0);
    const std::string good = Bytes(path);
    // A header of 36 bytes, then 4 × 3 pixels of 4 bytes with no row padding: 84 bytes in all. The
    // offsets used below depend on this layout.
    ASSERT_EQ(good.size(), 36u + 4 * 3 * 4);
    // Returns a copy of the good entry with one 32-bit field overwritten, lowest byte first:
    // at(12, 8) puts 08 00 00 00 at bytes 12 to 15, so the stored hash no longer matches key 7.
    auto at = [&good](size_t offset, uint32_t value) {
        std::string bad = good;
        for (int i = 0; i < 4; ++i) bad[offset + i] = static_cast<char>(value >> (8 * i));
        return bad;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Bytes 20 on hold the size asked for, bytes 28 and 32 the real width and height. A height of
    // 4 would need 4 × 4 × 4 = 64 bytes of pixels where the file has 48. A width of 0xffffffff
    // wraps when multiplied in 32 bits.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"header cut short", good.substr(0, 20)},
        {"pixels cut short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + "x"},
        {"another magic", "XPRASTER" + good.substr(8)},
        {"another rasteriser", at(8, 0)},
        {"another file's hash", at(12, 8)},
        {"asked for another size", at(20, 5)},
        {"no width", at(28, 0)},
        {"a width past the limit", at(28, RasterCache::MAX_SIDE + 1)},
        {"sizes that do not fill the file", at(32, 4)},
        {"sizes that overflow", at(28, 0xffffffffu)},
    };
    // Each round overwrites the whole file, so no damage carries over to the next, and Store has
    // to replace a file that already exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(path, c.bytes);
        EXPECT_EQ(RasterCache::Find(7, 0, 0), nullptr);
        ASSERT_TRUE(RasterCache::Store(7, 0, 0, pattern));
        SDL_Surface* back = RasterCache::Find(7, 0, 0);
        ASSERT_NE(back, nullptr) << "stored again, good again";
        SDL_FreeSurface(back);
    }
    // A plain file now takes the folder's path, so no entry can be created beneath it.
    fs::remove_all(Folder());
    Write(Folder(), "a file where the folder should be");
    EXPECT_FALSE(RasterCache::Store(7, 0, 0, pattern)) << "cannot write: says so, never throws";
    SDL_FreeSurface(pattern);
}

TEST_F(RasterCacheTest, SvgArtIsRasterisedOnceAndThenReadFromTheCache) {
    Open();
    const std::string svg = Resources::PathOf("sprites/block_blue.svg");
    const uint64_t hash = RasterCache::Hash(Bytes(svg));
    {
        auto sprite = Sprite::Load(svg);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->Width(), 74);
        // Asking for 148 pixels, twice the natural 74, needs a second raster, so the one file ends
        // up with two entries.
        ASSERT_NE(sprite->TextureFor(148, 148), nullptr);
    }
    EXPECT_TRUE(fs::exists(RasterCache::EntryPath(hash, 0, 0)));
    EXPECT_TRUE(fs::exists(RasterCache::EntryPath(hash, 148, 148)));
    EXPECT_EQ(Entries(Folder()), 2u);

    // An entry of other sizes under the same key shows the next load reads the cache.
    SDL_Surface* odd = Pattern(30, 20);
    // The real art is 74 wide, so a width of 30 can only have come from this entry.
    ASSERT_TRUE(RasterCache::Store(hash, 0, 0, odd));
    SDL_FreeSurface(odd);
    Sprite::ClearCache();
    auto cached = Sprite::Load(svg);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->Width(), 30);
    EXPECT_EQ(cached->Height(), 20);

    // A damaged entry is rasterised again (the real size comes back) and rewritten.
    Write(RasterCache::EntryPath(hash, 0, 0), "junk");
    // The test's own reference and the loaded sprites both go, so the next Load has to turn to the
    // disk, where four bytes of junk cannot even fill a header.
    cached.reset();
    Sprite::ClearCache();
    auto again = Sprite::Load(svg);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 74);
    SDL_Surface* rewritten = RasterCache::Find(hash, 0, 0);
    ASSERT_NE(rewritten, nullptr);
    EXPECT_EQ(rewritten->w, 74);
    SDL_FreeSurface(rewritten);
}

TEST_F(RasterCacheTest, PixelsLetGoAfterTheUploadComeBackForEveryMaterialAndLostTextures) {
    Open();
    auto sprite = Sprite::Load("sprites/block_blue.svg");
    ASSERT_TRUE(sprite);
    SDL_Texture* normal = sprite->TextureFor(148, 148);
    ASSERT_NE(normal, nullptr);
    // The raster's pixels went once the texture had them; the other materials read them back.
    for (Material m : {Material::Grey, Material::Bright}) {
        SDL_Texture* t = sprite->TextureFor(148, 148, m);
        ASSERT_NE(t, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, sprite->RasterWidth());
        EXPECT_GE(h, 148);
    }
    // Only the textures are dropped; the sprite object stays and has to restore them itself.
    Sprite::ReleaseAllTextures();
    EXPECT_NE(sprite->TextureFor(148, 148), nullptr) << "a dropped texture is made again from the cache";
    // Even with the entry gone, the art is rasterised again rather than lost.
    fs::remove_all(Folder());
    // The textures must go again, or the one just made could answer without the missing entry
    // being noticed.
    Sprite::ReleaseAllTextures();
    EXPECT_NE(sprite->TextureFor(148, 148, Material::Grey), nullptr);
}

}  // namespace
}  // namespace engine
