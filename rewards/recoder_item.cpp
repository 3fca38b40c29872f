/*
 * Fills one row of the withdrawal records from the entry of the same index in RedPackManager's
 * recordDatas. Awake finds the three labels and Inits then writes into them, so Inits has an
 * effect only once Awake has run. The status code is turned into text and colour by two separate
 * switches, which must be extended together when a code is added.
 */
#include "rewards/recoder_item.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "framework/template_parts.h"
#include "player/red_pack_manager.h"

namespace {

const engine::Color PENDING = engine::Color::Hex(0xFFB93B);
const engine::Color PAID = engine::Color::Hex(0x5BD67A);
const engine::Color REFUSED = engine::Color::Hex(0xFF5A4E);

}  // namespace

std::string RecoderItem::StatusText(int32_t status) {
    switch (status) {
        case 0:
            return "审核中";
        case 1:
            return "人工审核通过";
        case 2:
            return "人工审核失败";
        case 3:
            return "支付中";
        case 4:
            return "支付完成";
        case 5:
            return "支付失败";
        case 6:
            return "未实名";
        default:
            return {};
    }
}

// A passed review (1) shares the pending colour with 0 and 3, because only 4 means the payment is
// complete. An unknown code gives white, beside the empty text from StatusText.
engine::Color RecoderItem::StatusColor(int32_t status) {
    switch (status) {
        case 0:
        case 1:
        case 3:
            return PENDING;
        case 4:
            return PAID;
        case 2:
        case 5:
        case 6:
            return REFUSED;
        default:
            return engine::Color::White();
    }
}

// to_chars without a precision works on the float itself: 0.3f gives "0.3元" and 2 gives "2元". NaN,
// infinity or a failed conversion gives "0元".
std::string RecoderItem::CashText(float cash) {
    if (!std::isfinite(cash)) return "0元";
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, cash);
    if (error != std::errc()) return "0元";
    return std::string(text, end) + "元";
}

void RecoderItem::Awake() {
    txtCash = VexFramework::FindPart<engine::Label>(*this, CASH);
    txtStatus = VexFramework::FindPart<engine::Label>(*this, STATUS);
    txtTime = VexFramework::FindPart<engine::Label>(*this, TIME);
}

void RecoderItem::Inits(int32_t index) {
    id = index;
    const RedPackManager* redPacks = RedPackManager::Instance();
    // An index outside the list leaves the labels as they were, though id has already changed.
    if (!redPacks || index < 0 || static_cast<size_t>(index) >= redPacks->recordDatas.size()) return;
    const WithdrawRecordData& record = redPacks->recordDatas[static_cast<size_t>(index)];
    if (engine::Label* cash = txtCash.Get()) cash->SetText(CashText(record.cash));
    if (engine::Label* status = txtStatus.Get()) {
        status->SetText(StatusText(record.status));
        status->color = StatusColor(record.status);
    }
    if (engine::Label* time = txtTime.Get()) time->SetText(record.time);
}
