#pragma once
// Process-wide state (static instances, class-level flags, clocks) registers how to forget itself,
// so that every run of the engine starts as the app starts. The resets run when the last engine of
// the process is torn down (the runtime's shut-down, the end of each test's run); a test that
// works on such state without an engine calls ResetAll itself.
//
//     engine::StaticState::Register<GameManager>([] { GameManager::curStageId = 0; });
//
// Register once per tag (later calls with the same tag are ignored, so it may sit on a hot path);
// the resets run in the order registered.

#include <functional>

namespace engine {

class StaticState {
public:
    template <class Tag>
    static void Register(std::function<void()> reset) {
        static const bool registered = (Add(std::move(reset)), true);
        (void)registered;
    }
    // Registers as the program starts, for state a source file defines beside it:
    //     const engine::StaticState::AtStart<AdMask> reset([] { AdMask::isMasking = false; });
    template <class Tag>
    struct AtStart {
        explicit AtStart(std::function<void()> reset) { Register<Tag>(std::move(reset)); }
    };
    // Runs every registered reset; registering during a reset is allowed (it runs next time).
    static void ResetAll();

private:
    static void Add(std::function<void()> reset);
};

}  // namespace engine
