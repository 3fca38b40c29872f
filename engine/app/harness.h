#pragma once
// The headless harness: one JSON command a line in, one JSON answer a line out, every command
// acting through the real engine (pointer commands take the same road as a mouse).
//
// Built in: frames, seconds, press, move, release, key, tap, pause, resume, quit, state, screenshot.
// The game adds its own commands (drop) and members of the state answer.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/json_fwd.h"
#include "engine/core/math.h"

namespace engine {

class Runtime;
class GameObject;

class Harness {
public:
    // A command gets the request object and returns its answer; "ok": true is added when absent.
    // Return MakeError(...) for a refusal.
    using Command = std::function<Json(Harness&, const Json& request)>;
    using StateProvider = std::function<void(Json& state)>;
    // Where "tap" presses: the screen point of an object's centre, or nullopt when it has none.
    using CentreResolver = std::function<std::optional<Vec2>(GameObject&)>;

    static void RegisterCommand(std::string name, Command command);
    static void AddStateProvider(StateProvider provider);
    static void SetCentreResolver(CentreResolver resolver);
    static Json MakeError(std::string message);
    // Checks of a request's members for commands: a whole number within lo … hi (never wrapped: 2^32 is
    // not 0), a text, or a finite number within ±limit; nullopt when missing, of another type or out of
    // range.
    static std::optional<int64_t> WholeMember(const Json& request, const char* key, int64_t lo, int64_t hi);
    static std::optional<std::string> TextMember(const Json& request, const char* key);
    static std::optional<double> NumberMember(const Json& request, const char* key, double limit);

    explicit Harness(Runtime& runtime);

    // Runs every line of the script; stops early at "quit" or when the game quits.
    void Run(std::istream& in, std::ostream& out);
    // One command line to its answer.
    Json ExecuteLine(const std::string& line);
    Json Execute(const Json& request);

    // Helpers for commands: advance frames at the fixed step; press/move/release at a screen point.
    void StepFrames(int count);
    void Pointer(int phase, Vec2 screen);
    // Queues a pointer event for the next frame without stepping one (a command that steps its own
    // frames, one per event).
    void QueuePointer(int phase, Vec2 screen);
    double FixedDt() const;
    bool Done() const { return _done; }

private:
    Json BuiltIn(const std::string& name, const Json& request, bool& handled);
    Json State();
    // Only the CPU clocks `state` gives, read at once: `state` itself takes a few hundred microseconds.
    Json CpuClocks();

    Runtime& _runtime;
    bool _done = false;
};

}  // namespace engine
