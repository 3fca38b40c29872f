// The real binary in a real X11 window (a private Xvfb server): xdotool clicks the refresh button,
// and screenshots of the window before and after show new pieces; it drags a piece from the tray
// onto the board with the mouse.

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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/json.h"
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

// The game in a window of the private X server, running `script`; its answers are read a line
// at a time, so the test can act on the window while the game waits.
class WindowedGame {
public:
    WindowedGame(const XServer& x, const fs::path& dir, const std::string& args, const std::vector<std::string>& lines)
        : env("DISPLAY=" + x.display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ") {
        {
            std::ofstream script(dir / "script.jsonl");
            for (const auto& line : lines) script << line << "\n";
        }
        _game = popen((env + BLOCKPUZZLE_BINARY + " " + args + " --scene Game --seed 3 --data-dir '" + dir.string() +
                       "' --script '" + (dir / "script.jsonl").string() + "' 2>/dev/null")
                          .c_str(),
                      "r");
    }
    ~WindowedGame() {
        if (_game) pclose(_game);
    }
    bool Running() const { return _game != nullptr; }
    std::string ReadLine() {
        std::string line;
        for (int c; _game && (c = std::fgetc(_game)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
        return line;
    }
    std::string ReadRest() {
        std::string out;
        for (std::string line; !(line = ReadLine()).empty();) out += line + "\n";
        return out;
    }
    // Finds the window and its size; false when none appeared.
    bool FindWindow() {
        const std::string window =
            Shell(env + "timeout 20 xdotool search --sync --name 'Block Puzzle' 2>/dev/null | head -n 1");
        if (window.empty()) return false;
        id = window.substr(0, window.find('\n'));
        const std::string geometry = Shell(env + "xdotool getwindowgeometry --shell " + id);
        if (auto at = geometry.find("WIDTH="); at != std::string::npos) std::sscanf(geometry.c_str() + at, "WIDTH=%d", &width);
        if (auto at = geometry.find("HEIGHT="); at != std::string::npos)
            std::sscanf(geometry.c_str() + at, "HEIGHT=%d", &height);
        return true;
    }
    // Window pixels of a point on the design screen.
    std::string Pixel(int x, int y) const { return std::to_string(x * width / 720) + " " + std::to_string(y * height / 1280); }
    // Window pixels of a world point (the view shows 7.2 × 12.8 units of the design screen).
    std::string World(float x, float y) const {
        return Pixel(static_cast<int>(360 + x * 100), static_cast<int>(640 - y * 100));
    }
    void Xdotool(const std::string& actions) { Shell(env + "xdotool " + actions); }

    const std::string env;
    std::string id;
    int width = 720, height = 1280;

private:
    FILE* _game = nullptr;
};

TEST(WindowTest, TheWindowComesBackWhereAndAsBigAsItWasLeft) {
    if (!Have("Xvfb")) GTEST_SKIP() << "Xvfb is installed by scripts/setup";
    XServer x;
    ASSERT_TRUE(x.Start());
    const testsupport::TempFolder folder("window-place");
    auto windowOf = [](const std::string& out) {
        engine::Json window;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (auto json = engine::ParseJson(line); json && json->contains("window")) window = (*json)["window"];
        return window;
    };
    {
        WindowedGame game(x, folder.Path(), "",
                          {R"({"cmd":"frames","n":3})", R"({"cmd":"window","x":60,"y":40,"w":500,"h":890})",
                           R"({"cmd":"frames","n":3})", R"({"cmd":"state"})", R"({"cmd":"quit"})"});
        ASSERT_TRUE(game.Running());
        const engine::Json moved = windowOf(game.ReadRest());
        ASSERT_FALSE(moved.is_null());
        EXPECT_EQ(moved["w"], 500);
        EXPECT_EQ(moved["h"], 890);
    }
    WindowedGame again(x, folder.Path(), "", {R"({"cmd":"frames","n":3})", R"({"cmd":"state"})", R"({"cmd":"quit"})"});
    const engine::Json window = windowOf(again.ReadRest());
    ASSERT_FALSE(window.is_null());
    EXPECT_EQ(window, engine::Json({{"x", 60}, {"y", 40}, {"w", 500}, {"h", 890}}));
}

TEST(WindowTest, ClickingTheRefreshButtonInARealWindowChangesThePicture) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/setup";
    XServer x;
    ASSERT_TRUE(x.Start());
    const testsupport::TempFolder folder("window");
    const std::filesystem::path dir = folder.Path();
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    WindowedGame game(x, dir, "",
                      {R"({"cmd":"frames","n":5})", R"({"cmd":"screenshot","path":")" + before + "\"}",
                       R"({"cmd":"wait","s":6})", R"({"cmd":"screenshot","path":")" + after + "\"}",
                       R"({"cmd":"state"})"});
    ASSERT_TRUE(game.Running());
    // Answers come one a line as each command ends: after the second, the game is waiting for us.
    std::string output = game.ReadLine() + "\n";
    output += game.ReadLine() + "\n";
    ASSERT_TRUE(game.FindWindow()) << "no window appeared";
    game.Xdotool("mousemove --window " + game.id + " " + game.Pixel(650, 178) + " click 1");  // the refresh button
    output += game.ReadRest();
    EXPECT_NE(output.find("\"Hud/RefreshButton/Count\":\"2\""), std::string::npos)
        << "the click reached the button: " << output;

    SDL_Surface* a = IMG_Load(before.c_str());
    SDL_Surface* b = IMG_Load(after.c_str());
    ASSERT_TRUE(a && b) << "both screenshots were written";
    // The tray shows other pieces now: some pixel of the tray row changed.
    bool changed = false;
    for (int px = 20; px < 700 && !changed; px += 4)
        for (int py = 1040; py < 1150 && !changed; py += 4) {
            const SDL_Color was = PixelOf(a, px * a->w / 720, py * a->h / 1280);
            const SDL_Color now = PixelOf(b, px * b->w / 720, py * b->h / 1280);
            changed = was.r != now.r || was.g != now.g || was.b != now.b;
        }
    EXPECT_TRUE(changed) << "new pieces in the tray";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST(WindowTest, DraggingAPieceWithTheMousePlacesIt) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/setup";
    XServer x;
    ASSERT_TRUE(x.Start());
    const testsupport::TempFolder folder("window-game");
    const std::filesystem::path dir = folder.Path();
    WindowedGame game(x, dir, "--entry -1", {R"({"cmd":"frames","n":5})", R"({"cmd":"wait","s":8})", R"({"cmd":"state"})"});
    ASSERT_TRUE(game.Running());
    std::string output = game.ReadLine() + "\n";
    ASSERT_TRUE(game.FindWindow()) << "no window appeared";
    // The single block of the scripted deal, from tray slot 0 up into the middle of the board.
    std::string drag = "mousemove --window " + game.id + " " + game.World(-2.3f, -4.25f) + " mousedown 1";
    for (int step = 1; step <= 8; ++step)
        drag += " sleep 0.05 mousemove --window " + game.id + " " + game.World(-2.3f + step * 0.3f, -4.25f + step * 0.42f);
    game.Xdotool(drag + " sleep 0.2 mouseup 1");
    output += game.ReadRest();
    const size_t board = output.find("\"board\"");
    ASSERT_NE(board, std::string::npos) << "the state answer came: " << output;
    const size_t begin = output.rfind('\n', board);
    const auto state = engine::ParseJson(output.substr(begin == std::string::npos ? 0 : begin + 1));
    ASSERT_TRUE(state) << output;
    int blocks = 0;
    for (const auto& square : (*state)["board"]) blocks += square.is_null() ? 0 : 1;
    EXPECT_EQ(blocks, 9 + 1) << "the corner of the scripted mode and the dropped block: " << output;
    EXPECT_EQ((*state)["offer"].size(), 2u);
}

}  // namespace
