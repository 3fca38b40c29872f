/*
 * Turns pointer events on a tray piece into picking up, dragging and dropping, and leaves it to
 * the director to decide whether the drop fills a square.
 */
#include "app/demo_piece.h"

#include "app/demo_director.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace demo {
using namespace engine;

void DemoPiece::OnMouseDown() {
    if (auto* director = Engine::Current()->world.FindObjectOfType<DemoDirector>()) director->PlaySound("game_puzzlesCatch");
    // Stops the endless breathing tween from BuildTray, or a flight home still under way, which
    // would fight the scale and position set here.
    Tweens::Kill(GetTransform());
    GetTransform()->SetLocalScale({1.15f, 1.15f, 1});
}

void DemoPiece::OnMouseDrag() {
    ++_drags;
    if (Camera* camera = Camera::Main()) {
        // Float a little above the finger so the piece stays visible.
        Vec3 p = camera->ScreenToWorldPoint(Input::PointerPosition());
        GetTransform()->SetPosition({p.x, p.y + 0.6f, -1});
    }
}

void DemoPiece::OnMouseUp() {
    // The piece's own position counts, which after a drag is 0.6 above the pointer.
    if (auto* director = Engine::Current()->world.FindObjectOfType<DemoDirector>())
        director->FillAt(GetTransform()->Position(), color);
    GetTransform()->SetLocalScale(Vec3::One());
    Tweens::MoveLocal(GetTransform(), home, 0.25f).SetEase(Ease::OutBack);
}

}  // namespace demo
