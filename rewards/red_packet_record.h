#pragma once
// The withdrawal records: the player's names and ids, and one row per past withdrawal in a scrolling
// list. The records are asked for at every showing and the rows rebuilt when they arrive; with no
// answer the old rows stay.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/dialog_base.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

class RecoderItem;

class RedPacketRecord : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RedPacketRecord)

    static constexpr const char* ITEM = "Card/ItemTemplate";
    static constexpr const char* CONTENT = "Card/List/Content";  // the scrolling list's content
    static constexpr const char* NICK_NAME = "Card/Info/NickName";
    static constexpr const char* PID = "Card/Info/Pid";
    static constexpr const char* PLAYER_ID = "Card/Info/PlayerId";
    static constexpr const char* EMPTY = "Card/Empty";
    static constexpr const char* CLOSE = "Card/Close";

    static constexpr float ROW_STEP = 84;
    // What the card's list shows without scrolling.
    static constexpr int32_t VISIBLE_ROWS = 8;

    engine::Ref<RecoderItem> recoderItem;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Label> nickName;
    engine::Ref<engine::Label> pid;
    engine::Ref<engine::Label> playerId;

    void AwakeProc() override;
    void StartProc() override;
    void OnEnableProc() override;
    void OnDisableProc() override;

    void AddItem(int32_t index);
    engine::Routine DelayRecord();
    // The list routine is waiting for the records.
    bool IsWaiting() const { return _recordCor.IsRunning(); }
    int32_t RowCount() const;

private:
    engine::RoutineHandle _recordCor;
    engine::Ref<engine::Label> _empty;
};
