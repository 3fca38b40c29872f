/*
 * Drives the game from a script: each non-blank input line is one JSON request, answered by one
 * line of JSON. Run reads a line, ExecuteLine parses it and Execute hands it to a registered
 * command or else to BuiltIn, which mostly queues input and then steps frames, so game time moves
 * only as far as a command asks. Commands, state providers and the centre resolver sit in one
 * registry shared by the whole process, while the loop's end flag belongs to each Harness. Taps
 * and the state report use the same button search, so a button listed with its text can be tapped
 * by that text while the screen stays the same.
 */
#include "engine/app/harness.h"

#include <chrono>
#include <ctime>
#include <cmath>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/animation/skeleton_prefetch.h"
#include "engine/audio/clip_prefetch.h"
#include "engine/app/application.h"
#include "engine/audio/audio_system.h"
#include "engine/core/background_library.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/core/json.h"

namespace engine {
namespace {

// What game code has plugged in, kept apart from any Harness so it can be filled before one
// exists.
struct Registry {
    std::map<std::string, Harness::Command, std::less<>> commands;
    std::vector<Harness::StateProvider> providers;
    Harness::CentreResolver centre;
};

// Built on the first call, so code that registers during static initialisation finds it ready
// whatever order the translation units start in.
Registry& Reg() {
    static Registry registry;
    return registry;
}

// Upper bound for one "frames" or "seconds" request. It keeps the later casts to int in range; at
// 60 frames a second it is about 46 hours of game time.
constexpr int MAX_FRAMES_PER_COMMAND = 10'000'000;

// Far beyond any screen or world coordinate, and well inside a float, so the cast to float stays defined.
constexpr double MAX_COORDINATE = 1e7;

// A number member of the request, or nullopt when missing or of another type.
std::optional<double> Number(const Json& request, const char* key) {
    // The largest double as limit leaves only the finite check in force, so callers must set their
    // own range.
    return Harness::NumberMember(request, key, std::numeric_limits<double>::max());
}

// A user-interface element's rectangle, a collider, a sprite, or the object's position.
std::optional<Vec2> DefaultCentre(GameObject& object) {
    // A sprite's bounds decide only when the object has neither a UI rectangle nor a box collider.
    // Without a sprite image or a main camera it falls through to the UI system's answer below.
    if (!dynamic_cast<RectTransform*>(object.GetTransform()) && !object.GetComponent<BoxCollider2D>())
        if (auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && sprite->sprite)
            if (Camera* camera = Camera::Main()) return camera->WorldToScreenPoint(sprite->WorldBounds().Center()).XY();
    Vec2 centre;
    if (!UiSystem::ScreenCentreOf(object, centre)) return std::nullopt;
    return centre;
}

// Where "tap" presses on an object.
std::optional<Vec2> TapCentre(GameObject& object) {
    // A resolver that is set replaces the default entirely: when it returns nullopt, DefaultCentre
    // is not tried.
    return Reg().centre ? Reg().centre(object) : DefaultCentre(object);
}

// Names from the root down joined by '/', with none in front: a Play object under Menu under
// Canvas gives "Canvas/Menu/Play". Names are not escaped and siblings may share one, so a path
// need not be unique.
std::string PathOf(const Transform* t) {
    std::string path = t->GetGameObject()->Name();
    for (t = t->Parent(); t; t = t->Parent()) path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

// Visible texts by object path: user-interface labels and world labels.
void CollectLabels(Transform* t, Json& out) {
    GameObject* g = t->GetGameObject();
    // An inactive object hides its whole subtree, so the walk stops here instead of testing every
    // child.
    if (!g->ActiveInHierarchy()) return;
    for (const auto& c : g->Components()) {
        // The output is keyed by path, so a later label with the same path replaces the earlier
        // one.
        if (auto* label = dynamic_cast<Label*>(c.get()); label && label->IsActiveAndEnabled() && !label->Text().empty())
            out[PathOf(t)] = label->Text();
        if (auto* text = dynamic_cast<TextLabel*>(c.get()); text && text->IsActiveAndEnabled() && !text->Text().empty())
            out[PathOf(t)] = text->Text();
    }
    for (Transform* child : t->Children()) CollectLabels(child, out);
}

// A button that a tap at its centre would click.
struct TappableButton {
    GameObject* object;
    Vec2 centre;
    std::string text;
};

// The first shown label on the object or below it, depth first.
const Label* FirstLabel(Transform* t) {
    // The object's own components come before its children. A label that is enabled but empty
    // still ends the search and yields an empty text.
    if (!t->GetGameObject()->ActiveInHierarchy()) return nullptr;
    for (const auto& c : t->GetGameObject()->Components())
        if (auto* label = dynamic_cast<Label*>(c.get()); label && label->IsActiveAndEnabled()) return label;
    for (Transform* child : t->Children())
        if (const Label* label = FirstLabel(child)) return label;
    return nullptr;
}

// Walks the active part of the tree, parents before children, and adds each button that a press at
// its centre would reach.
void CollectButtons(Transform* t, UiSystem& ui, std::vector<TappableButton>& out) {
    GameObject* g = t->GetGameObject();
    if (!g->ActiveInHierarchy()) return;
    for (const auto& c : g->Components()) {
        auto* button = dynamic_cast<Button*>(c.get());
        // Skipping a component leaves only this loop; the children are still searched, so a button
        // inside a disabled or covered one can be found.
        if (!button || !button->IsInteractable()) continue;
        // The same point that "tap" presses, so the hit test below judges the very spot that will
        // be used.
        const std::optional<Vec2> centre = TapCentre(*g);
        // The press must land on this button: not on a backdrop over it, nor on another button in it.
        if (!centre || ui.ClickTargetAt(*centre) != button) continue;
        const Label* label = FirstLabel(t);
        out.push_back({g, *centre, label ? label->Text() : std::string()});
    }
    for (Transform* child : t->Children()) CollectButtons(child, ui, out);
}

// In the order of the labels: scene roots, then persistent ones, depth first.
std::vector<TappableButton> TappableButtons(Engine& engine) {
    std::vector<TappableButton> buttons;
    UiSystem* ui = engine.FindService<UiSystem>();
    // The order matters to "tap" by text, which takes the first match: scene objects win over
    // persistent ones.
    if (!ui) return buttons;  // nothing routes the pointer to a button
    for (ObjectScope scope : {ObjectScope::Scene, ObjectScope::Persistent})
        for (Transform* root : engine.world.Roots(scope)) CollectButtons(root, *ui, buttons);
    return buttons;
}

// A path that "tap" resolves back to the object: the full one, else the bare name; null when neither
// does (a name holding '/', or a namesake found first).
Json TapPath(GameObject& object) {
    const std::string path = PathOf(object.GetTransform());
    // Find may return another object of the same path, so the result is compared by address before
    // the path is offered.
    if (GameObject::Find(path) == &object) return path;
    if (path != object.Name() && GameObject::Find(object.Name()) == &object) return object.Name();
    return nullptr;
}

}  // namespace

// A second registration under the same name replaces the first. Registered names are looked up
// before the built-in ones, so one can also take over a built-in command.
void Harness::RegisterCommand(std::string name, Command command) { Reg().commands[std::move(name)] = std::move(command); }
void Harness::AddStateProvider(StateProvider provider) { Reg().providers.push_back(std::move(provider)); }
// An empty function brings back the default centre.
void Harness::SetCentreResolver(CentreResolver resolver) { Reg().centre = std::move(resolver); }

// Execute leaves an "ok" that is already there alone, so commands can return this as their answer
// and it stays false.
Json Harness::MakeError(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }

// Both bounds are inclusive. A number written with a fraction, even 3.0, is stored as a float and
// gives nullopt.
std::optional<int64_t> Harness::WholeMember(const Json& request, const char* key, int64_t lo, int64_t hi) {
    const auto it = request.find(key);
    if (it == request.end() || !it->is_number_integer()) return std::nullopt;
    // An unsigned member past INT64_MAX would turn negative as int64_t.
    if (it->is_number_unsigned() &&
        it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<std::string> Harness::TextMember(const Json& request, const char* key) {
    const auto it = request.find(key);
    if (it == request.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Accepts integers and floats from -limit to limit. The finite test has to stand beside the range
// test, because NaN compares false with every limit and would pass it.
std::optional<double> Harness::NumberMember(const Json& request, const char* key, double limit) {
    const auto it = request.find(key);
    if (it == request.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
    return v;
}

// Only a reference is kept, so the runtime must outlive the harness.
Harness::Harness(Runtime& runtime) : _runtime(runtime) {}

// A step of zero or less in the options means 1/60 s, so divisions by this value are sound and
// time moves forward on every frame.
double Harness::FixedDt() const {
    const double dt = _runtime.Options().fixedDt;
    return dt > 0 ? dt : 1.0 / 60;
}

// Quit is tested before each frame, so a quit in the middle cuts the run short and fewer than
// count frames pass. Callers report the real frame number afterwards.
void Harness::StepFrames(int count) {
    for (int i = 0; i < count && !_runtime.QuitRequested(); ++i) _runtime.Frame(FixedDt());
}

// The event is queued before the frame, so that frame's input handling can see it.
void Harness::Pointer(int phase, Vec2 screen) {
    QueuePointer(phase, screen);
    StepFrames(1);
}

// Queues without running a frame, which lets a caller put several events into one frame. The phase
// must be the value of a PointerPhase, as it is cast unchecked.
void Harness::QueuePointer(int phase, Vec2 screen) {
    _runtime.GetEngine().Service<Input>().EnqueuePointer(static_cast<PointerPhase>(phase), screen);
}

void Harness::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // The stop tests come before getline, so after a quit no further line is taken from the
    // stream.
    while (!_done && !_runtime.QuitRequested() && std::getline(in, line)) {
        // Blank lines get no answer, so a caller pairing answers with requests must not count
        // them. The "\r" covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // endl flushes, so a program waiting on the other end of a pipe gets each answer before it
        // sends the next request.
        out << DumpJson(ExecuteLine(line)) << std::endl;
    }
}

Json Harness::ExecuteLine(const std::string& line) {
    std::optional<Json> request = ParseJson(line);
    // The echo is cut to 200 bytes to keep the error short when the input is long.
    if (!request || !request->is_object()) return MakeError("not a JSON object: " + line.substr(0, 200));
    // Every member is checked where it is read; this only keeps a check we missed from ending the script.
    try {
        return Execute(*request);
    } catch (const Json::exception& e) {
        return MakeError(std::string("bad member: ") + e.what());
    }
}

Json Harness::Execute(const Json& request) {
    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) return MakeError("missing \"cmd\"");
    const std::string name = cmd->get<std::string>();
    Json answer;
    // Commands from the registry get this harness, so they can step frames or queue input
    // themselves.
    if (auto it = Reg().commands.find(name); it != Reg().commands.end()) {
        answer = it->second(*this, request);
    } else {
        bool handled = false;
        answer = BuiltIn(name, request, handled);
        if (!handled) return MakeError("unknown command \"" + name + "\"");
    }
    // A command with nothing to report may return null; it becomes an empty object and ends up as
    // {"ok": true}.
    if (!answer.is_object()) answer = Json::object();
    // Success is the default: only an answer that brings its own "ok" can say otherwise.
    if (!answer.contains("ok")) {
        Json withOk = Json{{"ok", true}};
        withOk.update(answer);
        answer = std::move(withOk);
    }
    return answer;
}

// Sets handled to false only when no name matched. A known command with bad members still counts
// as handled, so its own error reaches the caller instead of "unknown command".
Json Harness::BuiltIn(const std::string& name, const Json& request, bool& handled) {
    handled = true;
    Engine& engine = _runtime.GetEngine();
    // Reads the clock when called, so calling it after the frames reports where the game has got
    // to.
    auto progress = [&engine] {
        return Json{{"frame", engine.clock.frameCount}, {"time", engine.clock.gameTime}};
    };
    if (name == "frames") {
        const auto n = Number(request, "n");
        // The number is read as a double, so 5 and 5.0 both pass while 2.5 is refused.
        if (!n || *n < 0 || *n > MAX_FRAMES_PER_COMMAND || std::floor(*n) != *n)
            return MakeError("frames needs a whole \"n\" >= 0");
        StepFrames(static_cast<int>(*n));
        return progress();
    }
    if (name == "loaded") {
        // Waits, running no frame, until the libraries opened and the skeletons and sounds read in the
        // background are in and the sound device and the HTTP client have opened on them: a measurement
        // that follows leaves the start-up out.
        while (BackgroundLibrary::AnyLoading() || SkeletonPrefetch::Busy() || ClipPrefetch::Busy())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // And what waited for them opens now rather than in the next frame.
        if (AudioSystem* audio = engine.FindService<AudioSystem>()) audio->WaitForDevice();
        Application::Http().WaitForLibrary();
        return progress();
    }
    if (name == "seconds") {
        const auto s = Number(request, "s");
        if (!s || *s < 0 || *s / FixedDt() > MAX_FRAMES_PER_COMMAND) return MakeError("seconds needs \"s\" >= 0");
        // Rounds up to whole frames: with a step of 1/60, 0.51 s is 30.6 steps and runs 31. The
        // tiny subtraction stops a quotient that rounding left just above 30 from costing an extra
        // frame; 0 s runs none.
        StepFrames(static_cast<int>(std::ceil(*s / FixedDt() - 1e-9)));
        return progress();
    }
    if (name == "wait") {
        // Real-time frames: lets a person or a window test (xdotool) act on the window meanwhile.
        const auto s = Number(request, "s");
        if (!s || *s < 0 || *s > 600) return MakeError("wait needs \"s\" from 0 to 600");
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(*s);
        while (std::chrono::steady_clock::now() < end && !_runtime.QuitRequested()) {
            // Taken before the frame, so the frame's own work counts towards the interval. When a
            // frame overruns, the sleep returns at once and the lost time is not made up with
            // extra frames.
            const auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(FixedDt());
            StepFrames(1);
            std::this_thread::sleep_until(next);
        }
        return progress();
    }
    if (name == "press" || name == "move" || name == "release" || name == "wheel") {
        const auto x = NumberMember(request, "x", MAX_COORDINATE);
        const auto y = NumberMember(request, "y", MAX_COORDINATE);
        if (!x || !y) return MakeError(name + " needs numbers \"x\" and \"y\" (at most 1e7 either way)");
        // A missing "space" means screen, but one that is present and not a string gives nullopt
        // and is refused below.
        const std::optional<std::string> space =
            request.contains("space") ? TextMember(request, "space") : "screen";
        if (!space) return MakeError("space is \"world\" or \"screen\"");
        Vec2 screen{static_cast<float>(*x), static_cast<float>(*y)};
        if (*space == "world") {
            Camera* camera = Camera::Main();
            if (!camera) return MakeError("no main camera for world coordinates");
            // World points are taken on the z = 0 plane.
            const Vec3 p = camera->WorldToScreenPoint({screen.x, screen.y, 0});
            screen = {p.x, p.y};
        } else if (*space != "screen") {
            return MakeError("space is \"world\" or \"screen\"");
        }
        if (name == "wheel") {
            // "notches" > 0 turns the wheel towards the user: a list scrolls on.
            const auto notches = request.contains("notches") ? NumberMember(request, "notches", 100) : 1.0;
            if (!notches) return MakeError("wheel's \"notches\" is a number from -100 to 100");
            // The sign is flipped for the input queue: "notches" 2 is queued as a vertical scroll
            // of -2.
            _runtime.GetEngine().Service<Input>().EnqueueWheel(screen, {0, -static_cast<float>(*notches)});
            StepFrames(1);
            Json answer = progress();
            answer["screen"] = {screen.x, screen.y};
            return answer;
        }
        const PointerPhase phase = name == "press" ? PointerPhase::Press
                                   : name == "move" ? PointerPhase::Move
                                                    : PointerPhase::Release;
        Pointer(static_cast<int>(phase), screen);
        Json answer = progress();
        // Always in screen coordinates, so a request in world space learns where its point landed.
        answer["screen"] = {screen.x, screen.y};
        return answer;
    }
    if (name == "key") {
        const std::optional<std::string> key = TextMember(request, "name");
        // A missing or non-string name is an empty optional, equal to neither word, and so ends in
        // the error.
        if (key == "back")
            engine.Service<Input>().EnqueueBack();
        else if (key == "space")
            engine.Service<Input>().EnqueueSpace();
        else
            return MakeError("key knows \"back\" and \"space\"");
        StepFrames(1);
        return progress();
    }
    if (name == "tap") {
        const auto path = request.find("path");
        const auto text = request.find("text");
        if (path != request.end() && text != request.end())
            return MakeError("tap takes a \"path\" or a \"text\", not both");
        std::optional<Vec2> centre;
        if (text != request.end()) {
            if (!text->is_string()) return MakeError("tap's \"text\" is a string");
            const std::string wanted = text->get<std::string>();
            // The match is exact and the first one wins. Only buttons that would receive the click
            // are in the list, so a covered button with the same text is passed over.
            for (const TappableButton& button : TappableButtons(engine))
                if (button.text == wanted) {
                    centre = button.centre;
                    break;
                }
            if (!centre) return MakeError("no button reads \"" + wanted.substr(0, 200) + "\"");
        } else {
            if (path == request.end() || !path->is_string())
                return MakeError("tap needs a \"path\" or a \"text\"");
            GameObject* object = GameObject::Find(path->get<std::string>());
            if (!object) return MakeError("no active object at " + path->get<std::string>());
            // Tapping by path makes no such test: the press goes to the object's centre, whatever
            // lies on top there.
            centre = TapCentre(*object);
            if (!centre) return MakeError("cannot tell where " + path->get<std::string>() + " is on screen");
        }
        // Press and release each run a frame, so a tap takes two. Both use the centre found
        // beforehand, even if the object moves after the press.
        Pointer(static_cast<int>(PointerPhase::Press), *centre);
        Pointer(static_cast<int>(PointerPhase::Release), *centre);
        Json answer = progress();
        answer["screen"] = {centre->x, centre->y};
        return answer;
    }
    if (name == "window") {
        // A windowed run's window moved and sized as a person would (headless: nothing to move).
        Display& display = engine.Service<Display>();
        if (!display.Geometry()) return MakeError("window needs a windowed run");
        const auto x = NumberMember(request, "x", WindowGeometry::MAX_SIDE);
        const auto y = NumberMember(request, "y", WindowGeometry::MAX_SIDE);
        const auto w = NumberMember(request, "w", WindowGeometry::MAX_SIDE);
        const auto h = NumberMember(request, "h", WindowGeometry::MAX_SIDE);
        // The position may be negative, the size may not fall below the minimum. The message
        // spells the minimums out as digits, so it must change along with the constants.
        if (!x || !y || !w || !h || *w < WindowGeometry::MIN_WIDTH || *h < WindowGeometry::MIN_HEIGHT)
            return MakeError("window needs \"x\", \"y\", \"w\" (180 or more) and \"h\" (320 or more)");
        // Fractions are dropped by the casts: a width of 400.9 becomes 400.
        display.SetGeometry({static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*w), static_cast<int>(*h)});
        StepFrames(1);
        return progress();
    }
    if (name == "pause" || name == "resume") {
        // Delivered directly and without a frame, so the reported frame and time are those from
        // before the command.
        _runtime.DeliverPause(name == "pause");
        return progress();
    }
    if (name == "quit") {
        // Ends Run's loop after this line; the answer is still written, because Run tests the flag
        // only before reading again.
        _done = true;
        _runtime.RequestQuit();
        return progress();
    }
    if (name == "state") return State();
    if (name == "clock") return CpuClocks();
    if (name == "screenshot") {
        auto path = request.find("path");
        if (path == request.end() || !path->is_string() || path->get<std::string>().empty())
            return MakeError("screenshot needs a \"path\"");
        // Draws the current state on the spot, so the picture is up to date without moving the
        // game on by a frame.
        engine.Service<RenderSystem>().RenderNow();
        if (!engine.Service<Display>().SaveScreenshot(path->get<std::string>()))
            return MakeError("screenshot could not be written");
        return Json{{"path", path->get<std::string>()}};
    }
    // Reached only when no name above matched.
    handled = false;
    return {};
}

Json Harness::CpuClocks() {
    const auto seconds = [](clockid_t clock) {
        // Zeroed first, so a clock that cannot be read reports 0. Otherwise 2 s and 500,000,000 ns
        // come out as 2.5.
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    };
    // The process's CPU seconds so far (user and system), for timing a stretch of commands, and the game
    // thread's alone (the rest is the sound thread, the HTTP client's, the loader's).
    return Json{{"cpu", seconds(CLOCK_PROCESS_CPUTIME_ID)}, {"threadCpu", seconds(CLOCK_THREAD_CPUTIME_ID)}};
}

// Builds a snapshot between frames and steps none itself, so everything the harness gathers here
// belongs to one moment.
Json Harness::State() {
    Engine& engine = _runtime.GetEngine();
    Json state = Json::object();
    state["scene"] = engine.scenes.ActiveSceneName();
    state["frame"] = engine.clock.frameCount;
    state["time"] = engine.clock.gameTime;
    if (const Display* display = engine.FindService<Display>())
        if (const auto g = display->Geometry()) state["window"] = {{"x", g->x}, {"y", g->y}, {"w", g->width}, {"h", g->height}};
    // Merges "cpu" and "threadCpu" into the top level, under the same names the "clock" command
    // uses.
    state.update(CpuClocks());
    Json labels = Json::object();
    for (ObjectScope scope : {ObjectScope::Scene, ObjectScope::Persistent})
        for (Transform* root : engine.world.Roots(scope)) CollectLabels(root, labels);
    state["labels"] = std::move(labels);
    Json buttons = Json::array();
    // Keeps the order "tap" searches in, so of several entries with equal text the first is the
    // one a tap by text hits. A null path means the button can be reached by text only.
    for (const TappableButton& button : TappableButtons(engine))
        buttons.push_back({{"path", TapPath(*button.object)}, {"text", button.text}});
    state["buttons"] = std::move(buttons);
    Json dialogs = Json::array();
    // A dialog here is an active direct child of a canvas marked as holding dialogs; it is listed
    // by bare name, not by path.
    if (UiSystem* ui = engine.FindService<UiSystem>())
        for (Canvas* canvas : ui->Canvases())
            if (canvas->holdsDialogs)
                for (Transform* child : canvas->GetTransform()->Children())
                    if (child->GetGameObject()->ActiveInHierarchy()) dialogs.push_back(child->GetGameObject()->Name());
    state["dialogs"] = std::move(dialogs);
    Json sounds = Json::array();
    if (AudioSystem* audio = engine.FindService<AudioSystem>())
        for (const PlaybackEntry& entry : audio->PlaybackLog())
            sounds.push_back({{"clip", entry.clip}, {"source", entry.source}, {"time", entry.gameTime}});
    state["sounds"] = std::move(sounds);
    // Providers run last and in the order added, each on the finished object, so they can add
    // members or replace those above.
    for (const auto& provider : Reg().providers) provider(state);
    return state;
}

}  // namespace engine
