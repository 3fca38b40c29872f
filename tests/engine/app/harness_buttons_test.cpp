// The harness's list of the buttons a tap would reach, and taps by a button's text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "engine/core/json.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/runtime_fixture.h"

namespace engine {
namespace {

class HarnessButtonsTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        Boot();
        harness = std::make_unique<Harness>(*_runtime->runtime);

        // Under the shade: drawn, but every touch lands on the shade.
        Canvas* back = Canvas::Create("Back");
        Labelled(AddButton("covered", back->GetTransform(), "Covered", 0), "Covered");
        Canvas* shade = Canvas::Create("Shade");
        shade->sortingOrder = 5;
        RectTransform* backdrop = RectTransform::Create("Backdrop", shade->GetTransform());
        backdrop->Fill();
        backdrop->GetGameObject()->AddComponent<Image>();

        Canvas* menu = Canvas::Create("Menu");
        menu->sortingOrder = 10;
        Transform* m = menu->GetTransform();
        // The label is found depth first, past a hidden one, and the press lands on the icon inside.
        RectTransform* play = AddButton("play", m, "Play", 400);
        RectTransform* badge = Labelled(RectTransform::Create("Badge", play), "New");
        badge->GetGameObject()->SetActive(false);
        RectTransform* icon = RectTransform::Create("Icon", play);
        icon->Fill();
        icon->GetGameObject()->AddComponent<Image>();
        Labelled(RectTransform::Create("Caption", icon), "Play");
        Labelled(RectTransform::Create("Footer", play), "Footer");
        AddButton("blank", m, "Blank", 300);
        Labelled(AddButton("hidden", m, "Hidden", 200), "Hidden")->GetGameObject()->SetActive(false);
        RectTransform* off = Labelled(AddButton("off", m, "Off", 100), "Off");
        off->GetGameObject()->GetComponent<Button>()->interactable = false;
        RectTransform* group = RectTransform::Create("Group", m);
        group->Fill();
        group->GetGameObject()->AddComponent<OpacityGroup>()->interactable = false;
        Labelled(AddButton("faded", group, "Faded", 0), "Faded");
        // "Menu/Twin" finds the hidden first twin, so only the bare name leads to the button.
        RectTransform::Create("Twin", m)->GetGameObject()->SetActive(false);
        Labelled(AddButton("twin", m, "Twin", -100), "Twin");
        Labelled(AddButton("slash", m, "A/B", -200), "Slash");
        Labelled(AddButton("menu close", m, "Close", -300), "Close");
        // A button filling another takes every press on it.
        RectTransform* card = Labelled(AddButton("card", m, "Card", -400), "Card");
        Labelled(AddButton("buy", card, "Buy", 0), "Buy")->Fill();

        // A persistent root's button; its bare name would find the menu's Close first.
        Canvas* popup = Canvas::Create("Popup");
        popup->sortingOrder = 20;
        DontDestroyOnLoad(popup->GetGameObject());
        RectTransform* window = RectTransform::Create("Window", popup->GetTransform());
        window->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 560}, {400, 120});
        Labelled(AddButton("popup close", window, "Close", 0), "Close");
        Frames(1);
    }

    RectTransform* AddButton(const char* id, Transform* parent, const char* name, float y) {
        RectTransform* rect = RectTransform::Create(name, parent);
        rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {240, 80});
        rect->GetGameObject()->AddComponent<Image>();
        rect->GetGameObject()->AddComponent<Button>()->AddListener([this, id] { clicked.push_back(id); });
        return rect;
    }
    static RectTransform* Labelled(RectTransform* rect, const char* text) {
        rect->GetGameObject()->AddComponent<Label>()->SetText(text);
        return rect;
    }
    Json Run(const std::string& line) {
        clicked.clear();
        return harness->ExecuteLine(line);
    }

    std::unique_ptr<Harness> harness;
    std::vector<std::string> clicked;
};

TEST_F(HarnessButtonsTest, ListsTheReachableButtonsAndTapsThemByPathOrText) {
    struct Listed {
        const char* id;
        const char* path;  // nullptr: no path leads back to it
        const char* text;
    };
    const Listed listed[] = {
        {"play", "Menu/Play", "Play"},
        {"blank", "Menu/Blank", ""},
        {"twin", "Twin", "Twin"},
        {"slash", nullptr, "Slash"},
        {"menu close", "Menu/Close", "Close"},
        {"buy", "Menu/Card/Buy", "Buy"},
        {"popup close", "Popup/Window/Close", "Close"},
    };
    Json expected = Json::array();
    for (const Listed& b : listed)
        expected.push_back({{"path", b.path ? Json(b.path) : Json(nullptr)}, {"text", b.text}});
    const Json state = Run(R"({"cmd":"state"})");
    EXPECT_EQ(state["buttons"], expected)
        << "hidden, non-interactable, faded and covered buttons are left out, and a button under another";

    for (const Listed& b : listed) {
        SCOPED_TRACE(b.id);
        if (b.path) {
            EXPECT_EQ(Run(DumpJson({{"cmd", "tap"}, {"path", b.path}}))["ok"], true);
            EXPECT_EQ(clicked, std::vector<std::string>{b.id}) << "the listed path taps this very button";
        }
        EXPECT_EQ(Run(DumpJson({{"cmd", "tap"}, {"text", b.text}}))["ok"], true);
        // Two buttons read "Close": the first listed one is tapped.
        const std::string first = std::string(b.text) == "Close" ? "menu close" : b.id;
        EXPECT_EQ(clicked, std::vector<std::string>{first});
    }
}

TEST_F(HarnessButtonsTest, TapByTextRefusesWhatNoListedButtonReads) {
    for (const char* line : {
             R"({"cmd":"tap","text":"Covered"})",
             R"({"cmd":"tap","text":"Hidden"})",
             R"({"cmd":"tap","text":"Off"})",
             R"({"cmd":"tap","text":"Faded"})",
             R"({"cmd":"tap","text":"Card"})",
             R"({"cmd":"tap","text":"New"})",
             R"({"cmd":"tap","text":"play"})",
             R"({"cmd":"tap","text":3})",
             R"({"cmd":"tap","text":null})",
             R"({"cmd":"tap","text":["Play"]})",
             R"({"cmd":"tap","path":"Menu/Play","text":"Play"})",
             R"({"cmd":"tap"})",
         }) {
        SCOPED_TRACE(line);
        const Json answer = Run(line);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_TRUE(answer["error"].is_string());
        EXPECT_TRUE(clicked.empty());
    }
    EXPECT_EQ(Run(R"({"cmd":"tap","text":"Nothing"})")["error"], R"(no button reads "Nothing")");
}

// A timing tool reads the clocks around the commands it times: `clock` is those two clocks and nothing else
// (`state` spends a few hundred microseconds gathering what it reports, after reading them).
TEST_F(HarnessButtonsTest, ClockGivesOnlyTheCpuClocksAndTheyNeverRunBack) {
    const Json first = Run(R"({"cmd":"clock"})");
    Run(R"({"cmd":"frames","n":3})");
    const Json second = Run(R"({"cmd":"clock"})");
    ASSERT_EQ(first.size(), 3u) << first.dump();
    EXPECT_EQ(first["ok"], true);
    ASSERT_TRUE(first["cpu"].is_number() && first["threadCpu"].is_number());
    EXPECT_GE(second["cpu"].get<double>(), first["cpu"].get<double>());
    EXPECT_GE(second["threadCpu"].get<double>(), first["threadCpu"].get<double>());
}

}  // namespace
}  // namespace engine
