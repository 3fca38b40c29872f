/*
 * Switches cameras on and off in different ways and checks after each change which one is reported
 * as main. The steps build on each other, so their order matters: each expectation depends on the
 * flags left by the lines before it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace engine {
namespace {

using CameraTest = UiFixture;

Camera* MakeCamera(const char* name, bool isMain = true) {
    Camera* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->isMain = isMain;
    return camera;
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraInWorldOrder) {
    Open();
    EXPECT_EQ(Camera::Main(), nullptr);
    // Made first, so it leads the world order, yet it must be passed over while its flag is false.
    Camera* dialogs = MakeCamera("dialogs", false);
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first) << "enabled again, it comes before the later camera";
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->isMain = false;
    EXPECT_EQ(Camera::Main(), nullptr);
    dialogs->isMain = true;
    EXPECT_EQ(Camera::Main(), dialogs);
    Destroy(dialogs->GetGameObject());
    // The destroyed camera is looked for only after a frame has run.
    Frame();
    EXPECT_EQ(Camera::Main(), nullptr);
    first->GetGameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
}  // namespace engine
