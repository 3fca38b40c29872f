#pragma once
// The HUD's red-envelope parts: the online envelope button under the settings button's place at
// the top left (with its idle glow, the invitation tag and the cool-down seconds), and the cash
// hints beside the balance (the withdrawal tag and the added amount), wired to the HUD.

class GameUIManager;

namespace engine {
class Transform;
}

namespace game_app {

void BuildRedEnvelopeButton(GameUIManager* hud, engine::Transform* hudRoot);

}  // namespace game_app
