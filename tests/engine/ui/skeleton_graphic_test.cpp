#include "engine/animation/animation_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

TEST_F(UiFixture, SkeletonInTheInterfaceBuildsImagePartsOnceAndPlays) {
    Open();
    Canvas* canvas = Canvas::Create("ui");
    RectTransform* holder = RectTransform::Create("effect", canvas->GetTransform());
    auto* skeleton = holder->GetGameObject()->AddComponent<SkeletonGraphic>("skeletons/put_down.json");
    ASSERT_NE(skeleton->Data(), nullptr);
    Transform* root = holder->Find("SkeletonRoot");
    ASSERT_NE(root, nullptr);
    std::vector<Image*> images;
    holder->GetGameObject()->GetComponentsInChildren(images);
    EXPECT_FALSE(images.empty());
    for (Image* image : images) EXPECT_FALSE(image->raycastTarget) << "effects never catch touches";
    // The flash (order 1) is drawn over the sparkles (order 0), though the asset lists it first.
    Transform* parts = root->Find("root");
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->GetChild(parts->ChildCount() - 1)->GetGameObject()->Name(), "flash");

    int completions = 0;
    skeleton->OnComplete([&](const std::string&) { ++completions; });
    ASSERT_TRUE(skeleton->SetAnimation(0, "animation", false));
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(completions, 1);

    // A clone keeps the parts it was copied with instead of building a second set.
    GameObject* clone = Instantiate(holder->GetGameObject(), canvas->GetTransform());
    std::vector<Image*> cloneImages;
    clone->GetComponentsInChildren(cloneImages);
    EXPECT_EQ(cloneImages.size(), images.size());
}

}  // namespace
}  // namespace engine
