#pragma once
// Opens a web page with the desktop's opener (xdg-open), as the device's web view would show it.
// Only http and https addresses without spaces or control characters are handed over, as one
// argument and without a shell. A headless run, or a desktop without an opener, only logs it.

#include <string_view>

class WebOpener {
public:
    static bool IsSafeUrl(std::string_view url);
    // True when the opener was started.
    static bool Open(std::string_view url);
};
