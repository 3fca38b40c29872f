#pragma once
// The dialogs the game flow, the HUD and the tutorial open: revival, game over, the opening and
// online envelopes and the first-game gift. The screens above the game (rewards/) register the one
// implementation; with none registered no dialog exists, as when a dialog's template is missing.

#include <cstdint>
#include <functional>

namespace engine {
class Transform;
}  // namespace engine

class IGameDialogs {
public:
    // The registered dialogs, or nullptr.
    static IGameDialogs* Get() { return _registered; }
    static void Register(IGameDialogs* dialogs) { _registered = dialogs; }

    virtual ~IGameDialogs() = default;
    // Each shows its dialog and says whether there was one to show.
    virtual bool ShowRevivalBorder() = 0;
    virtual bool ShowPassBorder() = 0;
    virtual bool ShowFirstGift() = 0;
    // The opening envelope ("开局红包"); `onClose` runs after it has been hidden.
    virtual bool ShowOpeningEnvelope(std::function<void()> onClose) = 0;
    // The online envelope ("在线红包") of the HUD's button; `onClose` as above.
    virtual bool ShowOnlineEnvelope(std::function<void()> onClose) = 0;
    // The withdrawal screen of the HUD's button.
    virtual bool ShowWithdrawal() { return false; }
    // The envelope of the last showing was taken.
    virtual bool IsEnvelopeTaken() const = 0;
    // The reward effect for `cashCount` fen under `parent` (the cash-reward build shows it).
    virtual void ShowRedPackEffect(engine::Transform* parent, int32_t cashCount) {
        (void)parent;
        (void)cashCount;
    }

private:
    static inline IGameDialogs* _registered = nullptr;
};
