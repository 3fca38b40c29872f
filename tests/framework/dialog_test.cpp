/*
 * Drives dialogs through the DialogManager: showing, closing, stacking order and a dialog that has
 * no template. Each dialog class appends to a shared list of events, and the tests compare that
 * list to check the order of callbacks. SetUp registers one template without an opening animation
 * and one with it, so both the immediate path and the one that plays over several frames are
 * covered. Close listeners are set on the dialog after it is shown.
 */
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "framework/dialog_manager.h"
#include "framework/dialog_pop_animation.h"
#include "framework/template_library.h"
#include "tests/support/runtime_fixture.h"

namespace VexFramework {
namespace {

// Kept at file level because the dialogs are built by templates and hold no pointer to the test.
// SetUp clears it, so nothing carries over between tests.
std::vector<std::string> events;

class PlainDialog : public DialogBase {
public:
    ENGINE_COMPONENT(PlainDialog)
    void OnEnableProc() override { events.push_back("plain shown"); }
    void OnPopAnimEnd() override { events.push_back("plain popped"); }
};

// Reports the same two callbacks as PlainDialog, but its template installs DialogPopAnimation, so
// they come in the opposite order: shown first, popped once the opening has played.
class PoppingDialog : public DialogBase {
public:
    ENGINE_COMPONENT(PoppingDialog)
    void OnEnableProc() override { events.push_back("popping shown"); }
    void OnPopAnimEnd() override { events.push_back("popping popped"); }
};

// Deliberately has no template registered.
class MissingDialog : public DialogBase {
public:
    ENGINE_COMPONENT(MissingDialog)
};

class DialogTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        events.clear();
        TemplateLibrary::Register("PlainDialog", [](engine::GameObject& root) { root.AddComponent<PlainDialog>(); }, true);
        TemplateLibrary::Register(
            "PoppingDialog",
            [](engine::GameObject& root) {
                engine::RectTransform* card = engine::RectTransform::Create("Card", root.GetTransform());
                root.AddComponent<PoppingDialog>();
                DialogPopAnimation::Install(root, card);
            },
            true);
        // The names are listed before Boot, and the manager is fetched only after it, when there
        // is a runtime for it to live in.
        templates = {"PlainDialog", "PoppingDialog"};
        Boot();
        manager = DialogManager::Instance();
    }
    DialogManager* manager = nullptr;
};

TEST_F(DialogTest, ShowingTwiceGivesTheSameDialogWithoutShowingItAgain) {
    PlainDialog* d = manager->ShowDialog<PlainDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetTransform()->Parent(), manager->dialogCanvas->GetTransform());
    d->SetCloseListener([] { events.push_back("listener"); });
    PlainDialog* again = manager->ShowDialog<PlainDialog>();
    EXPECT_EQ(again, d);
    EXPECT_EQ(events, (std::vector<std::string>{"plain popped", "plain shown"}))
        << "no opening animation: the watch ends the pop at once, before the contents are filled; the second "
           "show does nothing";
    EXPECT_TRUE(manager->IsShowing());
    d->ClickClose();
    EXPECT_FALSE(d->GetGameObject()->ActiveSelf()) << "without a controller it closes in the same frame";
    EXPECT_EQ(events.back(), "listener");
    EXPECT_FALSE(manager->IsShowing());
}

TEST_F(DialogTest, ClosingAnimationRunsOnceAndTheListenerAfterHiding) {
    PoppingDialog* d = manager->ShowDialog<PoppingDialog>();
    ASSERT_NE(d, nullptr);
    // One frame is enough to fill the contents but not to finish the opening, so the pop end must
    // not be in the list yet.
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"popping shown"});
    Frames(20);
    EXPECT_EQ(events.back(), "popping popped") << "after the 0.25 s opening";
    int calls = 0;
    bool hiddenWhenCalled = false;
    // The listener captures this handle, the counter and the flag by reference, and it is still
    // set when the dialog closes a second time, so all three have to live until the end of the
    // test.
    engine::Ref<PoppingDialog> ref(d);
    d->SetCloseListener([&] {
        ++calls;
        hiddenWhenCalled = !ref->GetGameObject()->ActiveSelf();
    });
    d->Close();
    Frames(2);
    d->Close();  // again while closing: ignored
    EXPECT_TRUE(d->GetGameObject()->ActiveSelf()) << "still playing its closing";
    Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hiddenWhenCalled);

    // Shown again, the controller's defaults come back and it can close again.
    manager->ShowDialog<PoppingDialog>();
    Frames(20);
    // Closes by name this time. The listener set before the first close was kept, so the count
    // goes from 1 to 2 without setting it again.
    manager->CloseDialog("PoppingDialog");
    Frames(20);
    EXPECT_EQ(calls, 2);
}

TEST_F(DialogTest, NewerDialogDrawsAboveAndHideAllCallsNoListener) {
    PlainDialog* plain = manager->ShowDialog<PlainDialog>();
    PoppingDialog* popping = manager->ShowDialog<PoppingDialog>();
    engine::Transform* canvas = manager->dialogCanvas->GetTransform();
    // The last child of the canvas is drawn on top. The cast gives both sides the same pointer
    // type for the comparison.
    EXPECT_EQ(canvas->GetChild(canvas->ChildCount() - 1), static_cast<engine::Transform*>(popping->GetTransform()));
    manager->ShowDialog<PlainDialog>();  // already shown: the order stays
    EXPECT_EQ(canvas->GetChild(canvas->ChildCount() - 1), static_cast<engine::Transform*>(popping->GetTransform()));
    int calls = 0;
    plain->SetCloseListener([&] { ++calls; });
    popping->SetCloseListener([&] { ++calls; });
    manager->HideAllDialog();
    // Long enough for a closing animation to end, so a listener called late would still be
    // counted.
    Frames(30);
    EXPECT_FALSE(manager->IsShowing());
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogTest, DialogWithoutATemplateIsNeverPooled) {
    EXPECT_EQ(manager->ShowDialog<MissingDialog>(), nullptr);
    // Asked twice, because the first failure must not leave an entry that the second call would
    // hand out.
    EXPECT_EQ(manager->ShowDialog<MissingDialog>(), nullptr);
    EXPECT_FALSE(manager->IsShowing());
}

}  // namespace
}  // namespace VexFramework
