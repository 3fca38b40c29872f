#include "app/withdrawal_harness.h"

#include "engine/app/harness.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "player/red_pack_manager.h"
#include "rewards/recoder_item.h"
#include "rewards/red_packet_border_ui.h"
#include "rewards/red_packet_item.h"
#include "rewards/red_packet_record.h"

namespace game_app {
namespace {
using engine::Json;

constexpr const char* DIALOGS = "DialogManager/Canvas/";

template <class T>
T* Pooled(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(std::string(DIALOGS) + name);
    return object ? object->GetComponent<T>() : nullptr;
}

Json Text(const engine::Ref<engine::Label>& label) {
    const engine::Label* l = label.Get();
    return l ? Json(l->Text()) : Json();
}

// How far the list holding `content` is scrolled: 0 at the top, 1 at the bottom.
Json Scrolled(const engine::Ref<engine::RectTransform>& content) {
    const engine::RectTransform* c = content.Get();
    const engine::Transform* view = c ? c->Parent() : nullptr;
    const auto* scroll = view ? view->GetGameObject()->GetComponent<engine::ScrollView>() : nullptr;
    return scroll ? Json(scroll->NormalizedPosition()) : Json();
}

Json ScreenState(const RedPacketBorderUI& screen) {
    Json rows = Json::array();
    for (const engine::Ref<RedPacketItem>& ref : screen.packetItems) {
        const RedPacketItem* row = ref.Get();
        if (!row) continue;
        rows.push_back({{"tier", row->id},
                        {"id", row->withdrawConfig.id},
                        {"cash", Text(row->txtCount)},
                        {"percent", Text(row->txtPercent)},
                        {"videos", {Text(row->txtFirstCaption), Text(row->txtSecondCaption)}},
                        {"limits", Text(row->txtLimits)},
                        {"button", row->ButtonShown()}});
    }
    return {{"shown", screen.GetGameObject()->ActiveInHierarchy()},
            {"balance", Text(screen.txtMoney)},
            {"score", Text(screen.txtScore)},
            {"scroll", Scrolled(screen.content)},
            {"rows", rows}};
}

Json RecordState(const RedPacketRecord& dialog) {
    Json rows = Json::array();
    if (const engine::RectTransform* content = dialog.content.Get())
        for (const engine::Transform* child : content->Children()) {
            const auto* row = child->GetGameObject()->GetComponent<RecoderItem>();
            if (!row || child->GetGameObject()->IsDestroyPending()) continue;
            rows.push_back({{"cash", Text(row->txtCash)},
                            {"status", Text(row->txtStatus)},
                            {"time", Text(row->txtTime)}});
        }
    return {{"shown", dialog.GetGameObject()->ActiveInHierarchy()},
            {"waiting", dialog.IsWaiting()},
            {"scroll", Scrolled(dialog.content)},
            {"rows", rows}};
}

}  // namespace

void RegisterWithdrawalHarness() {
    engine::Harness::AddStateProvider([](Json& state) {
        Json withdrawal = Json::object();
        // The tiers the server has sent: the screen's rows are made from them when it first opens.
        const RedPackManager* redPacks = RedPackManager::inst.Get();
        withdrawal["tiers"] = redPacks ? redPacks->configs.size() : 0;
        if (const RedPacketBorderUI* screen = Pooled<RedPacketBorderUI>("RedPacketBorderUI"))
            withdrawal["screen"] = ScreenState(*screen);
        if (const RedPacketRecord* records = Pooled<RedPacketRecord>("RedPacketRecord"))
            withdrawal["records"] = RecordState(*records);
        state["withdrawal"] = withdrawal;
    });
}

}  // namespace game_app
