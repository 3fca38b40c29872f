/*
 * Sends pointer and wheel events through the input queue and checks who receives them: the
 * interface, the colliders behind it or a scroll view. Each event is followed by one engine frame,
 * so its effects can be checked as soon as the helper returns. The fixture stacks a button over
 * the upper half of two overlapping colliders, and the tests choose their screen points from that
 * layout. Screen y grows downwards while canvas and world y grow upwards, which matters when
 * reading the coordinates.
 */
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

// Records the callbacks by name in the order they come, so that a test can compare the whole
// sequence at once.
class Touchable : public Component, public IColliderPointerHandler {
public:
    ENGINE_COMPONENT(Touchable)
    std::vector<std::string> calls;
    void OnMouseDown() override { calls.push_back("down"); }
    void OnMouseDrag() override { calls.push_back("drag"); }
    void OnMouseUp() override { calls.push_back("up"); }
};

// At 720 × 1280 one world unit is 100 pixels, so both colliders cover x 260 to 460 and y 540 to
// 740 on the screen. The button covers the same columns from y 540 to 640.
class RoutingTest : public UiFixture {
protected:
    void SetUp() override {
        Open();
        GameObject::Create("camera")->AddComponent<Camera>();
        // Two overlapping colliders at the screen centre; the nearer one (smaller z) is on top.
        far = MakeCollider("far", 0);
        near = MakeCollider("near", -1);
        canvas = Canvas::Create("ui");
        // A button over the top half of the colliders' area.
        RectTransform* rect = RectTransform::Create("button", canvas->GetTransform());
        // Anchored to the screen centre with the pivot on its bottom edge, so the button grows
        // upwards from y = 640.
        rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {200, 100});
        rect->GetGameObject()->AddComponent<Image>();
        button = rect->GetGameObject()->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }
    Touchable* MakeCollider(const char* name, float z) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform()->SetPosition({0, 0, z});
        g->AddComponent<BoxCollider2D>()->size = {2, 2};
        return g->AddComponent<Touchable>();
    }
    // Borrowed pointers into the engine's world; the fixture never frees them.
    Touchable* far = nullptr;
    Touchable* near = nullptr;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(RoutingTest, UserInterfaceTakesThePressBeforeColliders) {
    Pointer(PointerPhase::Press, {360, 600});  // over the button (its bottom edge is the centre line)
    Pointer(PointerPhase::Release, {360, 600});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(near->calls.empty());
    EXPECT_TRUE(UiSystem::IsPointerOverUI());
}

TEST_F(RoutingTest, ColliderGetsDragEveryFrameAndTheReleaseWherever) {
    // This is 20 pixels below the button's bottom edge and still well inside the colliders, which
    // end at y = 740.
    Pointer(PointerPhase::Press, {360, 660});  // below the button, over both colliders
    Frame();
    Frame();
    Pointer(PointerPhase::Move, {700, 1200});  // far outside
    Pointer(PointerPhase::Release, {700, 1200});
    Frame();
    // Six frames run: the press, two still ones, the move, the release and one more. Comparing the
    // full list also rules out a second down or a drag after the up.
    EXPECT_EQ(near->calls, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "up"}))
        << "a drag callback each held frame, moved or not, and the release goes to the pressed collider";
    EXPECT_TRUE(far->calls.empty()) << "only the top-most collider is pressed";
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
}

TEST_F(RoutingTest, ClickNeedsReleaseOverTheButtonWithoutDrag) {
    Pointer(PointerPhase::Press, {360, 600});
    // The point lies below the colliders too, so nothing is under the pointer at the release.
    Pointer(PointerPhase::Release, {360, 900});  // released elsewhere
    EXPECT_EQ(clicks, 0);
    // The same press and release gave a click in the first test, so only this flag can make the
    // difference.
    button->interactable = false;
    Pointer(PointerPhase::Press, {360, 600});
    Pointer(PointerPhase::Release, {360, 600});
    EXPECT_EQ(clicks, 0) << "not interactable";
    EXPECT_TRUE(near->calls.empty()) << "a button that does not react still blocks the press";
}

TEST_F(RoutingTest, DragInsideScrollViewScrollsAndCancelsTheClick) {
    RectTransform* viewRect = RectTransform::Create("view", canvas->GetTransform());
    // Covers x 160 to 560 and y 1130 to 1230 on the screen. The content is 1200 wide in a 400-wide
    // viewport, which leaves 800 units to scroll.
    viewRect->Place({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 100}, {400, 100});
    viewRect->GetGameObject()->AddComponent<Image>();
    auto* view = viewRect->GetGameObject()->AddComponent<ScrollView>();
    // Without inertia the content stays where the drag left it, so the position can be checked
    // exactly.
    view->inertia = false;
    RectTransform* content = RectTransform::Create("content", viewRect);
    content->Place({0, 0}, {0, 1}, {0, 0.5f}, {}, {1200, 0});
    view->content = content;
    RectTransform* item = RectTransform::Create("item", content);
    item->Place({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {100, 80});
    item->GetGameObject()->AddComponent<Image>();
    int itemClicks = 0;
    item->GetGameObject()->AddComponent<Button>()->AddListener([&] { ++itemClicks; });
    int begins = 0, ends = 0;
    view->onBeginDrag.push_back([&] { ++begins; });
    view->onEndDrag.push_back([&] { ++ends; });

    const float y = 1280 - 100;
    // The item spans x 170 to 270, so the press lands on its middle. The finger then travels 200
    // pixels left and ends outside the viewport, and the drag goes on all the same.
    Pointer(PointerPhase::Press, {220, y});
    Pointer(PointerPhase::Move, {120, y});
    Pointer(PointerPhase::Move, {20, y});
    Pointer(PointerPhase::Release, {20, y});
    EXPECT_EQ(itemClicks, 0);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(view->NormalizedPosition(), 200.0f / 800, 1e-3) << "moved by the drag, 200 of 800 units";
    // Out of range on purpose: 2 is clamped to 1, which puts the content at its far end, 400 -
    // 1200 = -800.
    view->SetNormalizedPosition(2);
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -800);

    Pointer(PointerPhase::Press, {20, 600});  // outside the viewport: the hidden item is not there
    Pointer(PointerPhase::Release, {20, 600});
    EXPECT_EQ(itemClicks, 0);
}

TEST_F(RoutingTest, AVerticalListScrollsByDragAndWheelWithinItsEnds) {
    // A 400 × 300 viewport at the screen centre over a 1000-unit-tall list hanging from its top.
    RectTransform* viewRect = RectTransform::Create("list", canvas->GetTransform());
    // Covers x 160 to 560 and y 490 to 790 on the screen; the wheel points below are chosen
    // against this.
    viewRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    viewRect->GetGameObject()->AddComponent<Image>();
    auto* view = viewRect->GetGameObject()->AddComponent<ScrollView>();
    // The axis has to be set, as a scroll view left at its default scrolls sideways, like the one
    // in the test above.
    view->axis = ScrollView::Axis::Vertical;
    view->inertia = false;
    RectTransform* content = RectTransform::Create("content", viewRect);
    content->Place({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 1000});
    view->content = content;
    // 1000 units of content less the 300 that show.
    ASSERT_FLOAT_EQ(view->ScrollRange(), 700);

    // A finger moving up by 140 pixels shows what lies below.
    Pointer(PointerPhase::Press, {360, 700});
    Pointer(PointerPhase::Move, {360, 630});
    Pointer(PointerPhase::Move, {360, 560});
    Pointer(PointerPhase::Release, {360, 560});
    EXPECT_NEAR(content->AnchoredPosition().y, 140, 1e-3);
    EXPECT_NEAR(view->NormalizedPosition(), 140.0f / 700, 1e-3);

    auto wheel = [&](Vec2 at, float notches) {
        engine.Service<Input>().EnqueueWheel(at, {0, notches});
        Frame();
    };
    wheel({360, 640}, -1);  // towards the user: on by one step
    // Holds only while wheelStep is at most 560, since the range ends at 700. The three notches
    // back below need it to be at least 70 to reach the top again.
    EXPECT_NEAR(content->AnchoredPosition().y, 140 + view->wheelStep, 1e-3);
    wheel({360, 640}, 3);  // away: back, and no further than the top
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    wheel({360, 640}, -100);
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 1) << "the end holds";
    // The list is at its end, so five notches away from the user would visibly move it if they
    // reached it.
    wheel({20, 100}, 5);  // not over the list: nothing moves
    EXPECT_FLOAT_EQ(view->NormalizedPosition(), 1);
    EXPECT_FALSE(Input::PointerHeld()) << "the wheel presses nothing";
}

}  // namespace
}  // namespace engine
