/*
 * Builds the settings dialog and the dialog for choosing how blocks are dragged, and registers
 * both. Each builder gets its dimmed card from BuildDialogCard, fills it with rows or options from
 * the small helpers, and adds the dialog's component last, once the named nodes exist. Both states
 * of a switch or an option are built and left visible, one over the other; which one shows is a
 * matter of turning nodes on or off afterwards. The helpers reuse child names such as Switch, Icon
 * and Drawing, so a lookup has to start at the right row or option.
 */
#include "app/settings_templates.h"

#include <string>

#include "app/ui_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "framework/template_library.h"
#include "game/habit_choose.h"
#include "game/setting_border_ui.h"

namespace game_app {
namespace {
using namespace engine;
using namespace game_app::ui;

const Color ICON_CREAM = Color::Hex(0xFFF1C4);  // the colour of the icons' lines
// The rows are set 104 apart (y 250, 146, 42 and -62), which leaves 12 units between two plates.
constexpr Vec2 ROW_SIZE{540, 92};

// A settings line: its plate, its icon and its name; what it does sits at its right.
RectTransform* AddRow(const char* name, RectTransform* card, float y, const char* icon, const char* text) {
    RectTransform* row = Node(name, card, {0, y}, ROW_SIZE);
    AddImage(row, "sprites/settings_row.svg");
    AddImage(Node("Icon", row, {-222, 0}, {56, 56}), icon);
    AddLeftText(Node("Name", row, {-50, 0}, {260, 44}), text, 32, Color::White());
    return row;
}

// An on/off switch: the off track with its knob at the left, the on-mark (the green track with the
// knob at the right) over it, and the caption beside it.
void AddSwitch(RectTransform* row) {
    // An empty text makes no label, so the font size of 10 has no effect.
    RectTransform* button = AddLabelledButton("Switch", row, {190, 0}, {120, 56}, "sprites/switch_track_off.svg",
                                              "", 10);
    AddImage(Node("Knob", button, {-32, 0}, {48, 48}), "sprites/switch_knob.svg");
    // The on-mark is as large as the off track and lies over it, hiding the left knob as well, so
    // switching this one node flips the picture. State is the button's child, not the mark's: it
    // stays when the mark is hidden, and its text has to be changed separately.
    RectTransform* on = Node("On", button, {0, 0}, {120, 56});
    AddImage(on, "sprites/switch_track_on.svg");
    AddImage(Node("Knob", on, {32, 0}, {48, 48}), "sprites/switch_knob.svg");
    AddText<RichTextLabel>(Node("State", button, {-100, 0}, {60, 40}), SettingBorderUI::ON, 28, ICON_CREAM);
}

void BuildSettings(GameObject& root) {
    constexpr Vec2 size{620, 860};
    RectTransform* card = BuildDialogCard(root, "sprites/settings_card.svg", size, "设置");
    AddSwitch(AddRow("Music", card, 250, "sprites/icon_music.svg", "背景音乐"));
    AddSwitch(AddRow("Voice", card, 146, "sprites/icon_sound.svg", "游戏音效"));
    // The whole line is the button of the two that open something.
    RectTransform* habit = AddRow("Habit", card, 42, "sprites/icon_habit.svg", "操作习惯");
    // The plate's image sits on the row itself and the icon's on a child, so this finds the plate
    // and makes all of the 540 x 92 line take touches.
    habit->GetGameObject()->GetComponent<Image>()->raycastTarget = true;
    habit->GetGameObject()->AddComponent<Button>();
    AddText(Node("Go", habit, {200, 0}, {120, 40}), "选择 ›", 28, ICON_CREAM);
    RectTransform* restart = AddRow("Restart", card, -62, "sprites/icon_restart.svg", "重新开始");
    restart->GetGameObject()->GetComponent<Image>()->raycastTarget = true;
    restart->GetGameObject()->AddComponent<Button>();
    AddText(Node("Go", restart, {200, 0}, {120, 40}), "开始 ›", 28, ICON_CREAM);

    RectTransform* about = Node("About", card, {0, -150}, {540, 70});
    AddLeftText(Node("IdCaption", about, {-140, 16}, {240, 32}), "玩家ID", 24, CAPTION);
    AddLeftText(Node("Id", about, {110, 16}, {300, 32}), "", 24, Color::White());
    AddLeftText(Node("VersionCaption", about, {-140, -20}, {240, 32}), "版本", 24, CAPTION);
    AddLeftText(Node("Version", about, {110, -20}, {300, 32}), "", 24, Color::White());

    RectTransform* legal = Node("Legal", card, {0, -232}, {540, 60});
    auto link = [legal](const char* name, float x, const char* text) {
        RectTransform* button = AddLabelledButton(name, legal, {x, 0}, {220, 56}, nullptr, text, 26, GOLD);
        // Only the text of a link is to be seen: without a sprite the image is a plain area, and
        // zero opacity hides it while it still takes the touch.
        button->GetGameObject()->GetComponent<Image>()->color = Color{0, 0, 0, 0};
    };
    AddImage(Node("Doc", legal, {-250, 0}, {40, 40}), "sprites/icon_doc.svg");
    link("UserInfo", -110, "《用户协议》");
    link("PrivateInfo", 130, "《隐私政策》");

    // Test actions, for builds off a phone only.
    RectTransform* test = Node("Test", card, {0, -340}, {540, 80});
    AddLabelledButton("AddItem", test, {-135, 0}, {250, 72}, "sprites/dialog_button_gray.svg", "道具+2", 28,
                      CAPTION);
    AddLabelledButton("ClearData", test, {135, 0}, {250, 72}, "sprites/dialog_button_gray.svg", "清除数据", 28,
                      CAPTION);
    root.AddComponent<SettingBorderUI>();
}

// One habit: the tile as a button with the drawing and the name, and the selected tile with its
// caption, shown in its place once chosen.
void AddHabitOption(const char* name, RectTransform* card, float x, const char* drawing, const char* text) {
    RectTransform* option = Node(name, card, {x, -10}, {260, 360});
    RectTransform* button = AddLabelledButton("Button", option, {0, 0}, {260, 360}, "sprites/habit_option.svg",
                                              "", 10);
    AddImage(Node("Drawing", button, {0, 36}, {200, 220}), drawing);
    AddText(Node("Name", button, {0, -130}, {240, 44}), text, 32);
    RectTransform* selected = Node("Selected", option, {0, 0}, {260, 360});
    AddImage(selected, "sprites/habit_option_selected.svg");
    AddImage(Node("Drawing", selected, {0, 36}, {200, 220}), drawing);
    // The gold caption belongs to the option, not to the selected tile, and lies exactly over the
    // button's name. Hiding the tile alone would leave it showing, so the two have to be switched
    // together.
    AddText(Node("Caption", option, {0, -130}, {240, 44}), text, 32, GOLD);
}

void BuildHabit(GameObject& root) {
    constexpr Vec2 size{640, 760};
    RectTransform* card = BuildDialogCard(root, "sprites/habit_card.svg", size, "操作习惯");
    AddText(Node("Subtitle", card, {0, 232}, {560, 40}), "选一种你顺手的拖动方式", 28, CAPTION);
    // Tiles 260 wide at x -150 and 150 cover -280 to -20 and 20 to 280, which leaves 40 units
    // between them and 40 to each side of the 640-unit card.
    AddHabitOption("Offset", card, -150, "sprites/habit_offset.svg", "偏移拖动");
    AddHabitOption("Regular", card, 150, "sprites/habit_regular.svg", "跟手拖动");
    AddText(Node("OffsetHint", card, {0, -238}, {580, 34}), "偏移拖动：方块浮在手指上方，不挡视线", 24, CAPTION);
    AddText(Node("RegularHint", card, {0, -278}, {580, 34}), "跟手拖动：方块就在手指下面", 24, CAPTION);
    AddText(Node("Later", card, {0, -334}, {580, 30}), "随时可在设置里更改", 22, CAPTION);
    root.AddComponent<HabitChoose>();
}

}  // namespace

void RegisterSettingsTemplates() {
    VexFramework::TemplateLibrary::Register("SettingBorderUI", BuildSettings, true);
    VexFramework::TemplateLibrary::Register("HabitChoose", BuildHabit, true);
}

}  // namespace game_app
