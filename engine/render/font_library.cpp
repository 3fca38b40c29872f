/*
 * Finds one font file and opens it through SDL_ttf at each pixel size asked for, keeping every
 * opened font in a map. Init has to find a file before Get can return anything but nullptr. The
 * library owns the fonts, so the pointers it hands out are valid only during its lifetime.
 */
#include "engine/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
    _fonts.clear();
    if (_ttfStarted) TTF_Quit();
}

std::string FontLibrary::LocateFontFile() {
    std::error_code ec;
    // An empty candidate is skipped, and with the error code a failed check counts as not found
    // instead of throwing.
    for (const char* candidate : {ENGINE_CJK_FONT, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"})
        if (*candidate && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    // fontconfig's own choice; a fixed command line, nothing from outside goes into it.
    std::string found;
    if (FILE* pipe = popen("fc-match -f '%{file}' 'sans-serif:lang=zh-cn' 2>/dev/null", "r")) {
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) found += buffer.data();
        pclose(pipe);
    }
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    return {};
}

bool FontLibrary::Init() {
    // A repeated Init only searches for the file again.
    if (!_ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
            return false;
        }
        _ttfStarted = true;
    }
    _file = LocateFontFile();
    if (_file.empty()) {
        Log::Error("text: no CJK font found; install fonts-wqy-microhei (scripts/setup does)");
        return false;
    }
    return true;
}

TTF_Font* FontLibrary::Get(int pixelSize) {
    if (_file.empty()) return nullptr;
    // Clamped before the lookup, so sizes 2 and 3 share the entry for 4.
    pixelSize = std::clamp(pixelSize, 4, 400);
    if (auto it = _fonts.find(pixelSize); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(_file.c_str(), pixelSize, 0);
    // A failure is not stored: the next request for this size tries again.
    if (!font) {
        Log::Error("text: cannot open " + _file + ": " + TTF_GetError());
        return nullptr;
    }
    _fonts[pixelSize] = font;
    return font;
}

}  // namespace engine
