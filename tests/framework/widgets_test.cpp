// Toasts, the paging scroll view and the frame-rate overlay, on a headless screen with our real
// assets, in game time at the fixed step.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/font_library.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "framework/game_tips.h"
#include "framework/page_view.h"
#include "framework/singleton_registry.h"
#include "tests/engine/ui/ui_test_fixture.h"
#include "framework/tip_text.h"
#include "framework/ui_fps.h"

namespace VexFramework {
namespace {

using engine::Vec2;
using engine::Vec3;

// Gives the widget tests a fresh set of singletons and the project's assets. The registry is reset
// before opening and again after the base teardown, so toasts and overlays do not carry over from
// one test to the next.
class WidgetsTest : public engine::UiFixture {
protected:
    void SetUp() override {
        engine::Resources::Init("");  // the game's own assets and resource registry
        SingletonRegistry::ResetAll();
        Open();
    }
    void TearDown() override {
        engine::UiFixture::TearDown();
        SingletonRegistry::ResetAll();
    }
    // Sixty of these steps make one second, which is what the frame counts in the tests are based
    // on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

// ---- Toasts -----------------------------------------------------------------------------------

struct ToastView {
    // Plain pointers into the live toast. The accessors below read the current state at the time
    // of the call, so one view can be followed across frames and even across a second Pop.
    TipText* tip;
    engine::OpacityGroup* group;
    engine::GameObject* element;

    float Alpha() const { return group->alpha; }
    float Y() const { return element->GetTransform()->LocalPosition().y; }
    bool Shown() const { return element->ActiveInHierarchy(); }
    std::string Text() const { return tip->tipText->Text(); }
};

// PopTips comes first, and the toast is fetched from the manager afterwards. A later call shows
// its text on the same element, which is why tests can keep the view they got from the first call.
ToastView Pop(const std::string& text) {
    GameTips* tips = GameTips::Instance();
    tips->PopTips(text);
    TipText* tip = tips->Tip();
    return {tip, tip->group.Get(), tip->GetGameObject()};
}

// Popping a toast is the only setup here, so the canvas, its scaler and ray caster, the background
// image and the label must all come from that one call.
TEST_F(WidgetsTest, FirstToastBuildsTheLayerOverEverything) {
    const ToastView toast = Pop("今日次数已用完");
    GameTips* tips = GameTips::Instance();
    engine::Canvas* canvas = tips->TipCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetGameObject()->Name(), "TipCanvas");
    EXPECT_EQ(canvas->GetTransform()->Parent(), tips->GetTransform());
    EXPECT_TRUE(canvas->IsOverlay());
    EXPECT_EQ(canvas->sortingOrder, 32766);
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::Expand);
    EXPECT_EQ(scaler->referenceResolution, Vec2(720, 1280));
    EXPECT_NE(canvas->GetComponent<engine::RayCaster>(), nullptr);

    EXPECT_EQ(toast.element->Name(), "Tips");
    EXPECT_EQ(toast.element->GetTransform()->Parent(), canvas->GetTransform());
    auto* image = toast.element->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr) << "GUI/bg_tip is registered and loads";
    // The background takes the sprite's pixel dimensions as its size, so the expected value is
    // read from the sprite and follows the asset if it changes.
    EXPECT_EQ(image->Rect()->Size(), Vec2(static_cast<float>(image->sprite->Width()), static_cast<float>(image->sprite->Height())));
    engine::Label* label = toast.tip->tipText.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetGameObject()->Name(), "Label");
    EXPECT_EQ(label->GetTransform()->Parent(), toast.element->GetTransform());
    EXPECT_EQ(label->fontSize, 45);
    EXPECT_EQ(label->alignment, engine::TextAlign::Center);
    EXPECT_EQ(label->color, engine::Color::White());
    EXPECT_EQ(toast.group, toast.element->GetComponent<engine::OpacityGroup>());

    Pop("again");
    EXPECT_EQ(GameTips::Instance()->TipCanvas(), canvas) << "one layer for the whole run";
}

// The timeline is 0.5 s of rising and fading in, a 1 s hold and a 1 s fade-out. In frames after
// the starting one that is 30, 90 and 150, reached here as 15 + 15 + 60 + 30 + 29 + 1.
TEST_F(WidgetsTest, ToastFloatsUpHoldsFadesAndHidesOnRealTime) {
    // A scale of 0 stops game time, so the second pass succeeds only if the toast runs on unscaled
    // time. It also replays the toast after a full run, which must have put it back in place.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << timeScale);
        engine::Time::SetTimeScale(timeScale);
        const ToastView toast = Pop("提现成功");
        // Heights are compared with this starting value, so the test does not depend on where the
        // layout puts the toast.
        const float start = toast.Y();
        EXPECT_EQ(toast.Text(), "提现成功");
        EXPECT_TRUE(toast.Shown());
        EXPECT_EQ(toast.Alpha(), 0);

        Frames(1);  // the sequence starts here with no time elapsed
        EXPECT_EQ(toast.Alpha(), 0);
        Frames(15);
        EXPECT_GT(toast.Alpha(), 0.3f);
        EXPECT_LT(toast.Alpha(), 1);
        EXPECT_GT(toast.Y(), start);
        EXPECT_LT(toast.Y(), start + 50);
        Frames(15);  // 0.5 s: fully in, 50 units up
        EXPECT_FLOAT_EQ(toast.Alpha(), 1);
        EXPECT_NEAR(toast.Y(), start + 50, 1e-3f);
        Frames(60);  // 1.5 s: the hold is over
        EXPECT_FLOAT_EQ(toast.Alpha(), 1);
        Frames(30);  // 2 s: half-way out
        // The bounds are loose on purpose: the toast must be partly faded, but the shape of the
        // fade is not fixed by this test.
        EXPECT_GT(toast.Alpha(), 0.05f);
        EXPECT_LT(toast.Alpha(), 0.95f);
        EXPECT_NEAR(toast.Y(), start + 50, 1e-3f);
        Frames(29);
        EXPECT_TRUE(toast.Shown()) << "one frame before 2.5 s";
        Frames(1);
        EXPECT_FALSE(toast.Shown());
        EXPECT_EQ(toast.Alpha(), 0);
        EXPECT_NEAR(toast.Y(), start, 1e-3f) << "back where the next toast starts";
    }
}

TEST_F(WidgetsTest, NewToastReplacesTheOneOnScreenFromTheStart) {
    const ToastView toast = Pop("first");
    const float start = toast.Y();
    // One frame starts the sequence and 18 more make 18 / 60 = 0.3 s, so the first toast is caught
    // in mid-rise.
    Frames(1 + 18);  // 0.3 s in
    ASSERT_GT(toast.Alpha(), 0);
    ASSERT_GT(toast.Y(), start);

    // Nothing is stepped between this call and the checks below, so the new text, zero alpha and
    // starting height must be set by PopTips itself.
    Pop("second");
    EXPECT_EQ(toast.Text(), "second");
    EXPECT_EQ(toast.Alpha(), 0);
    EXPECT_NEAR(toast.Y(), start, 1e-3f) << "the old rise is undone at once";
    Frames(1 + 30);
    EXPECT_FLOAT_EQ(toast.Alpha(), 1);
    EXPECT_NEAR(toast.Y(), start + 50, 1e-3f) << "risen 50 from the start, not from where the first was";
    // The second toast is now 30 + 119 = 149 frames in, one short of its end. A leftover first
    // sequence would have passed its own 150 frames by now and hidden the element too early.
    Frames(119);  // past where the first toast would have ended
    EXPECT_TRUE(toast.Shown());
    EXPECT_GT(toast.Alpha(), 0);
    Frames(1);  // 2.5 s after the second
    EXPECT_FALSE(toast.Shown());
    EXPECT_NEAR(toast.Y(), start, 1e-3f);
}

// ---- PageView ---------------------------------------------------------------------------------

struct Pager {
    // Pointers to the parts a test inspects. They are valid until the canvas above them is
    // destroyed, and pages keeps the order in which the pages were added.
    PageView* pageView;
    engine::ScrollView* scroll;
    engine::RectTransform* content;
    std::vector<engine::RectTransform*> pages;
};

// A 720 × 400 view across the middle of the screen with `count` pages of 600 × 400.
Pager MakePager(int count) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    engine::RectTransform* viewRect = engine::RectTransform::Create("View", canvas->GetTransform());
    viewRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {720, 400});
    viewRect->GetGameObject()->AddComponent<engine::Image>();
    // Goes on the same object before PageView does. Nothing here links the two, so PageView has to
    // find the scroll view itself, as the layout test checks.
    auto* scroll = viewRect->GetGameObject()->AddComponent<engine::ScrollView>();
    engine::RectTransform* content = engine::RectTransform::Create("Content", viewRect);
    // Pinned to the left edge with its pivot there too, so x = 0 is the start and scrolling
    // forward makes x negative. The width is zero until FixContentSize runs.
    content->Place({0, 0}, {0, 1}, {0, 0.5f}, {}, {0, 0});
    scroll->content = content;
    auto* pageView = viewRect->GetGameObject()->AddComponent<PageView>();
    Pager pager{pageView, scroll, content, {}};
    for (int i = 0; i < count; ++i) {
        // Created without a parent, because AddPage is what places it under the content. Its size
        // is set before it is added.
        engine::RectTransform* page = engine::RectTransform::Create("Page" + std::to_string(i), nullptr);
        page->SetSizeDelta({600, 400});
        pageView->AddPage(page);
        pager.pages.push_back(page);
    }
    // Runs once after the last page, since the content width depends on how many pages there are.
    pageView->FixContentSize();
    return pager;
}

// The width is 3 × 600 plus two gaps of 80, so 1960. The first centre is at half a page, 300, and
// the next ones follow at steps of 600 + 80 = 680, giving 980 and 1660.
TEST_F(WidgetsTest, PagesAreLaidOutLeftToRightWithSpacing) {
    const Pager pager = MakePager(3);
    EXPECT_EQ(pager.pageView->view.Get(), pager.scroll);
    EXPECT_EQ(pager.pageView->Content(), pager.content);
    EXPECT_FLOAT_EQ(pager.content->Size().x, 3 * 600 + 2 * 80);
    const float centres[] = {300, 980, 1660};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pager.pages[i]->Parent(), pager.content);
        EXPECT_FLOAT_EQ(pager.pages[i]->AnchoredPosition().x, centres[i]);
        EXPECT_FLOAT_EQ(pager.pages[i]->AnchoredPosition().y, 0);
        EXPECT_EQ(pager.pages[i]->Size(), Vec2(600, 400));
    }
}

// The page is the position t, carried on by the flick, times the number of pages less one, rounded
// with ties to even. For three pages 0.49 × 2 = 0.98 gives page 1, and 0.75 × 2 = 1.5 gives page
// 2. In the first flick row 400 / 1960 adds about 0.204, and 0.404 × 2 = 0.81 gives page 1. The
// target is the page divided by the same count, so page 1 of three is 0.5.
TEST_F(WidgetsTest, DragEndSnapsToTheNearestPage) {
    struct Case {
        int pages;
        float t;           // where the drag leaves the content, as a share of its width
        float flickPixels; // pointer travel over the 0.5 s drag (negative: to the left)
        int page;
        float target;
    };
    const std::vector<Case> cases = {
        {3, 0.49f, 0, 1, 0.5f},
        {3, 0.2f, 0, 0, 0},
        {3, 0.25f, 0, 0, 0},        // exactly half-way between pages 0 and 1: the even one
        {3, 0.75f, 0, 2, 1},        // half-way between 1 and 2: the even one
        {3, 0.2f, -1000, 1, 0.5f},  // a flick carries on: 0.2 + 2000 px/s × 0.2 s / 1960
        {3, 0.49f, 2000, 0, 0},     // flung back to the right
        {1, 0.3f, -1000, 0, 0},     // nowhere to snap: stays at the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pages << " pages, t " << c.t << ", flick " << c.flickPixels);
        const Pager pager = MakePager(c.pages);
        const float width = pager.content->Size().x;
        // Puts the content where the drag would have left it. The pointer events that follow then
        // supply only the duration and the travel.
        pager.content->SetAnchoredPosition({-c.t * width, 0});
        pager.pageView->OnBeginDrag({{400, 640}, {400, 640}, {}});
        // Half a second between begin and end sets the flick speed: 1000 px of travel means 2000
        // px/s.
        Frames(30);
        pager.pageView->OnEndDrag({{400 + c.flickPixels, 640}, {400, 640}, {}});
        EXPECT_EQ(pager.pageView->currentPageIndex, c.page);
        EXPECT_FLOAT_EQ(pager.pageView->targetHorizontal, c.target);
        // Removes the whole canvas, not just the view, and runs a frame before the next row builds
        // its own pager.
        engine::Destroy(pager.scroll->GetGameObject()->ParentObject());
        Frames(1);
    }
}

// Sends real pointer input through the scroll view, where the previous test calls the drag
// handlers directly. This also covers the movement after release and the depth of the pages.
TEST_F(WidgetsTest, FlickThroughTheScrollViewSettlesOnThePageWithSidePagesPushedBack) {
    const Pager pager = MakePager(3);
    using engine::PointerPhase;
    // 200 px left in three frames: slow it would stay on page 0, the flick takes it to page 1.
    Pointer(PointerPhase::Press, {360, 640});
    Pointer(PointerPhase::Move, {300, 640});
    Pointer(PointerPhase::Move, {200, 640});
    Pointer(PointerPhase::Move, {100, 640});
    Pointer(PointerPhase::Release, {100, 640});
    // The page is chosen at release, so it is checked before any settling frames run.
    EXPECT_EQ(pager.pageView->currentPageIndex, 1);
    EXPECT_FLOAT_EQ(pager.pageView->targetHorizontal, 0.5f);

    Frames(120);
    EXPECT_NEAR(pager.scroll->NormalizedPosition(), 0.5f, 1e-3f);
    // Page 1 has its centre at 980 and the view is 720 wide, so the content sits at 360 - 980 =
    // -620. The scroll range is 1960 - 720 = 1240, and 620 / 1240 is the 0.5 checked above.
    EXPECT_NEAR(pager.content->AnchoredPosition().x, -620, 1) << "page 1 centred in the view";
    // One page-pitch (600 + 80) from the centre pushes 220 back.
    EXPECT_NEAR(pager.pages[0]->LocalPosition().z, 220, 0.5f);
    EXPECT_NEAR(pager.pages[1]->LocalPosition().z, 0, 0.5f);
    // Page 2 is one pitch to the right as page 0 is to the left, so equal depths show that only
    // the distance from the centre counts.
    EXPECT_NEAR(pager.pages[2]->LocalPosition().z, 220, 0.5f);
    EXPECT_FLOAT_EQ(pager.pages[1]->AnchoredPosition().x, 980) << "depth leaves the layout alone";
}

// ---- UIFps ------------------------------------------------------------------------------------

TEST_F(WidgetsTest, FpsShowsTheMeanRateEveryHalfSecondInItsColour) {
    // Init sets the starting style, red at size 20. The first row expects green, so a colour that
    // was never updated would fail there.
    UIFps* fps = UIFps::Instance();
    fps->Init();
    EXPECT_EQ(fps->guiStyle.textColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(fps->guiStyle.fontSize, 20);
    struct Case {
        double dt;
        const char* text;
        engine::Color colour;
    };
    const std::vector<Case> cases = {
        {1.0 / 60, "FPS:60.00", {0, 1, 0, 1}},
        {1.0 / 22, "FPS:22.00", {1, 0.92f, 0.016f, 1}},
        {1.0 / 15, "FPS:15.00", {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Rounds the number of frames in half a second: 30 at 60 per second and 11 at 22 per
        // second.
        const int perHalfSecond = static_cast<int>(0.5 / c.dt + 0.5);
        // The second round shows that counting starts afresh after a reading. The loop stops on
        // the frame that writes the text, so a new rate begins with a new window and the mean is
        // not mixed with the old rate.
        for (int round = 0; round < 2; ++round) {
            // Emptied so that the next non-empty text marks the frame of a new reading.
            fps->textData.clear();
            int frames = 0;
            // The frame limit makes a reading that never comes fail the checks below instead of
            // looping forever.
            while (fps->textData.empty() && frames < 2 * perHalfSecond) {
                engine.Step(c.dt);
                ++frames;
            }
            EXPECT_GE(frames, perHalfSecond);
            // One extra frame is allowed because the summed frame times can fall a hair short of
            // 0.5 s.
            EXPECT_LE(frames, perHalfSecond + 1);
            EXPECT_EQ(fps->textData, c.text);
            EXPECT_EQ(fps->guiStyle.textColor, c.colour);
            engine::Label* overlay = fps->Overlay();
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->Text(), c.text) << "drawn in the same frame";
            EXPECT_EQ(overlay->color, c.colour);
            EXPECT_EQ(overlay->fontSize, 20);
        }
    }
    // Hiding takes effect when the next frame runs. The overlay object still exists afterwards and
    // is merely inactive.
    fps->isShow = false;
    Frames(1);
    EXPECT_FALSE(fps->Overlay()->GetGameObject()->ActiveInHierarchy());
}

}  // namespace
}  // namespace VexFramework
