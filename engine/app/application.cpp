/*
 * Starts the engine, runs its frames and takes it down again. Boot settles the data folder, log,
 * save file and settings first, then starts SDL and the engine's services; LoadFirstScene runs the
 * startup hooks around the first scene; Run hands control to the script harness or to the
 * real-time loop. Each frame turns SDL events into queued input, pause or quit before the engine
 * steps. The destructor undoes this in an order that keeps the window, settings and log usable for
 * as long as a later step needs them. The static Application functions reach the current Runtime,
 * and those returning a setting or store have a fallback without one.
 */
#include "engine/app/application.h"

#include <SDL.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

#include "engine/app/harness.h"
#include "engine/app/plugin_messages.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/render/display.h"
#include "engine/render/font_library.h"
#include "engine/render/raster_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/storage/save_store.h"
#include "engine/storage/settings.h"
#include "engine/ui/ui_system.h"
#include "engine/core/json.h"

namespace engine {

namespace {
// The stored setting with the window's place and size at the last quit.
constexpr const char* WINDOW_SETTING = "window.geometry";
}  // namespace
namespace {

struct StartupHooks {
    std::vector<std::function<void()>> before;
    std::vector<std::function<void()>> after;
};

// The list is built on first use, so hooks can be added from static initialisers of other source
// files, whatever order those run in.
StartupHooks& Hooks() {
    static StartupHooks hooks;
    return hooks;
}

// The pump hook is added with the client, so a client is never left unpumped.
HttpClient& HttpOf(Engine& e) {
    // A client that exists already has its hook; adding one on each call would pump it several
    // times a frame.
    if (HttpClient* client = e.FindService<HttpClient>()) return *client;
    HttpClient& client = e.Service<HttpClient>();
    e.AddFrameHook(FramePhase::Input, [&client] { client.Pump(); });
    return client;
}

}  // namespace

Runtime::Runtime(AppOptions options) : _options(std::move(options)) { s_current = this; }

// The order matters: quit handlers run while the engine is whole, the window's geometry is read
// before Shutdown, and it is stored before the save file closes.
Runtime::~Runtime() {
    if (!_quitDelivered && Engine::Current() == &_engine) {
        // Set before the delivery, so a quit handler that calls Application::Quit does not start a
        // second one.
        _quitDelivered = true;
        _engine.DeliverQuit();
    }
    // The window's place and size, for the next start.
    if (Display* display = _engine.FindService<Display>())
        if (const std::optional<WindowGeometry> geometry = display->Geometry(); geometry && _settings)
            _settings->SetString(WINDOW_SETTING, geometry->Format());
    // Ending the process, what the OS frees anyway (the sound device, whose close waits for it to
    // drain; the window and its GL context) is left to it: the player's quit is not held up.
    AudioSystem::LeaveDeviceOpenAtClose(_endsProcess);
    Display::LeaveOpenAtDestruction(_endsProcess);
    _engine.Shutdown();  // objects, then HTTP, fonts, display
    // These switches are static and would otherwise carry over to a later Runtime in the same
    // process.
    AudioSystem::LeaveDeviceOpenAtClose(false);
    Display::LeaveOpenAtDestruction(false);
    Sprite::ClearCache();
    RasterCache::SetFolder({});
    if (_sdlStarted && !_endsProcess) SDL_Quit();
    if (_store) _store->Close();
    // The log closes after the other steps, so messages from them still reach the file.
    Log::Info("stop");
    Log::CloseFile();
    // Cleared only if it is still this object; a Runtime made later may have taken the place.
    if (s_current == this) s_current = nullptr;
}

bool Runtime::ResolveDataPath() {
    namespace fs = std::filesystem;
    std::string dir = _options.dataDir;
    const std::string& name = _options.identity.name;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is set but empty counts as unset; otherwise the folder would land at the
        // root, as "/" plus the name.
        if (xdg && *xdg)
            dir = std::string(xdg) + "/" + name;
        else if (home && *home)
            dir = std::string(home) + "/.local/share/" + name;
        else
            dir = "./" + name + "-data";
    }
    // The error_code overloads keep a failure from throwing. The result of the creation is not
    // looked at, because the is_directory test settles both cases: a folder that was there already
    // is fine, a plain file in its place is not.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        Log::Error("data folder cannot be made: " + dir);
        return false;
    }
    // Made absolute so that a later change of the working directory does not move it. The path
    // stays empty until this succeeds, and Application::Store and Prefs read an empty path as "not
    // booted".
    _dataPath = fs::absolute(dir, ec).string();
    return true;
}

std::string Runtime::CacheFolder(const std::string& appName) {
    // <NAME>_CACHE_DIR first, so tests and tools keep their caches out of the user's home.
    std::string variable;
    // Only a to z are raised, other characters stay: "app" gives APP_CACHE_DIR and "my-app" gives
    // MY-APP_CACHE_DIR.
    for (char c : appName) variable += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    variable += "_CACHE_DIR";
    const char* own = std::getenv(variable.c_str());
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // The app's own variable names the folder itself, so no app name is added, unlike in the two
    // cases below.
    if (own && *own) return own;
    if (xdg && *xdg) return std::string(xdg) + "/" + appName;
    if (home && *home) return std::string(home) + "/.cache/" + appName;
    return {};  // nowhere to keep one: rasterise every time
}

// False means the app cannot run: no data folder, SDL, display or fonts. A save file that does not
// open is only logged, and the start goes on. The settings have to exist before the display opens,
// as they hold the window's last place.
bool Runtime::Boot() {
    if (!ResolveDataPath()) return false;
    RasterCache::SetFolder(CacheFolder(_options.identity.name));
    Log::OpenFile(_dataPath + "/" + _options.identity.name + ".log");
    _store = std::make_unique<SaveStore>();
    if (!_store->Open(_dataPath + "/save.db")) Log::Error("save file cannot be opened; nothing will be kept");
    _settings = std::make_unique<Settings>(*_store);

    // A given seed of 0 counts as given, since the optional is tested and not the number. The seed
    // goes into the log line below, so a run can be repeated with --seed.
    const uint64_t seed = _options.seed ? *_options.seed : std::random_device{}();
    Random::InitState(seed);
    Log::Info("start: data " + _dataPath + ", assets " + Resources::AssetsDir() + ", seed " + std::to_string(seed) +
              (_options.headless ? ", headless" : ""));

    if (_options.headless) {
        // Set before SDL starts: the same drawing code, no window system and no sound device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Without this hint SDL catches SIGINT and SIGTERM and turns them into quit events; with it
    // they keep their usual effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("SDL does not start: ") + SDL_GetError());
        return false;
    }
    _sdlStarted = true;
    DisplayOptions displayOptions;
    displayOptions.headless = _options.headless;
    displayOptions.width = _options.screenWidth;
    displayOptions.height = _options.screenHeight;
    if (!_options.headless) {
        // The window comes back where the player left it (a stored value that makes no sense is ignored).
        const std::string kept = _settings->GetString(WINDOW_SETTING, "");
        displayOptions.remembered = WindowGeometry::Parse(kept);
        if (!kept.empty() && !displayOptions.remembered) Log::Warning("window: stored place '" + kept + "' ignored");
    }
    if (!_engine.Service<Display>().Open(displayOptions)) return false;
    if (!_engine.Service<FontLibrary>().Init()) return false;
    _engine.Service<Input>();
    // The sound mixer and then libcurl load on a thread of their own from here (after SDL's own
    // loading, which would queue behind them); the first frame does not wait for either.
    _engine.Service<AudioSystem>();
    // With a window each frame is drawn; a headless run draws each one only with --render-always.
    _engine.Service<RenderSystem>().SetRenderEveryFrame(!_options.headless || _options.renderAlways);
    _engine.Service<RenderSystem>().SetRetainedLayer(_options.retainedLayer);
    _engine.Service<UiSystem>();
    HttpOf(_engine);
    // The plug-in's answers reach their objects before anything updates.
    _engine.AddFrameHook(FramePhase::Input, [] { PluginMessages::Deliver(); });
    // Has to follow SDL_Init, since the function returns at once while SDL's video part is not
    // started.
    Application::SetScreenNeverSleeps(true);
    return true;
}

void Runtime::LoadFirstScene() {
    // Runs before the scene list is read, so these hooks can still register scenes.
    Application::RunStartupHooks(StartupStage::BeforeFirstScene);
    int first = 0;
    if (!_options.scene.empty()) {
        first = _engine.scenes.IndexOf(_options.scene);
        if (first < 0) {
            Log::Error("no scene named '" + _options.scene + "'; starting the first one");
            first = 0;
        }
    }
    if (_engine.scenes.SceneCount() == 0) {
        Log::Error("no scenes registered");
        // Without a scene the AfterFirstScene hooks do not run either.
        return;
    }
    _engine.scenes.LoadSceneNow(first);
    Application::RunStartupHooks(StartupStage::AfterFirstScene);
}

void Runtime::Frame(double dt) {
    // Events come first, so input queued here is there for this frame's step.
    PollWindowEvents();
    _engine.Step(dt);
}

// The quit handlers run at once, inside this call, while the loop stops only at its next test; the
// current frame is still finished. The flag is set before the delivery, so a repeated call, even
// from a handler, only marks the request again.
void Runtime::RequestQuit() {
    _quitRequested = true;
    if (_quitDelivered) return;
    _quitDelivered = true;
    _engine.DeliverQuit();
}

void Runtime::DeliverPause(bool paused) {
    // Minimising a window can bring both a minimised and a focus-lost event; only the first one
    // pauses.
    if (paused == _paused) return;
    _paused = paused;
    _engine.DeliverPause(paused);
}

void Runtime::PollWindowEvents() {
    // Either service can be missing, hence the null tests in the cases below.
    Display* display = _engine.FindService<Display>();
    Input* input = _engine.FindService<Input>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: RequestQuit(); break;
            case SDL_APP_WILLENTERBACKGROUND: DeliverPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: DeliverPause(false); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The retained layer's pixels are gone with the renderer's targets: compose it again.
                if (display) display->Composer().Release();
                break;
            case SDL_WINDOWEVENT:
                // Losing the focus or being minimised is the desktop's "going to the background".
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    DeliverPause(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    DeliverPause(false);
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && display) display->RefreshSize();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                if (!input || !display || !display->Window()) break;
                // The event is a union, so the type is tested before `button` or `motion` is read.
                // Only the left button counts.
                if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT) break;
                // Motion without the left button held is dropped, so a Move is always part of a
                // drag.
                if (event.type == SDL_MOUSEMOTION && !(event.motion.state & SDL_BUTTON_LMASK)) break;
                // Window coordinates to drawing pixels (they differ on high-DPI screens).
                int ww = 1, wh = 1;
                SDL_GetWindowSize(display->Window(), &ww, &wh);
                const int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
                const int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
                // In a window 1280 wide with 2560 drawing pixels, x = 100 becomes 100 * 2560 /
                // 1280 = 200.
                const Vec2 p{x * display->PixelWidth() / static_cast<float>(ww),
                             y * display->PixelHeight() / static_cast<float>(wh)};
                const PointerPhase phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press
                                           : event.type == SDL_MOUSEBUTTONUP ? PointerPhase::Release
                                                                             : PointerPhase::Move;
                input->EnqueuePointer(phase, p);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (!input || !display || !display->Window()) break;
                int mx = 0, my = 0, ww = 1, wh = 1;
                // The wheel amounts come from the event, the place from the mouse's present
                // position, scaled like a pointer event.
                SDL_GetMouseState(&mx, &my);
                SDL_GetWindowSize(display->Window(), &ww, &wh);
                // SDL reports reversed values when the system's scrolling is flipped, and the
                // factor turns them back. The horizontal amount is negated as well: x = 1, y = 1
                // is queued as (-1, 1), and as (1, -1) when flipped.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input->EnqueueWheel({mx * display->PixelWidth() / static_cast<float>(ww),
                                     my * display->PixelHeight() / static_cast<float>(wh)},
                                    {-flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
                break;
            }
            case SDL_KEYDOWN:
                // Escape and Android's Back key mean the same. Key repeats pass here, while Space
                // below counts once per press.
                if (input && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                    input->EnqueueBack();
                if (input && event.key.keysym.sym == SDLK_SPACE && !event.key.repeat) input->EnqueueSpace();
                break;
            default: break;
        }
    }
}

void Runtime::RunRealtimeLoop() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frames = 0;
    // A negative limit means none, and --frames 0 runs no frame at all.
    while (!_quitRequested && (_options.frames < 0 || frames < _options.frames)) {
        const auto frameStart = Clock::now();
        const double realDt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // A fixed step replaces the measured time even with a window, but the pacing below still
        // follows the real clock.
        Frame(_options.fixedDt > 0 ? _options.fixedDt : realDt);
        ++frames;
        if (_options.headless) continue;  // a fixed-step headless run goes as fast as it can
        // Vsync usually paces us; this keeps the target rate when it does not.
        const int fps = targetFrameRate > 0 ? targetFrameRate : 60;
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        // At 60 frames a second the budget is about 16.67 ms; a frame that took 5 ms leaves 11.67,
        // cut to a delay of 11 ms. If vsync has already used up the budget, there is no delay.
        const auto spent = Clock::now() - frameStart;
        if (spent < budget)
            SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - spent).count()));
    }
}

int Runtime::Run() {
    if (!_options.script.empty()) {
        Harness harness(*this);
        if (_options.script == "-") {
            harness.Run(std::cin, std::cout);
        } else {
            std::ifstream in(_options.script);
            if (!in) {
                std::cout << DumpJson(Json{{"ok", false}, {"error", "cannot read script " + _options.script}}) << std::endl;
                // Leaves before RequestQuit, so here the destructor delivers the quit. The error
                // goes to standard output as JSON.
                return 2;
            }
            harness.Run(in, std::cout);
        }
    } else {
        RunRealtimeLoop();
    }
    // Covers a script or frame limit that ended without a quit; after an earlier quit it delivers
    // nothing more.
    RequestQuit();
    return 0;
}

void Application::AddStartupHook(StartupStage stage, std::function<void()> hook) {
    (stage == StartupStage::BeforeFirstScene ? Hooks().before : Hooks().after).push_back(std::move(hook));
}

void Application::RunStartupHooks(StartupStage stage) {
    // Works on a copy, so a hook may add further hooks without upsetting the loop; those added are
    // not run in this pass.
    const auto hooks = stage == StartupStage::BeforeFirstScene ? Hooks().before : Hooks().after;
    for (const auto& hook : hooks) hook();
}

void Application::Quit() {
    if (Runtime* r = Runtime::Current()) r->RequestQuit();
}

bool Application::IsQuitting() { return Runtime::Current() && Runtime::Current()->QuitRequested(); }

int Application::TargetFrameRate() { return Runtime::Current() ? Runtime::Current()->targetFrameRate : 60; }

void Application::SetTargetFrameRate(int fps) {
    // Zero and negative values are stored as given; the loop reads them as 60.
    if (Runtime* r = Runtime::Current()) r->targetFrameRate = fps;
}

void Application::SetScreenNeverSleeps(bool never) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    never ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

SystemLanguage Application::Language() {
    // The desktop's locale, as LANG/LC_ALL name it (zh_CN.UTF-8, zh_TW, en_US, ...).
    std::string locale;
    // The first variable that is not empty decides, in the order POSIX gives them: LC_ALL=C with
    // LANG=zh_CN.UTF-8 gives Other.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    if (locale.rfind("zh", 0) == 0)
        return (locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos)
                   ? SystemLanguage::ChineseTraditional
                   : SystemLanguage::ChineseSimplified;
    if (locale.rfind("en", 0) == 0) return SystemLanguage::English;
    return SystemLanguage::Other;
}

const std::string& Application::DataPath() {
    // The function returns a reference, so the empty fallback has to outlive the call.
    static const std::string none;
    return Runtime::Current() ? Runtime::Current()->DataPath() : none;
}

const AppOptions& Application::Options() {
    static const AppOptions defaults;
    return Runtime::Current() ? Runtime::Current()->Options() : defaults;
}

SaveStore& Application::Store() {
    static SaveStore closed;  // every call on it fails with a log line
    Runtime* r = Runtime::Current();
    // The path is tested as well as the Runtime, because a Runtime that has not booted has no
    // store to refer to.
    return r && r->DataPath().size() ? r->Store() : closed;
}

Settings& Application::Prefs() {
    // Declared before `none`, which is built on it, so it is also destroyed after it.
    static SaveStore closed;
    static Settings none(closed);
    Runtime* r = Runtime::Current();
    return r && r->DataPath().size() ? r->Prefs() : none;
}

// Needs a current engine, as the pointer is dereferenced with no fallback. The client and its pump
// hook are made here if Boot has not made them yet.
HttpClient& Application::Http() { return HttpOf(*Engine::Current()); }

}  // namespace engine
