/*
 * Reports the puzzle's state to the harness and plays moves for it. AddState gathers what the
 * managers and the game field hold, leaving out the sections whose source is absent. Drop finds a
 * tray piece by slot and drags it with queued pointer events, stepping frames between them, so
 * that the move passes through the game's own input handling. Whether it worked is read from the
 * offer afterwards. Both sides number slots through SlotOf, so a "slot" from the state can be sent
 * back in a drop.
 */
#include "app/game_harness.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/app/harness.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "framework/record_archive.h"
#include "game/course.h"
#include "game/course_manager.h"
#include "game/game_data_manager.h"
#include "game/game_manager.h"
#include "game/game_ui_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "player/user_game_data_manager.h"

namespace game_app {
namespace {
using engine::Json;
using engine::Vec2;
using engine::Vec3;

constexpr int DRAG_FRAMES = 8;    // frames of travel from the tray to the target
constexpr int SETTLE_FRAMES = 6;  // frames at the target while the offset-drag lift settles

// Goes through the record's own Visit, so a field added there appears in the state with no change
// here.
template <class Record>
Json RecordJson(Record& record) {
    VexFramework::RecordArchive writer;
    record.Visit(writer);
    return writer.Result();
}

// Gives -1 for a group that sits in none of the touch fields. Drop accepts slots from 0 up, so it
// can't pick such a group.
int SlotOf(const GameField& field, const BlockGroup& group) {
    for (size_t i = 0; i < field.touchFields.size(); ++i)
        if (field.touchFields[i].Get() == group.Slot()) return static_cast<int>(i);
    return -1;
}

// Emptied refs are skipped, so an entry's place in this array is not its slot; use "slot" for
// that.
Json OfferJson(const GameField& field) {
    Json offer = Json::array();
    for (const auto& ref : field._cubeGroups) {
        const BlockGroup* group = ref.Get();
        if (!group) continue;
        Json cells = Json::array();
        for (const auto& block : group->cubes)
            if (const Block* b = block.Get()) cells.push_back({b->Delta.row, b->Delta.col});
        Json targets = Json::array();
        for (const auto& square : group->TargetSquares)
            if (const Square* s = square.Get()) targets.push_back(s->id);
        offer.push_back({{"slot", SlotOf(field, *group)},
                         {"id", group->Data.id},
                         {"rows", group->Data.row},
                         {"cols", group->Data.column},
                         {"cells", cells},
                         {"color", std::string(BlockColorName(group->FirstColor()))},
                         {"status", std::string(GroupStatusName(group->Status))},
                         {"targets", targets}});
    }
    return offer;
}

// World x and y, or null when there is no object.
Json Where(const engine::GameObject* object) {
    if (!object) return Json();
    const Vec3 p = object->GetTransform()->Position();
    return Json::array({p.x, p.y});
}

// The tutorial: its step, whether it runs, the prompt's parts (world positions), the squares
// that take a piece, and the refresh button that it hides.
Json TutorialState(const GameField& field) {
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    const CourseManager* manager = CourseManager::Instance();
    Json tutorial = Json::object();
    tutorial["step"] = profile ? profile->data.tutorialStep : 0;
    // Without a manager the course counts as not passed, so "running" then depends on the stage id
    // alone.
    const bool passed = manager && manager->IsCoursePass(CourseType::FirstPut);
    tutorial["passed"] = passed;
    tutorial["running"] = !passed && GameManager::curStageId > 0;
    int open = 0;
    for (const auto& ref : field._squares)
        if (const Square* square = ref.Get(); square && square->isCanPut) ++open;
    tutorial["openSquares"] = open;
    const GameUIManager* hud = GameUIManager::inst.Get();
    const engine::Transform* refresh = hud ? hud->refreshButton.Get() : nullptr;
    tutorial["refreshButton"] = refresh && refresh->GetGameObject()->ActiveInHierarchy();
    const Course* course = manager ? manager->course.Get() : nullptr;
    // The keys below exist only while there is a course object; the ones above are reported either
    // way.
    if (!course) return tutorial;
    const bool finger = course->FingerShown();
    // The position is null while the finger is hidden, so a place it was left at is not taken for
    // a prompt. The light and the ghost follow the same rule.
    tutorial["finger"] = {{"shown", finger}, {"at", finger ? Where(course->finger.Get()) : Json()}};
    tutorial["light"] = {{"shown", course->LightShown()},
                         {"at", course->LightShown() ? Where(course->particle.Get()) : Json()}};
    tutorial["ghost"] = {{"shown", course->GhostShown()},
                         {"at", course->GhostShown() ? Where(course->sthOnFinger.Get()) : Json()}};
    if (finger)
        tutorial["drag"] = {{"from", {course->DragStart().x, course->DragStart().y}},
                            {"to", {course->DragEnd().x, course->DragEnd().y}},
                            {"seconds", course->DragSeconds()}};
    return tutorial;
}

void AddState(Json& state) {
    state["process"] = std::string(GameProcessName(GameDataManager::gameProcess));
    if (GameSaveDataManager* save = GameSaveDataManager::Instance()) {
        state["score"] = save->data.curScore;
        state["save"] = RecordJson(save->data);
    }
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) {
        state["best"] = profile->data.bestScore;
        state["profile"] = RecordJson(profile->data);
        state["hud"] = {{"balance", profile->data.totalCash},
                        {"refreshItems", profile->RefreshItemCount()},
                        {"refreshVideos", profile->PeekRefreshVideoLimit()},
                        {"onlineToday", profile->PeekOnlineRedPackCount()},
                        {"onlineCoolDown", profile->OnlineLeftTime()}};
    }
    // What follows describes the board, so a scene without a field ends here with just the process
    // and the manager sections.
    const GameField* field = GameField::inst.Get();
    if (!field) return;
    Json board = Json::array();
    Json marked = Json::array();
    for (const auto& ref : field->_squares) {
        const Square* square = ref.Get();
        const Block* block = square ? square->GetBlock() : nullptr;
        // Empty squares are written as null and not skipped, so an index here is the index in
        // _squares. "marked" holds square ids instead.
        board.push_back(block ? Json(std::string(BlockColorName(block->blockColorType))) : Json());
        if (square && square->IsPreCrushSquare()) marked.push_back(square->id);
    }
    state["board"] = board;
    state["marked"] = marked;
    state["offer"] = OfferJson(*field);
    state["putPos"] = {field->putPos.x, field->putPos.y, field->putPos.z};
    state["tutorial"] = TutorialState(*field);
}

Vec2 ToScreen(const engine::Camera& camera, Vec3 world) {
    const Vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Where the piece's origin must be for the top-left cell of its box to sit on square (row, col)
// with the lift it has now.
Vec3 PieceTarget(const GameField& field, const BlockGroup& group, int row, int col) {
    const engine::Transform* board = field.boardField.Get();
    const Vec3 local = BoardModel::SquarePosition(row, col);
    const Vec3 square = board ? board->TransformPoint(local) : local;
    // Finds where the top-left cell lies from the piece's origin and takes that away from the
    // square. The lift counts in y alone: with the square at y 2, the cell at 0.5 and a lift of 1,
    // the origin goes to 0.5, and 0.5 + 0.5 + 1 is 2 again.
    const Vec3 topLeft = BlockGroup::LargePosition(0, 0, group.Data.row, group.Data.column);
    return {square.x - topLeft.x, square.y - (topLeft.y + group.NextDragLift()), 0};
}

Json Drop(engine::Harness& harness, const Json& request) {
    // Checked as 64-bit values: a slot of 4294967296 read as int would wrap into slot 0.
    const auto slot = engine::Harness::WholeMember(request, "slot", 0, INT32_MAX);
    const auto row = engine::Harness::WholeMember(request, "row", 0, BoardModel::ROWS - 1);
    const auto col = engine::Harness::WholeMember(request, "col", 0, BoardModel::COLUMNS - 1);
    if (!slot || !row || !col)
        return engine::Harness::MakeError(
            "drop needs whole numbers \"slot\" (0 or more), \"row\" and \"col\" (0 to 8)");
    GameField* field = GameField::inst.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!field || !camera) return engine::Harness::MakeError("no board in this scene");
    const int r = static_cast<int>(*row);
    const int c = static_cast<int>(*col);
    // Held as a Ref because the frames stepped below may destroy the piece; the drag loop and the
    // release test it again.
    engine::Ref<BlockGroup> piece;
    for (const auto& ref : field->_cubeGroups)
        if (BlockGroup* group = ref.Get(); group && SlotOf(*field, *group) == *slot) piece = group;
    if (!piece) return engine::Harness::MakeError("no piece in tray slot " + std::to_string(*slot));

    const Vec3 start = piece->GetTransform()->Position();
    const auto phase = [](engine::PointerPhase p) { return static_cast<int>(p); };
    // One frame per pointer event, as a finger gives them.
    harness.QueuePointer(phase(engine::PointerPhase::Press), ToScreen(*camera, start));
    harness.StepFrames(1);
    // The target is worked out anew in each pass because the lift can change while the piece is
    // held. The loop ends early if the piece disappears.
    for (int frame = 1; frame <= DRAG_FRAMES + SETTLE_FRAMES && piece; ++frame) {
        const Vec3 target = PieceTarget(*field, *piece, r, c);
        // Frame 4 is halfway and frame 8 arrives; from there t stays at 1, so frames 9 to 14 hold
        // the piece on the target.
        const float t = std::min(1.0f, static_cast<float>(frame) / DRAG_FRAMES);
        const Vec3 at{start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t, 0};
        harness.QueuePointer(phase(engine::PointerPhase::Move), ToScreen(*camera, at));
        harness.StepFrames(1);
    }
    // The release is sent even when the piece is gone, so the pointer is not left pressed for the
    // next command.
    const Vec3 end = piece ? PieceTarget(*field, *piece, r, c) : start;
    harness.QueuePointer(phase(engine::PointerPhase::Release), ToScreen(*camera, end));
    harness.StepFrames(1);
    // A piece counts as placed once the offer no longer holds it. The extra test of piece matters
    // when it was destroyed: an emptied ref in the list would otherwise equal the null pointer and
    // look like the piece still waiting.
    bool placed = true;
    for (const auto& ref : field->_cubeGroups)
        if (ref.Get() == piece.Get() && piece) placed = false;
    return Json{{"placed", placed}, {"frame", engine::Time::FrameCount()}};
}

}  // namespace

// The handlers fetch the field, camera and managers when they are called, so registration can come
// before any scene is loaded.
void RegisterGameHarness() {
    engine::Harness::RegisterCommand("drop", Drop);
    engine::Harness::AddStateProvider(AddState);
}

}  // namespace game_app
