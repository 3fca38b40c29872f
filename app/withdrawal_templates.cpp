#include "app/withdrawal_templates.h"

#include "app/ui_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/slider.h"
#include "framework/template_library.h"
#include "rewards/recoder_item.h"
#include "rewards/red_packet_border_ui.h"
#include "rewards/red_packet_item.h"
#include "rewards/red_packet_record.h"
#include "rewards/red_packet_rule.h"

namespace game_app {
namespace {
using namespace engine;
using namespace game_app::ui;

const Color SCREEN = Color::Hex(0x1E2150);
constexpr float TOP_HEIGHT = 430;
constexpr float BOTTOM_MARGIN = 70;

// Makes `list` a vertical scrolling list: the viewport catches drags between the rows too; its
// content hangs from the top and grows with the rows.
RectTransform* AddScrollingList(RectTransform* list) {
    AddImage(list, nullptr, true)->color = Color{0, 0, 0, 0};
    auto* view = list->GetGameObject()->AddComponent<ScrollView>();
    view->axis = ScrollView::Axis::Vertical;
    RectTransform* content = RectTransform::Create("Content", list);
    content->Place({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    view->contentPath = "Content";
    return content;
}

// One tier row: amount at the left, the limits and the two-segment bar in the middle, the button
// (or the stamp) at the right.
void BuildTierRow(RectTransform* row) {
    AddImage(row, "sprites/withdraw_row.svg");
    AddText(Node(RedPacketItem::COUNT, row, {-242, 12}, {160, 60}), "0.00", 44, GOLD);
    AddText(Node("Unit", row, {-242, -34}, {160, 30}), "提现金额(元)", 20, CAPTION);
    AddText(Node(RedPacketItem::LIMITS, row, {10, 40}, {320, 32}), "", 22, CREAM);

    RectTransform* bar = Node(RedPacketItem::BAR, row, {10, 2}, {300, 26});
    AddImage(bar, "sprites/dialog_bar_track.svg");
    RectTransform* fill = RectTransform::Create("Fill", bar);
    fill->Place({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    AddImage(fill, "sprites/dialog_bar_fill.svg");
    bar->GetGameObject()->AddComponent<Slider>();
    RectTransform* full = Node("Full", bar, {0, 0}, {300, 26});
    AddImage(full, "sprites/dialog_bar_fill.svg");
    full->GetGameObject()->SetActive(false);
    // The end of the first segment: the first 30 % of the videos fill half the bar.
    AddImage(Node("Split", bar, {0, 0}, {6, 32}), "sprites/withdraw_split.svg");
    AddText(Node(RedPacketItem::PERCENT, row, {10, 2}, {120, 28}), "0%", 20);
    AddText(Node(RedPacketItem::FIRST_CAPTION, row, {-65, -34}, {150, 28}), "", 19, CAPTION);
    AddText(Node(RedPacketItem::SECOND_CAPTION, row, {85, -34}, {150, 28}), "", 19, CAPTION);

    AddLabelledButton(RedPacketItem::GET, row, {252, 0}, {150, 70}, "sprites/dialog_button_red.svg", "提现", 30);
    RectTransform* gray = AddLabelledButton(RedPacketItem::GRAY, row, {252, 0}, {150, 70},
                                    "sprites/dialog_button_gray.svg", "提现", 30, CAPTION);
    gray->GetGameObject()->SetActive(false);
    RectTransform* stamp = Node(RedPacketItem::IS_GET, row, {252, 0}, {116, 116});
    AddImage(stamp, "sprites/withdraw_stamp.svg");
    Label* done = AddText(Node("Label", stamp, {0, 2}, {110, 30}), "已提现", 22, GOLD);
    done->shadow = false;
    stamp->GetGameObject()->SetActive(false);
    row->GetGameObject()->AddComponent<RedPacketItem>();
}

void BuildWithdrawal(GameObject& root) {
    auto* rootRect = dynamic_cast<RectTransform*>(root.GetTransform());
    if (rootRect) rootRect->Fill();
    AddImage(rootRect, nullptr, true)->color = SCREEN;

    RectTransform* top = RectTransform::Create("Top", root.GetTransform());
    top->Place({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, TOP_HEIGHT});
    AddText(Node("Title", top, {0, 178}, {300, 60}), "提现", 44);
    AddLabelledButton("Close", top, {-312, 178}, {64, 64}, "sprites/dialog_close.svg", "", 10);
    RectTransform* card = Node("Card", top, {0, -30}, {680, 330});
    AddImage(card, "sprites/withdraw_header.svg");
    RectTransform* balance = Node("Balance", top, {0, 54}, {600, 150});
    AddText(Node("Caption", balance, {0, 42}, {400, 36}), "我的余额(元)", 26, CREAM);
    AddText(Node("Money", balance, {0, -18}, {500, 96}), "0.00", 84, GOLD);
    RectTransform* score = Node("Score", top, {0, -50}, {600, 40});
    AddText(Node("Caption", score, {-60, 0}, {160, 36}), "累计得分", 26, CREAM);
    Label* value = AddLeftText(Node("Value", score, {100, 0}, {200, 40}), "0", 30, Color::White());
    (void)value;
    AddLabelledButton("Records", top, {-150, -136}, {240, 64}, "sprites/withdraw_tab.svg", "提现记录", 28, CREAM);
    AddLabelledButton("Rules", top, {150, -136}, {240, 64}, "sprites/withdraw_tab.svg", "提现规则", 28, CREAM);
    SkeletonGraphic* anim = AddSkeleton("CashAnim", top, {0, 40}, "skeletons/withdraw_cash.json");
    anim->GetGameObject()->SetActive(false);

    RectTransform* list = RectTransform::Create("List", root.GetTransform());
    list->Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (BOTTOM_MARGIN - TOP_HEIGHT) / 2},
                {-40, -(TOP_HEIGHT + BOTTOM_MARGIN)});
    AddScrollingList(list);
    AddText(Node("Empty", list, {0, 0}, {640, 40}), "暂未获取到提现档位，请联网后重新进入游戏", 26,
            CAPTION);
    RectTransform* footer = RectTransform::Create("Footer", root.GetTransform());
    footer->Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 18}, {0, 40});
    AddText(footer, "满足档位要求即可提现，到账微信零钱", 22, CAPTION);

    RectTransform* item = Node(RedPacketBorderUI::ITEM, root.GetTransform(), {0, 0}, {680, 136});
    BuildTierRow(item);
    item->GetGameObject()->SetActive(false);
    root.AddComponent<RedPacketBorderUI>();
}

RectTransform* BuildCard(GameObject& root, Vec2 size, const char* title) {
    return BuildDialogCard(root, "sprites/dialog_card_pass.svg", size, title);
}

void BuildRecords(GameObject& root) {
    constexpr Vec2 size{640, 1040};
    RectTransform* card = BuildCard(root, size, "提现记录");
    RectTransform* info = Node("Info", card, {0, 360}, {580, 110});
    AddLeftText(Node("NickName", info, {0, 34}, {560, 32}), "", 24, CAPTION);
    AddLeftText(Node("Pid", info, {0, 0}, {560, 32}), "", 24, CAPTION);
    AddLeftText(Node("PlayerId", info, {0, -34}, {560, 32}), "", 24, CAPTION);
    RectTransform* head = Node("Head", card, {0, 276}, {600, 44});
    AddImage(head, nullptr)->color = Color{0, 0, 0, 0.25f};
    AddText(Node("Cash", head, {-200, 0}, {180, 36}), "金额", 26, CREAM);
    AddText(Node("Status", head, {-20, 0}, {180, 36}), "状态", 26, CREAM);
    AddText(Node("Time", head, {180, 0}, {240, 36}), "时间", 26, CREAM);
    AddScrollingList(
        Node("List", card, {0, -80}, {600, RedPacketRecord::ROW_STEP * RedPacketRecord::VISIBLE_ROWS}));
    AddText(Node("Empty", card, {0, 100}, {500, 40}), "暂无提现记录", 28, CAPTION);

    RectTransform* item = Node("ItemTemplate", card, {0, 0}, {600, RedPacketRecord::ROW_STEP - 8});
    AddImage(item, nullptr)->color = Color{1, 1, 1, 0.06f};
    AddText(Node(RecoderItem::CASH, item, {-200, 0}, {180, 40}), "", 30, GOLD);
    AddText(Node(RecoderItem::STATUS, item, {-20, 0}, {180, 40}), "", 26);
    AddText(Node(RecoderItem::TIME, item, {180, 0}, {250, 36}), "", 20, CAPTION);
    item->GetGameObject()->AddComponent<RecoderItem>();
    item->GetGameObject()->SetActive(false);
    root.AddComponent<RedPacketRecord>();
}

void BuildRules(GameObject& root) {
    constexpr Vec2 size{620, 980};
    RectTransform* card = BuildCard(root, size, "提现规则");
    const char* const paragraphs[] = {
        "1. 看视频、每天登录、认真得分，",
        "    完成一个档位的全部要求即可提现。",
        "2. 每个档位只能提现一次，从小到大依次开放。",
        "3. 提现前需登录微信，款项到账微信零钱。",
        "4. 提现需审核，一般1-3个工作日内到账；",
        "    可在“提现记录”查看进度。",
        "5. 余额不足档位金额时不能提现。",
    };
    float y = 340;
    for (const char* line : paragraphs) {
        AddLeftText(Node("Line", card, {0, y}, {540, 34}), line, 24, Color::White());
        y -= 42;
    }
    y -= 12;
    AddLeftText(Node("TiersCaption", card, {0, y}, {540, 36}), "各档位要求：", 26, GOLD);
    y -= 46;
    RectTransform* tiers = Node("Tiers", card, {0, 0}, {540, 400});
    for (int i = 0; i < RedPacketRule::MAX_TIER_LINES; ++i) {
        AddLeftText(Node("Tier" + std::to_string(i), tiers, {0, y}, {540, 32}), "", 22, CREAM);
        y -= 38;
    }
    RectTransform* ok = AddLabelledButton("Ok", card, {0, -size.y / 2 + 80}, {300, 88},
                                  "sprites/dialog_button_green.svg", "我知道了", 34);
    (void)ok;
    root.AddComponent<RedPacketRule>();
}

}  // namespace

void RegisterWithdrawalTemplates() {
    VexFramework::TemplateLibrary::Register("RedPacketBorderUI", BuildWithdrawal, true);
    VexFramework::TemplateLibrary::Register("RedPacketRecord", BuildRecords, true);
    VexFramework::TemplateLibrary::Register("RedPacketRule", BuildRules, true);
}

}  // namespace game_app
