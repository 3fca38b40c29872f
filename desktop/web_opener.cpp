/*
 * Starts the desktop's opener as a separate process for an address that passes the check. Open
 * goes from the check to the headless test to the spawn, and returns without waiting for the
 * opener to end.
 */
#include "desktop/web_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/log.h"

extern char** environ;

bool WebOpener::IsSafeUrl(std::string_view url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    if (url.size() > 2048) return false;
    // Read as unsigned, so bytes of 0x80 and above pass; as signed values they would fall below
    // 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool WebOpener::Open(std::string_view url) {
    if (!IsSafeUrl(url)) {
        engine::Log::Warning("web page refused (not a plain http or https address): " + std::string(url.substr(0, 200)));
        return false;
    }
    // A string_view need not end in a zero byte, which argv requires.
    const std::string address(url);
    if (engine::Application::Options().headless) {
        engine::Log::Info("web page (headless, not opened): " + address);
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number directly, zero meaning started.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::Log::Warning("web page: no opener on this desktop; would show " + address);
        return false;
    }
    // The opener returns quickly; collect it off the main thread so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    engine::Log::Info("web page opened: " + address);
    return true;
}
