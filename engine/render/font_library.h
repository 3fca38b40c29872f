#pragma once
// The game's CJK font, opened once per pixel size. Found at configure time, else on the usual
// Debian path, else through fontconfig (sans-serif for Simplified Chinese).

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // The font file, or empty when none can be found.
    static std::string LocateFontFile();
    // Starts SDL_ttf and finds the font; false with an error line that says what to install.
    bool Init();
    // The font at a pixel size (clamped to 4..400), or nullptr.
    TTF_Font* Get(int pixelSize);
    const std::string& FontFile() const { return _file; }

private:
    std::string _file;
    bool _ttfStarted = false;
    std::map<int, TTF_Font*> _fonts;
};

}  // namespace engine
