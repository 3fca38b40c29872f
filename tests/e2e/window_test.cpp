// The real binary in a real X11 window (a private Xvfb server): xdotool clicks the demo's colour
// button, and screenshots of the window before and after show the change; in the game scene it
// drags a piece from the tray onto the board with the mouse.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/game_process.h"

namespace {
namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

bool Have(const char* tool) { return !Shell(std::string("command -v ") + tool + " 2>/dev/null").empty(); }

// A private X server on a display of its own choosing, stopped when the test ends.
class XServer {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1440x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display = ":" + number;
        return true;
    }
    ~XServer() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    std::string display;

private:
    pid_t _pid = -1;
};

SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    const Uint32 p = static_cast<Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x];
    SDL_FreeSurface(rgba);
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
}

TEST(WindowTest, ClickingTheButtonInARealWindowChangesThePicture) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/setup";
    XServer x;
    ASSERT_TRUE(x.Start());
    const fs::path dir = e2e::MakeTempDir("window");
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    {
        std::ofstream script(dir / "script.jsonl");
        script << R"({"cmd":"frames","n":5})" << "\n"
               << R"({"cmd":"screenshot","path":")" << before << "\"}\n"
               << R"({"cmd":"wait","s":6})" << "\n"
               << R"({"cmd":"screenshot","path":")" << after << "\"}\n"
               << R"({"cmd":"state"})" << "\n";
    }
    const std::string env = "DISPLAY=" + x.display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ";
    FILE* game = popen((env + BLOCKPUZZLE_BINARY + " --scene Demo --seed 3 --data-dir '" + dir.string() + "' --script '" +
                        (dir / "script.jsonl").string() + "' 2>/dev/null")
                           .c_str(),
                       "r");
    ASSERT_NE(game, nullptr);
    // Answers come one a line as each command ends: after the second, the game is waiting for us.
    auto readLine = [game] {
        std::string line;
        for (int c; (c = std::fgetc(game)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
        return line;
    };
    std::string output = readLine() + "\n";
    output += readLine() + "\n";
    const std::string window =
        Shell(env + "timeout 20 xdotool search --sync --name 'Block Puzzle' 2>/dev/null | head -n 1");
    ASSERT_FALSE(window.empty()) << "no window appeared";
    const std::string id = window.substr(0, window.find('\n'));
    const std::string geometry = Shell(env + "xdotool getwindowgeometry --shell " + id);
    int width = 720, height = 1280;
    if (auto at = geometry.find("WIDTH="); at != std::string::npos) std::sscanf(geometry.c_str() + at, "WIDTH=%d", &width);
    if (auto at = geometry.find("HEIGHT="); at != std::string::npos)
        std::sscanf(geometry.c_str() + at, "HEIGHT=%d", &height);
    const int bx = 560 * width / 720, by = 198 * height / 1280;  // the colour button on the design screen
    Shell(env + "xdotool mousemove --window " + id + " " + std::to_string(bx) + " " + std::to_string(by) + " click 1");
    for (std::string line; !(line = readLine()).empty();) output += line + "\n";
    pclose(game);
    EXPECT_NE(output.find("\"color\":1"), std::string::npos) << "the click reached the button: " << output;

    SDL_Surface* a = IMG_Load(before.c_str());
    SDL_Surface* b = IMG_Load(after.c_str());
    ASSERT_TRUE(a && b) << "both screenshots were written";
    // The swatch beside the button turned from blue to green.
    const int sx = 420 * a->w / 720, sy = 198 * a->h / 1280;
    const SDL_Color was = PixelOf(a, sx, sy), now = PixelOf(b, sx, sy);
    EXPECT_GT(was.b, was.g) << "blue before";
    EXPECT_GT(now.g, now.b) << "green after";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    fs::remove_all(dir);
}

// Window pixels of a world point on the design screen (the view shows 7.2 × 12.8 units).
struct WindowMap {
    int width = 720, height = 1280;
    std::string Point(float x, float y) const {
        const int px = static_cast<int>((360 + x * 100) * width / 720);
        const int py = static_cast<int>((640 - y * 100) * height / 1280);
        return std::to_string(px) + " " + std::to_string(py);
    }
};

TEST(WindowTest, DraggingAPieceWithTheMousePlacesIt) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/setup";
    XServer x;
    ASSERT_TRUE(x.Start());
    const fs::path dir = e2e::MakeTempDir("window-game");
    {
        std::ofstream script(dir / "script.jsonl");
        script << R"({"cmd":"frames","n":5})" << "\n"
               << R"({"cmd":"wait","s":8})" << "\n"
               << R"({"cmd":"state"})" << "\n";
    }
    const std::string env = "DISPLAY=" + x.display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ";
    FILE* game = popen((env + BLOCKPUZZLE_BINARY + " --entry -1 --seed 3 --data-dir '" + dir.string() + "' --script '" +
                        (dir / "script.jsonl").string() + "' 2>/dev/null")
                           .c_str(),
                       "r");
    ASSERT_NE(game, nullptr);
    auto readLine = [game] {
        std::string line;
        for (int c; (c = std::fgetc(game)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
        return line;
    };
    std::string output = readLine() + "\n";
    const std::string window =
        Shell(env + "timeout 20 xdotool search --sync --name 'Block Puzzle' 2>/dev/null | head -n 1");
    ASSERT_FALSE(window.empty()) << "no window appeared";
    const std::string id = window.substr(0, window.find('\n'));
    const std::string geometry = Shell(env + "xdotool getwindowgeometry --shell " + id);
    WindowMap map;
    if (auto at = geometry.find("WIDTH="); at != std::string::npos) std::sscanf(geometry.c_str() + at, "WIDTH=%d", &map.width);
    if (auto at = geometry.find("HEIGHT="); at != std::string::npos)
        std::sscanf(geometry.c_str() + at, "HEIGHT=%d", &map.height);
    // The single block of the scripted deal, from tray slot 0 up into the middle of the board.
    std::string drag = env + "xdotool mousemove --window " + id + " " + map.Point(-2.3f, -4.55f) + " mousedown 1";
    for (int step = 1; step <= 8; ++step)
        drag += " sleep 0.05 mousemove --window " + id + " " + map.Point(-2.3f + step * 0.3f, -4.55f + step * 0.45f);
    drag += " sleep 0.2 mouseup 1";
    Shell(drag);
    for (std::string line; !(line = readLine()).empty();) output += line + "\n";
    pclose(game);
    const size_t board = output.find("\"board\"");
    ASSERT_NE(board, std::string::npos) << "the state answer came: " << output;
    const size_t begin = output.rfind('\n', board);
    const auto state = engine::ParseJson(output.substr(begin == std::string::npos ? 0 : begin + 1));
    ASSERT_TRUE(state) << output;
    int blocks = 0;
    for (const auto& square : (*state)["board"]) blocks += square.is_null() ? 0 : 1;
    EXPECT_EQ(blocks, 9 + 1) << "the corner of the scripted mode and the dropped block: " << output;
    EXPECT_EQ((*state)["offer"].size(), 2u);
    fs::remove_all(dir);
}

}  // namespace
