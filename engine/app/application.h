#pragma once
// The application: start-up, the frame loop (real clock or fixed step), platform facts and the
// services every layer reaches through it. main() makes one Runtime; game code uses the static
// Application functions, which answer for the current runtime.
//
// Shut-down order (fixed): quit notices, the scene and all objects, HTTP, text, display, SDL, the
// save file, the log file.

#include <functional>
#include <memory>
#include <string>

#include "engine/app/app_options.h"
#include "engine/core/engine.h"

namespace engine {

class SaveStore;
class Settings;
class HttpClient;

enum class StartupStage { BeforeFirstScene, AfterFirstScene };
enum class RuntimePlatform { Desktop, Android };
enum class SystemLanguage { ChineseSimplified, ChineseTraditional, English, Other };

class Runtime {
public:
    explicit Runtime(AppOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // Data folder, log file, save file, seed, SDL, display and font. False when the game cannot run.
    bool Boot();
    // Start-up hooks before, the first scene, hooks after.
    void LoadFirstScene();
    // The frame loop until quit (or the script's end); returns the process exit code.
    int Run();
    // One frame of the loop: window events, then every phase.
    void Frame(double dt);
    // Delivers quit notices once and stops the loop.
    void RequestQuit();
    bool QuitRequested() const { return _quitRequested; }
    void DeliverPause(bool paused);

    Engine& GetEngine() { return _engine; }
    const AppOptions& Options() const { return _options; }
    const std::string& DataPath() const { return _dataPath; }
    SaveStore& Store() { return *_store; }
    Settings& Prefs() { return *_settings; }
    int targetFrameRate = 60;
    // The process ends with this runtime (the game's main): its shut-down then leaves what the
    // process's end frees anyway (the sound device, whose close waits for it to drain, the window,
    // the renderer and SDL itself) to the OS. The quit notice, the saves and every object's
    // destruction happen as always.
    void SetEndsProcess(bool ends) { _endsProcess = ends; }

    static Runtime* Current() { return s_current; }
    // Where the rasterised art is kept between runs: $<NAME>_CACHE_DIR, else $XDG_CACHE_HOME/<name>,
    // else ~/.cache/<name>; empty when there is no such place.
    static std::string CacheFolder(const std::string& appName);

private:
    void PollWindowEvents();
    void RunRealtimeLoop();
    bool ResolveDataPath();

    static inline Runtime* s_current = nullptr;
    AppOptions _options;
    Engine _engine;
    std::string _dataPath;
    std::unique_ptr<SaveStore> _store;
    std::unique_ptr<Settings> _settings;
    bool _sdlStarted = false;
    bool _endsProcess = false;
    bool _quitRequested = false;
    bool _quitDelivered = false;
    bool _paused = false;
};

class Application {
public:
    // Registered before the runtime boots; run in the order added.
    static void AddStartupHook(StartupStage stage, std::function<void()> hook);
    static void RunStartupHooks(StartupStage stage);

    static void Quit();
    static bool IsQuitting();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The screen saver stays off while the game runs.
    static void SetScreenNeverSleeps(bool never);
    static RuntimePlatform Platform() { return RuntimePlatform::Desktop; }
    static bool IsMobilePlatform() { return Platform() == RuntimePlatform::Android; }
    static SystemLanguage Language();
    static const std::string& DataPath();
    static const AppOptions& Options();
    // The save file and the stored settings (one SQLite file in the data folder).
    static SaveStore& Store();
    static Settings& Prefs();
    // The engine's HTTP client, pumped once per frame.
    static HttpClient& Http();
};

}  // namespace engine
