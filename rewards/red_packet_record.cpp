/*
 * Fills the withdrawal record dialog from an answer that arrives some time after it opens. Each
 * showing clears RecordInits in RedPackManager, sends the request and starts DelayRecord, which
 * sleeps until that flag is set and then rebuilds the list from recordDatas through AddItem. The
 * flag and the data are shared with whoever receives the answer, so the flag must be set only once
 * the data is complete.
 */
#include "rewards/red_packet_record.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/list_rows.h"
#include "framework/template_parts.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "rewards/recoder_item.h"
#include "services/dialog_buttons.h"
#include "services/platform_manager.h"
#include "services/rq_server_helper.h"
#include "services/sound_manager.h"

namespace {

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace

void RedPacketRecord::AwakeProc() {
    recoderItem = VexFramework::FindPart<RecoderItem>(*this, ITEM);
    content = VexFramework::FindPart<engine::RectTransform>(*this, CONTENT);
    nickName = VexFramework::FindPart<engine::Label>(*this, NICK_NAME);
    pid = VexFramework::FindPart<engine::Label>(*this, PID);
    playerId = VexFramework::FindPart<engine::Label>(*this, PLAYER_ID);
    _empty = VexFramework::FindPart<engine::Label>(*this, EMPTY);
    BindCloseButton(*this, CLOSE);
}

// A missing nickname or PID leaves just its caption, and without a profile the player ID reads 0.
void RedPacketRecord::StartProc() {
    SetText(nickName, "昵称：" + VexFramework::PlatformManager::GetNickName().value_or(""));
    SetText(pid, "PID：" + VexFramework::PlatformManager::GetPid().value_or(""));
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    SetText(playerId, "玩家ID：" + std::to_string(profile ? profile->data.playerId : 0));
}

void RedPacketRecord::OnEnableProc() {
    // Cleared before the request goes out: a flag left from an earlier showing would end the wait
    // at once with old data, and clearing it afterwards could wipe out a quick answer.
    if (RedPackManager* redPacks = RedPackManager::Instance()) redPacks->RecordInits = false;
    RqServerHelper::GetWithdrawRecord();
    // Stops a wait left from an earlier showing, so that two routines don't both build rows.
    StopRoutine(_recordCor);
    _recordCor = StartRoutine(DelayRecord());
}

void RedPacketRecord::OnDisableProc() {
    // Deactivating stops it too; the handle then reads as not running.
    StopRoutine(_recordCor);
}

engine::Routine RedPacketRecord::DelayRecord() {
    // There is no time limit; the wait ends when the flag is set or the routine is stopped.
    co_await engine::WaitUntil([] {
        const RedPackManager* redPacks = RedPackManager::Instance();
        return redPacks && redPacks->RecordInits;
    });
    if (engine::RectTransform* parent = content.Get()) {
        for (engine::Transform* child : parent->Children()) engine::Destroy(child->GetGameObject());
        // With no records AddItem is not called, so the length of the former list has to be reset
        // here.
        VexFramework::SetListLength(*parent, 0, ROW_STEP);
    }
    const RedPackManager* redPacks = RedPackManager::Instance();
    const size_t count = redPacks ? redPacks->recordDatas.size() : 0;
    for (size_t i = 0; i < count; ++i) AddItem(static_cast<int32_t>(i));
    if (engine::Label* empty = _empty.Get()) empty->GetGameObject()->SetActive(count == 0);
}

// Copies the template row under the list's content and places it by its index; if either part is
// absent, no row is made.
void RedPacketRecord::AddItem(int32_t index) {
    const RecoderItem* original = recoderItem.Get();
    engine::RectTransform* parent = content.Get();
    if (!original || !parent) return;
    RecoderItem* row = engine::Instantiate(original, parent);
    engine::GameObject* object = row->GetGameObject();
    object->SetName("Record" + std::to_string(index));
    // Switched on explicitly, so the row shows even if the template itself is kept inactive.
    object->SetActive(true);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(row->GetTransform()))
        VexFramework::PlaceListRow(*parent, *rect, static_cast<size_t>(index), ROW_STEP);
    row->GetTransform()->SetLocalScale(engine::Vec3::One());
    row->Inits(index);
}

// Rows that DelayRecord has destroyed can still be among the children for a while, so those marked
// for destruction are not counted.
int32_t RedPacketRecord::RowCount() const {
    const engine::RectTransform* parent = content.Get();
    if (!parent) return 0;
    int32_t rows = 0;
    for (const engine::Transform* child : parent->Children())
        if (!child->GetGameObject()->IsDestroyPending()) ++rows;
    return rows;
}
