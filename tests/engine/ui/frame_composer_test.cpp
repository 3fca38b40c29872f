// The frame composer's retained layer against the same frames drawn call by call, for the changes
// that decide what the layer may keep: a change under a still sprite that overlaps it, a picture
// swapped in place, content moving inside a clip, a sprite leaving the screen, one fading out.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

// A 10 × 10 sprite of one colour, half see-through, so that drawing order shows in the pixels.
std::shared_ptr<Sprite> Solid(Uint32 rgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0x80000000u | rgb);
    return Sprite::FromSurface(s, "solid");
}

class FrameComposerTest : public UiFixture {
protected:
    SpriteRenderer* Square(const char* name, Uint32 rgb, int order, Vec2 at, float size = 2) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform()->SetPosition({at.x, at.y, 0});
        g->GetTransform()->SetLocalScale({size * 10, size * 10, 1});  // in world units
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = Solid(rgb);
        r->sortingOrder = order;
        return r;
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels(720u * 1280u);
        SDL_RenderReadPixels(engine.Service<Display>().Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             720 * 4);
        return pixels;
    }
    // Frames of `change`, each drawn with the layer and then call by call: the same pixels each time.
    void Check(const std::string& what, int frames, const std::function<void(int)>& change) {
        auto& render = engine.Service<RenderSystem>();
        int layered = 0;
        for (int i = 0; i < frames; ++i) {
            change(i);
            Frame();
            render.RenderNow();
            const std::vector<uint32_t> retained = Pixels();
            if (engine.Service<Display>().Composer().LayerCalls() > 0) ++layered;
            render.SetRetainedLayer(false);
            render.RenderNow();
            const std::vector<uint32_t> plain = Pixels();
            render.SetRetainedLayer(true);
            size_t differing = 0;
            for (size_t p = 0; p < plain.size(); ++p) differing += retained[p] != plain[p];
            EXPECT_EQ(differing, 0u) << what << ", frame " << i;
        }
        EXPECT_GT(layered, frames / 2) << what << ": the layer served most frames";
    }
};

TEST_F(FrameComposerTest, TheLayerGivesThePictureDrawnCallByCall) {
    Open();
    GameObject::Create("camera")->AddComponent<Camera>();
    // A still backdrop of squares, under and over the ones that change.
    for (int i = 0; i < 8; ++i) Square("backdrop", 0x3050A0, 0, {-3.0f + i, 3}, 1.5f);
    SpriteRenderer* under = Square("under", 0xFF0000, 1, {0, 0});
    Square("over", 0x00FF00, 2, {0.5f, 0.5f});  // overlaps `under`: drawn after it
    SpriteRenderer* apart = Square("apart", 0x0000FF, 1, {-2.5f, -3});
    Square("top", 0xFFFF00, 3, {2.5f, -4});

    Canvas* canvas = Canvas::Create("ui");
    RectTransform* view = RectTransform::Create("view", canvas->Rect());
    view->SetSizeDelta({300, 200});
    view->GetGameObject()->AddComponent<ScrollView>();
    RectTransform* item = RectTransform::Create("item", view);
    item->SetSizeDelta({120, 120});
    item->GetGameObject()->AddComponent<Image>()->sprite = Solid(0xFF00FF);
    RectTransform* outside = RectTransform::Create("outside", canvas->Rect());
    outside->SetSizeDelta({100, 100});
    outside->GetGameObject()->AddComponent<Image>()->sprite = Solid(0x00FFFF);

    struct Case {
        const char* what;
        std::function<void(int)> change;
    };
    const std::vector<Case> cases{
        {"nothing changes", [](int) {}},
        {"a sprite moves under one that overlaps it",
         [&](int i) { under->GetTransform()->SetPosition({0.1f * (i % 7), 0, 0}); }},
        {"a sprite apart from the others moves", [&](int i) { apart->GetTransform()->SetPosition({-2.5f + 0.1f * (i % 5), -3, 0}); }},
        {"a picture swapped in place", [&](int i) { if (i % 6 == 3) under->sprite = Solid(i % 12 == 3 ? 0x808080 : 0xFF0000); }},
        {"a tint changes now and then", [&](int i) { under->color.a = i % 8 < 4 ? 1.0f : 0.5f; }},
        {"content moves inside the clip", [&](int i) { item->SetAnchoredPosition({-150.0f + 30 * (i % 10), 40}); }},
        {"a sprite leaves the screen and comes back",
         [&](int i) { apart->GetTransform()->SetPosition({i % 10 < 5 ? -2.5f : -30.0f, -3, 0}); }},
        {"a sprite fades out and comes back", [&](int i) { apart->color.a = i % 10 < 5 ? 0.0f : 1.0f; }},
        {"the clip moves", [&](int i) { view->SetAnchoredPosition({10.0f * (i % 6), 0}); }},
        {"an interface image moves over the world", [&](int i) { outside->SetAnchoredPosition({-200.0f + 20 * i, -100}); }},
    };
    for (const Case& c : cases) Check(c.what, 24, c.change);
}

}  // namespace
}  // namespace engine
