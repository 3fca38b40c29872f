/*
 * Runs the play board: it builds the squares, restores or deals the tray pieces, follows a dragged
 * piece, and turns a drop into cleared lines, points and the next deal. Control enters through
 * Init at the start of a game and then through three BlockGroup events: touch resets the preview,
 * drag maintains it, and put commits the piece. A drop flows from OnGroupPut to GoCrush, which
 * marks full lines and scores them, and routines then clear the marked squares over time.
 * Occupancy questions go to the shared _board model, while _squares holds the scene objects and
 * _cubeGroups the offered pieces. UpdateGroupStatus ties these together: it recomputes which
 * pieces fit and, when asked to, reports that none does.
 */
#include "puzzle/game_field.h"
#include "engine/core/saturating.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/renderable.h"
#include "engine/animation/skeleton_animation.h"
#include "common/game_session.h"
#include "engine/core/static_state.h"
#include "common/utils.h"
#include "framework/pool_manager.h"
#include "player/user_game_data_manager.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/block_group_data_service.h"
#include "puzzle/block_type_ctrl_service.h"
#include "puzzle/deal_rules.h"
#include "puzzle/game_save_data_manager.h"
#include "puzzle/i_board_course.h"
#include "puzzle/i_board_flow.h"
#include "puzzle/i_board_hud.h"
#include "puzzle/square.h"
#include "services/interstitial_cadence.h"
#include "services/sound_manager.h"

namespace {

// The board's peers and the board itself are forgotten when a run ends.
const engine::StaticState::AtStart<GameField> reset([] {
    GameField::inst = nullptr;
    IBoardFlow::inst = nullptr;
    IBoardHud::inst = nullptr;
    IBoardCourse::inst = nullptr;
});

// Null when there is no save manager, so each caller tests the result. The deals then use a
// difficulty score of 0 and pieces turn blue.
GameSaveData* SaveData() {
    GameSaveDataManager* manager = GameSaveDataManager::Instance();
    return manager ? &manager->data : nullptr;
}


// False as well when no course object exists. GoCrush uses it to clear lines during this course
// without scoring them.
bool FirstPutCourseRunning() {
    IBoardCourse* course = IBoardCourse::inst.Get();
    return course && course->IsOnCourse(CourseType::FirstPut);
}

// The scripted mode deals its fixed list and shows no clear banner.
bool IsScripted() { return GameSession::stageId < 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The board and a game's start

void GameField::Awake() {
    inst = this;
    // An InterstitialCadence already on the object is reused, so one set up in the scene keeps its
    // settings; a new one is added when there is none.
    cadence = GetComponent<InterstitialCadence>();
    if (!cadence) cadence = GetGameObject()->AddComponent<InterstitialCadence>();
}

void GameField::OnEnable() {
    // The handlers hold a Ref and test it on each event instead of capturing this, so an event
    // that arrives after the board is gone does nothing. The tokens are kept because OnDisable
    // needs them to unsubscribe.
    engine::Ref<GameField> self(this);
    _touchedToken = BlockGroup::GroupTouchedEvent.Subscribe([self](BlockGroup* group) {
        if (GameField* field = self.Get()) field->OnGroupTouched(group);
    });
    _dragToken = BlockGroup::GroupDragEvent.Subscribe([self](BlockGroup* group) {
        if (GameField* field = self.Get()) field->OnGroupDrag(group);
    });
    _putToken = BlockGroup::GroupPutEvent.Subscribe([self](BlockGroup* group) {
        if (GameField* field = self.Get()) field->OnGroupPut(group);
    });
}

void GameField::OnDisable() {
    BlockGroup::GroupTouchedEvent.Unsubscribe(_touchedToken);
    BlockGroup::GroupDragEvent.Unsubscribe(_dragToken);
    BlockGroup::GroupPutEvent.Unsubscribe(_putToken);
}

void GameField::OnDestroy() {
    // The test matters when a newer board has already set inst in its own Awake: the old board's
    // destruction must not wipe that reference.
    if (inst.Get() == this) inst = nullptr;
}

// The order counts: the squares must exist before LoadGameData puts saved blocks on them, and the
// board must be filled before the pieces are tested against it. The last status pass uses false,
// so it refreshes the pieces without asking the flow whether the game is over.
void GameField::Init() {
    InitBefore();
    if (IBoardFlow* flow = IBoardFlow::inst.Get()) flow->Inits();
    InitBoard();
    LoadGameData();
    UpdateGroupStatus(false);
    CheckRefreshHint();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("new_game");
}

void GameField::InitBefore() {
    if (GameSaveData* save = SaveData()) save->step = 0;
    // The scripted list is appended behind whatever is still queued; GetFakeRandomVaildBlocks
    // takes its ids from the front.
    testBlock.insert(testBlock.end(), blocks.begin(), blocks.end());
}

void GameField::InitBoard() {
    // The squares are built once. A later Init keeps them and just takes down the selection marks.
    if (isInit) {
        HideAllSelected();
        return;
    }
    isInit = true;
    Square* original = squareTemplate.Get();
    engine::Transform* parent = boardField.Get();
    if (!original || !parent) {
        engine::Log::Error("board: no square template or board transform; the board stays empty");
        return;
    }
    // Going row by row keeps a square's index in _squares equal to its id, which SquareAt depends
    // on. With nine columns, row 2, column 3 has id 21.
    for (int32_t row = 0; row < rowMax; ++row)
        for (int32_t col = 0; col < colMax; ++col) {
            Square* square = engine::Instantiate(original, parent);
            if (!square) continue;
            square->id = BoardModel::SquareId(row, col);
            square->GetGameObject()->SetName("Square" + std::to_string(square->id));
            square->field = this;
            _board.SetPresent(square->id, true);
            engine::Transform* t = square->GetTransform();
            t->SetLocalPosition(BoardModel::SquarePosition(row, col));
            t->SetLocalRotation(0);
            t->SetLocalScale(engine::Vec3::One());
            square->Delta = Square::SquareDelta(row, col);
            _squares.push_back(square);
        }
    PrewarmPools();
}

void GameField::PrewarmPools() {
    VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
    const BlockGroupDataService* catalogue = BlockGroupDataService::Instance();
    if (!pool || !catalogue) return;
    // The block count of the largest shape in the catalogue, with negative counts taken as 0 so
    // that the conversion to size_t cannot wrap to a huge number.
    size_t largest = 0;
    for (const BlockGroupData& shape : catalogue->groups)
        largest = std::max(largest, static_cast<size_t>(std::max(shape.BlockCount(), 0)));
    // The worst case for the tray: every slot holding the largest shape. Three slots and a largest
    // shape of 5 blocks give 15, which comes on top of one block for each square of the board.
    const size_t tray = touchFields.size() * largest;
    engine::GameObject* original = pool->Template(Block::POOL_NAME);
    pool->Prewarm(original, static_cast<size_t>(BoardModel::SQUARE_COUNT) + tray);
    // Two put-down effects for each block of the largest shape, so 10 for a shape of 5. That
    // leaves a spare set when a second drop follows while the first effects still play.
    if (const Block* block = original ? original->GetComponent<Block>() : nullptr)
        pool->Prewarm(block->putDownEffectTemplate.Get(), 2 * largest);
}

// Restores in three steps: blocks on squares, the game's colours, then the tray pieces. The
// colours come before the pieces because a fresh deal draws from them.
void GameField::LoadGameData() {
    GameSaveData* save = SaveData();
    if (!save) return;
    // Stored records are outside input: entries the board cannot use are skipped with a log line.
    for (const SquareSaveData& entry : save->squareData) {
        Square* square = SquareAt(entry.id);
        if (!square || !IsValidColor(entry.colorType)) {
            engine::Log::Warning("saved game: square entry " + std::to_string(entry.id) + " skipped");
            continue;
        }
        square->SpwanBlock(BlockType::Normal, entry.colorType);
    }
    // Bad colours are removed before the test for an empty list, so a list holding nothing but bad
    // entries is refilled like an empty one.
    std::erase_if(save->vaildColors, [](BlockColorType c) {
        if (IsValidColor(c)) return false;
        engine::Log::Warning("saved game: colour " + std::to_string(static_cast<int>(c)) + " dropped");
        return true;
    });
    if (save->vaildColors.empty()) {
        // Draws three different colours of the five: each one picked is erased from the
        // candidates, so it cannot come up again. With r = 1 green is taken and blue, orange, pink
        // and purple remain. The result goes into the save data, so the later deals of this game
        // keep the same three.
        std::vector<BlockColorType> all{BlockColorType::blue, BlockColorType::green, BlockColorType::orange,
                                        BlockColorType::pink, BlockColorType::purple};
        for (int i = 0; i < 3; ++i) {
            const int r = engine::Random::Range(0, static_cast<int>(all.size()));
            save->vaildColors.push_back(all[static_cast<size_t>(r)]);
            all.erase(all.begin() + r);
        }
    }
    std::vector<BlockSaveData> pieces;
    const BlockGroupDataService* catalogue = BlockGroupDataService::Instance();
    for (const BlockSaveData& entry : save->blockData) {
        if (pieces.size() >= touchFields.size()) {
            engine::Log::Warning("saved game: more pieces than tray slots; the rest are skipped");
            break;
        }
        // Entries are checked before they get a place, so a skipped one leaves no gap: a bad entry
        // followed by two good ones fills places 0 and 1.
        if (!catalogue->GetGroupData(entry.id) || !IsValidColor(entry.colorType)) {
            engine::Log::Warning("saved game: piece " + std::to_string(entry.id) + " skipped");
            continue;
        }
        pieces.push_back(entry);
    }
    // No usable piece in the record, as in a new game, means a fresh deal onto the restored board.
    if (pieces.empty()) {
        SpawnGroups();
        return;
    }
    // The old pieces must go before the list is cleared, because they are reached through its
    // references; clearing first would leave them in the tray slots.
    DestroyOfferedPieces();
    _cubeGroups.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // SpawnGroupForce refuses an index beyond the list, so the empty place is appended first.
        _cubeGroups.emplace_back();
        SpawnGroupForce(static_cast<int>(i), pieces[i].id, pieces[i].colorType);
    }
}

// Replaces whatever stands at one offer place with a given shape and colour. The index must be
// valid both in the offer list and among the tray slots; otherwise nothing changes.
void GameField::SpawnGroupForce(int index, int groupId, BlockColorType blockColorType) {
    if (index < 0 || static_cast<size_t>(index) >= _cubeGroups.size() ||
        static_cast<size_t>(index) >= touchFields.size()) {
        engine::Log::Warning("board: no offer place " + std::to_string(index));
        return;
    }
    auto& place = _cubeGroups[static_cast<size_t>(index)];
    // The old piece is removed before the lookup, so an id missing from the catalogue leaves the
    // place empty rather than keeping the previous piece.
    RemovePiece(place);
    const BlockGroupData* data = BlockGroupDataService::Instance()->GetGroupData(groupId);
    if (!data) {
        engine::Log::Warning("board: no piece " + std::to_string(groupId) + " in the catalogue");
        return;
    }
    place = CreatePiece(static_cast<size_t>(index), *data, blockColorType);
}

// Works through the blocks on the squares; the pieces offered in the tray are not touched here.
void GameField::ResetGameField() {
    for (const auto& ref : _squares)
        if (Square* square = ref.Get())
            if (Block* block = square->GetBlock()) block->Crush();
}

// Reads the grid from the current positions of square 0, its right neighbour and the square below
// it, so the result follows a board that was moved or scaled. It fails when one of them is missing
// or a spacing is 0, which keeps FreeSquareAt from dividing by zero.
bool GameField::GridNow(Grid& grid) const {
    const Square* first = SquareAt(0);
    const Square* right = SquareAt(1);
    const Square* below = SquareAt(colMax);
    if (!first || !right || !below) return false;
    grid.origin = first->GetTransform()->Position();
    grid.stepX = right->GetTransform()->Position().x - grid.origin.x;
    // The sign is kept: with rows running downwards in a y-up world the step is negative, and
    // dividing by it still gives positive row numbers. Code that needs a size takes the absolute
    // value.
    grid.stepY = below->GetTransform()->Position().y - grid.origin.y;
    return grid.stepX != 0 && grid.stepY != 0;
}

// For a single lookup. A caller with several points, such as OnGroupDrag, reads the grid once and
// uses the other overload.
Square* GameField::FreeSquareAt(engine::Vec2 at) const {
    Grid grid;
    return GridNow(grid) ? FreeSquareAt(at, grid) : nullptr;
}

Square* GameField::FreeSquareAt(engine::Vec2 at, const Grid& grid) const {
    // The squares lie on a grid from square 0 (top left): find the cell the point falls in.
    const engine::Vec3 origin = grid.origin;
    const float stepX = grid.stepX;
    const float stepY = grid.stepY;
    // Rounding finds the nearest square rather than the one passed last: a point 2.4 steps right
    // of square 0 gives column 2, one at 2.6 steps gives column 3. The result may lie off the
    // board, so it is range-checked before use.
    const int32_t col = static_cast<int32_t>(std::lround((at.x - origin.x) / stepX));
    const int32_t row = static_cast<int32_t>(std::lround((at.y - origin.y) / stepY));
    // The squares share one template, and touch areas no wider than the spacing meet only at their
    // edges: a point well inside the nearest square's area is in no other (this runs for every block
    // of a dragged piece each frame). A point near an edge is left to the full test below.
    const bool onBoard = row >= 0 && row < rowMax && col >= 0 && col < colMax;
    if (Square* nearest = onBoard ? SquareAt(row, col) : nullptr) {
        // The margin scales with the spacing, so it works at any board size: a spacing of 80 gives
        // 0.08. It absorbs rounding in the world positions, both when comparing the area with the
        // spacing and when deciding that a point is clear of the edges.
        constexpr float SLACK = 1e-3f;  // of the spacing
        const float slackX = SLACK * std::fabs(stepX);
        const float slackY = SLACK * std::fabs(stepY);
        engine::Rect b;
        if (nearest->TouchBounds(b) && b.Width() <= std::fabs(stepX) + slackX &&
            b.Height() <= std::fabs(stepY) + slackY && at.x > b.xMin + slackX && at.x < b.xMax - slackX &&
            at.y > b.yMin + slackY && at.y < b.yMax - slackY)
            return !nearest->GetBlock() && nearest->isCanPut ? nearest : nullptr;
    }
    // A touch area reaches at most into its neighbours' cells: those nine, in id order.
    for (int32_t r = row - 1; r <= row + 1; ++r)
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            // The point may lie just outside the board, where part of the block of nine has no
            // squares: row -1 still lets row 0 be tried.
            if (r < 0 || r >= rowMax || c < 0 || c >= colMax) continue;
            Square* square = SquareAt(r, c);
            // Occupied and closed squares are passed over before the area test, so a point on the
            // edge between a taken and a free square goes to the free one. Between two free ones
            // the lower id wins.
            if (square && !square->GetBlock() && square->isCanPut && square->ContainPos(at)) return square;
        }
    return nullptr;
}

// Returns null for an id out of range and for a square that no longer exists. Ids from saved games
// and from the tutorial come through here, so callers test the result.
Square* GameField::SquareAt(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= _squares.size()) return nullptr;
    return _squares[static_cast<size_t>(id)].Get();
}

// ---------------------------------------------------------------------------------------------
// Placement

void GameField::OnGroupTouched(BlockGroup* group) {
    // A touch starts a new drag: the flag lets the preview be taken down once when the piece
    // leaves the board, and the emptied checkPutList makes the first valid target count as new.
    _previewDown = false;
    // Hiding comes before the hinted piece shows its own target squares, or it would wipe them
    // again.
    HideAllSelected();
    if (group->isHint) group->ShowThisBlockSelected(true);
    checkPutList.clear();
}

// Runs for each drag event and does the work in stages: find the square under each block, drop
// everything if the piece cannot be put, update the markers, and rebuild the line preview only
// when the target has changed.
void GameField::OnGroupDrag(BlockGroup* group) {
    Grid grid;
    const bool board = GridNow(grid);
    for (const auto& ref : group->cubes) {
        Block* block = ref.Get();
        if (!block) continue;
        block->ParentSquare = nullptr;
        block->SetSpriteOrder(BlockGroup::DRAG_SPRITE_ORDER);
        block->SetCrushEffectOrder(BlockGroup::DRAG_SPRITE_ORDER + 1);
        const engine::Vec3 at = block->GetTransform()->Position();
        // Without a readable grid no block gets a square, just as when the piece is off the board.
        block->ParentSquare = board ? FreeSquareAt({at.x, at.y}, grid) : nullptr;
    }
    // The code after this test relies on EnablePut accepting a piece only when each of its blocks
    // is over a square, as it reads ParentSquare->id directly.
    if (!group->EnablePut()) {
        // Off the board: its preview is taken down once, not on every frame the piece stays off.
        if (!_previewDown) {
            ClearPreview();
            checkPutList.clear();
            ClearShadow();
            _previewDown = true;
        }
        return;
    }
    _previewDown = false;
    // The drop markers under the piece and none elsewhere; a marker already right is left alone, so
    // a piece held still changes nothing.
    SquareSet under;
    for (const auto& ref : group->cubes)
        if (const Square* square = ref->ParentSquare.Get()) under.Set(square->id);
    ((under & ~_shadowed) | (_shadowed & ~under)).ForEach([this, under](int32_t id) {
        // Only squares whose marker changes get here. With markers on 10 and 11 and the piece now
        // over 11 and 12, square 10 is hidden, 12 is shown and 11 is not touched.
        if (Square* square = SquareAt(id)) square->ShowShadow(under.Test(id));
    });
    _shadowed = under;

    // The target is the same when each block, in order, is over the square recorded for it last
    // time. An empty list never matches, so the first frame on the board builds a preview.
    bool sameTarget = !checkPutList.empty();
    for (size_t j = 0; sameTarget && j < checkPutList.size(); ++j) {
        const Block* block = j < group->cubes.size() ? group->cubes[j].Get() : nullptr;
        const Square* square = block ? block->ParentSquare.Get() : nullptr;
        sameTarget = square && square->id == checkPutList[j];
    }
    if (sameTarget) return;

    checkPutList.clear();
    // The old preview must go first: OnCheckShowBlockCrush adds to the per-square counts and
    // recolours blocks, so a second preview on top would leave counts and colours of both.
    ClearPreview();
    for (const auto& ref : group->cubes) checkPutList.push_back(ref->ParentSquare->id);
    OnCheckShowBlockCrush(group);
}

void GameField::OnGroupPut(BlockGroup* group) {
    // What a drop changes in the profile (its points, the best score) and the saved game is committed
    // together at the end: a process killed on the way resumes the board before the drop with the profile
    // before it, never the one without the other.
    engine::SaveStore::Batch saves(engine::Application::Store());
    _previewDown = false;
    if (GameSaveData* save = SaveData()) save->step = engine::SaturatingAdd(save->step, 1);
    if (InterstitialCadence* ads = cadence.Get()) ads->OnPut();
    // Starts the line counts and score of this drop at zero. MarkFullLines and StatisScore fill
    // the same object, and the clearing routines later pass its address to each square.
    _blockCrushes = BlockCrush();
    for (const auto& ref : group->cubes) {
        Block* block = ref.Get();
        Square* square = block ? block->ParentSquare.Get() : nullptr;
        if (!square) continue;
        engine::Transform* t = block->GetTransform();
        // With the world position not kept, the zero position and unit scale below snap the block
        // exactly onto its square, wherever in the cell it was released.
        t->SetParent(square->GetTransform(), false);
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale(engine::Vec3::One());
        square->SetBlock(block);
        square->ShowShadow(false);
        // Keeps the set in step with the marker just hidden; otherwise the next drag would take
        // this square as already marked and not show it.
        _shadowed.Set(square->id, false);
        block->SetStatus(GroupStatus::Enable);
        block->SetSpriteOrder(0);
        // Children are drawn one order above the block itself, which has just gone back from the
        // drag order to 0.
        for (engine::Transform* child : t->Children()) {
            if (auto* renderer = child->GetGameObject()->GetComponent<engine::Renderable>()) renderer->sortingOrder = 1;
            if (auto* skeleton = child->GetGameObject()->GetComponent<engine::SkeletonAnimation>())
                skeleton->sortingOrder = 1;
        }
        block->Index = square->id;
        block->PutDown();
    }
    // The entry is erased, not emptied, along with entries whose piece is gone. An empty list
    // therefore means that the tray is used up, which is what triggers a new deal below.
    std::erase_if(_cubeGroups, [group](const engine::Ref<BlockGroup>& ref) { return !ref || ref.Get() == group; });
    putPos = group->GetTransform()->Position();
    engine::GameObject* pieceObject = group->GetGameObject();
    pieceObject->GetTransform()->SetParent(nullptr, true);  // the slot is free from now on
    // Destruction waits for the end of the frame, so the piece can still be read below for its
    // colour, block count and hint flag. Its blocks already belong to the squares and are not
    // destroyed with it.
    engine::Destroy(pieceObject);

    // Must come before the refill: StatisScore raises difficultScore here, and both the choice of
    // an easier deal and the weights of a normal one read it.
    GoCrush(group);
    IBoardCourse* course = IBoardCourse::inst.Get();
    if (course) course->CheckCourseFinish();
    SetBoardBlocksStatus(GroupStatus::Enable);
    if (group->isHint) group->ShowThisBlockSelected(false);
    // The tutorial lays out its own pieces while it runs.
    const bool tutorialDeals = course && !course->IsCoursePass(CourseType::FirstPut) && GameSession::stageId > 0;
    if (!tutorialDeals) {
        // While pieces remain they are just tested against the new board, which can end the game.
        // A deal comes when the last one has been put: the easier kind from the refresh selection,
        // or a normal one.
        if (!_cubeGroups.empty())
            UpdateGroupStatus(true);
        else if (ShouldDealEasier())
            RefreshBlock(false);
        else
            SpawnGroups();
    }
    SaveSettledGame();
}

void GameField::SaveSettledGame() {
    // The blocks about to vanish are left out of the record, so it holds the board as the sweep will
    // leave it: a process killed at any moment from here on resumes this placement, and its points,
    // already in the profile, are never counted twice.
    // A game that this drop ended has been written off already, and its record stays for the dialog.
    if (GameSession::process == GameProcess::Over) return;
    if (GameSaveDataManager* save = GameSaveDataManager::Instance()) save->Save();
}

bool GameField::ShouldDealEasier() const {
    // Scripted deals follow their list whatever the score. Otherwise BlockTypeConfig.Score is the
    // cycle length: with 1000, a difficulty score of 2300 is 300 into its cycle and gets an easier
    // deal, while 2500 does not.
    if (IsScripted()) return false;
    const GameSaveData* save = SaveData();
    return DealRules::DealEasier(BlockTypeCtrlService::Instance()->BlockTypeConfig.Score,
                                 save ? save->difficultScore : 0);
}

void GameField::ClearShadow() {
    // Only the drag preview shows markers, and it keeps the set of those it shows.
    _shadowed.ForEach([this](int32_t id) {
        if (Square* square = SquareAt(id)) square->ShowShadow(false);
    });
    _shadowed = SquareSet();
}

// Takes the current occupancy itself. UpdateGroupStatus reads it once and passes the same set for
// all pieces.
void GameField::CheckPutBlock(BlockGroup* group) { CheckPutBlock(group, _board.Taken()); }

// Collects each anchor where the shape fits and derives the piece's status from their number: none
// disables it, exactly one makes it OnlyOne, which the hint looks for, and more enable it.
// TargetSquares then holds the squares of one possible placement.
void GameField::CheckPutBlock(BlockGroup* group, SquareSet taken) {
    size_t anchors = 0;
    BoardModel::ForEachAnchor(group->Shape(), taken, [&](int32_t anchor) {
        // Square ids of a nine by nine board fit in a byte. Returning true moves on to the next
        // anchor, since the total is needed and not just the first hit.
        _anchorScratch[anchors++] = static_cast<uint8_t>(anchor);
        return true;
    });

    // Cleared before the cases split, so a piece that no longer fits keeps no targets from an
    // earlier pass.
    group->TargetSquares.clear();
    if (anchors == 0) {
        group->SetStatus(GroupStatus::Disable);
    } else {
        size_t chosen = 0;
        if (anchors == 1) {
            group->SetStatus(GroupStatus::OnlyOne);
        } else {
            group->SetStatus(GroupStatus::Enable);
            // With several placements one is drawn at random, so repeated passes over the same
            // board can give a piece different targets.
            chosen = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(anchors)));
        }
        // Ids run row by row, so a block's offset can be added to the anchor directly: anchor 20
        // and a block one row down give 20 + 9 = 29. This holds because an anchor is reported only
        // where the whole shape fits.
        const int32_t anchor = _anchorScratch[chosen];
        for (const auto& ref : group->cubes)
            if (const Block* block = ref.Get())
                group->TargetSquares.emplace_back(
                    _squares[static_cast<size_t>(anchor + BoardModel::SquareId(block->Delta.row, block->Delta.col))]);
    }
    group->UpdatePutStatus();
}

void GameField::ShowAD() {
    if (InterstitialCadence* ads = cadence.Get()) ads->ShowAD();
}

void GameField::ResetAD() {
    if (InterstitialCadence* ads = cadence.Get()) ads->ResetAD();
}

// ---------------------------------------------------------------------------------------------
// Clearing and scoring

void GameField::GoCrush(BlockGroup* curPutBlock) {
    // Marks from an earlier drop are reset first, since MarkFullLines adds to the counters and
    // sets isColCrush without ever setting it back.
    for (const auto& ref : _squares)
        if (Square* square = ref.Get()) square->ResetCrushStatus();
    _crushList.clear();
    RowCrush();
    ColCrush();
    SoundAndShow();
    const BlockColorType color = curPutBlock->FirstColor();
    // All blocks of the completed lines take the dropped piece's colour. A block where a row and a
    // column cross is in the list twice and gets the same colour twice.
    for (const auto& ref : _crushList)
        if (auto* block = dynamic_cast<Block*>(ref.Get())) block->SetCubeColor(color);
    // In the first-put course the lines still clear, but the drop brings no points and no score
    // display.
    if (FirstPutCourseRunning()) {
        StartRoutine(CheckCrush());
        return;
    }
    StatisScore(curPutBlock);
    StartRoutine(CheckCrush());
    StartRoutine(CrushUIShow(color));
}

void GameField::RowCrush() { MarkFullLines(false); }

void GameField::ColCrush() { MarkFullLines(true); }

// Shared by rows and columns. A square where two full lines cross is counted by both calls: with
// row 2 and column 4 full, square 22 ends with a count of 2 and isColCrush set, so the column's
// routine clears it and the row's routine handles the other eight.
void GameField::MarkFullLines(bool columns) {
    // A line is full when each of its nine squares holds a block that counts towards lines.
    const SquareSet counting = _board.Counting();
    const uint16_t full = columns ? BoardModel::FullColumns(counting) : BoardModel::FullRows(counting);
    for (int32_t k = 0; k < 9; ++k) {
        if (((full >> k) & 1) == 0) continue;
        ++(columns ? _blockCrushes.col : _blockCrushes.row);
        (columns ? BoardModel::Column(k) : BoardModel::Row(k)).ForEach([&](int32_t id) {
            Square* square = SquareAt(id);
            ++square->preCrushCount;
            ++square->preNormalCrushCount;
            if (columns) square->isColCrush = true;
            square->SetBlockPre(true);
            _crushList.emplace_back(square->GetBlock());
        });
    }
}

// Rows and columns count together, so one of each is a double. A single line has a sound and no
// tip; from two lines on, a second sound and a tip are added, and four or more share one case.
// Without a HUD the sounds still play.
void GameField::SoundAndShow() {
    const int32_t lines = _blockCrushes.row + _blockCrushes.col;
    IBoardHud* hud = IBoardHud::inst.Get();
    auto tip = [hud](GameShowTipsType type) {
        if (hud) hud->SetShowTips(type);
    };
    if (lines == 1) {
        SoundManager::Play(SoundType::game_eliminate1);
    } else if (lines == 2) {
        SoundManager::Play(SoundType::lotsEliminate1);
        SoundManager::Play(SoundType::game_eliminate2);
        tip(GameShowTipsType::Eliminate2);
    } else if (lines == 3) {
        SoundManager::Play(SoundType::lotsEliminate2);
        SoundManager::Play(SoundType::game_eliminate3);
        tip(GameShowTipsType::Eliminate3);
    } else if (lines >= 4) {
        SoundManager::Play(SoundType::lotsEliminate3);
        SoundManager::Play(SoundType::game_eliminate3);
        tip(GameShowTipsType::EliminateMany);
    }
}

void GameField::StatisScore(BlockGroup* curPutBlock) {
    const int32_t lines = _blockCrushes.row + _blockCrushes.col;
    GameSaveData* save = SaveData();
    if (save) {
        // Counts drops that clear something, not lines: a drop completing three lines adds 1 to
        // totalCrush and 1 to lots_crush3.
        if (lines >= 1) save->totalCrush = engine::SaturatingAdd(save->totalCrush, 1);
        if (lines == 2) save->lots_crush2 = engine::SaturatingAdd(save->lots_crush2, 1);
        if (lines == 3) save->lots_crush3 = engine::SaturatingAdd(save->lots_crush3, 1);
        if (lines >= 4) save->lots_crush4 = engine::SaturatingAdd(save->lots_crush4, 1);
    }
    const auto blocks = static_cast<int32_t>(curPutBlock->cubes.size());
    _blockCrushes.score = DealRules::PlacementScore(blocks, lines);
    if (save) save->difficultScore = engine::SaturatingAdd(save->difficultScore, _blockCrushes.score);
    IBoardFlow* flow = IBoardFlow::inst.Get();
    // The flow gets the points before the HUD reads save->curScore, as nothing in this method adds
    // them to that total. Without a save the HUD shows this drop's points as the total.
    if (flow) flow->AddScore(_blockCrushes.score);
    if (IBoardHud* hud = IBoardHud::inst.Get())
        hud->SetCurScore(save ? save->curScore : _blockCrushes.score, _blockCrushes.score);
    if (flow) flow->RecordTheTop();
}

engine::Routine GameField::CheckCrush() {
    // One routine a line, clearing its marked squares one step apart. A line with no marked square
    // would run through at once and change nothing (a routine waits only after a clear), so it gets
    // none: on most drops nothing clears and no routine starts. The lines are all taken before the
    // first routine runs its first step.
    std::vector<std::vector<engine::Ref<Square>>> lists;
    // Takes a line if at least one of its squares is marked and belongs to this direction. The
    // list may include unmarked squares too, which CrushSquareRoutine skips. Matching isColCrush
    // keeps a crossing square out of the row's list, so no two routines clear it.
    const auto takeLine = [&lists](auto&& squareAt, bool columns) {
        bool marked = false;
        for (int32_t k = 0; k < 9 && !marked; ++k) {
            const Square* square = squareAt(k);
            marked = square && square->isColCrush == columns && square->IsPreCrushSquare();
        }
        if (!marked) return;
        auto& list = lists.emplace_back();
        list.reserve(9);
        for (int32_t k = 0; k < 9; ++k)
            if (Square* square = squareAt(k); square && square->isColCrush == columns) list.emplace_back(square);
    };
    // Rows clear from left to right. Columns are started from the rightmost one and clear from
    // bottom to top, as k = 0 gives the last row.
    for (int32_t row = 0; row < rowMax; ++row) takeLine([this, row](int32_t k) { return SquareAt(row, k); }, false);
    for (int32_t col = colMax - 1; col >= 0; --col)
        takeLine([this, col](int32_t k) { return SquareAt(rowMax - 1 - k, col); }, true);
    for (auto& list : lists) StartRoutine(CrushSquareRoutine(std::move(list)));
    // Reached on each drop, also when no line was taken: after the wait the pieces are tested
    // again and the flow is asked about the end of the game if none fits.
    co_await engine::Wait(CHECK_AFTER_CRUSH_SECONDS);
    UpdateGroupStatus(true);
}

engine::Routine GameField::CrushSquareRoutine(std::vector<engine::Ref<Square>> preCrushList) {
    for (const auto& ref : preCrushList) {
        Square* square = ref.Get();
        // Tested again at each step, because the routine sleeps between clears and a square may
        // have gone or lost its mark in the meantime. Skipped squares cost no waiting time.
        if (!square || !square->IsPreCrushSquare()) continue;
        square->SingleCrushTheSquare(&_blockCrushes);
        // Each cleared square may make a piece playable, so the statuses are refreshed at once.
        // The argument false leaves the question of a lost game to CheckCrush.
        UpdateGroupStatus(false);
        co_await engine::Wait(CRUSH_STEP_SECONDS);
    }
}

// Started for each scored drop, including one that completes no line. The HUD is looked up after
// the pause, so one that has gone by then is simply not called.
engine::Routine GameField::CrushUIShow(BlockColorType color) {
    co_await engine::NextFrame();
    if (IsScripted()) co_return;
    if (IBoardHud* hud = IBoardHud::inst.Get()) hud->ShowCrushScore(color);
}

// ---------------------------------------------------------------------------------------------
// Deals

void GameField::RemovePiece(engine::Ref<BlockGroup>& place) {
    if (BlockGroup* group = place.Get()) {
        // Off its slot at once: destruction waits for the end of the frame, the new piece does not.
        engine::GameObject* object = group->GetGameObject();
        object->GetTransform()->SetParent(nullptr, true);
        object->SetActive(false);
        engine::Destroy(object);
    }
    // The place stays in the list as an empty reference, which is how OfferShapes recognises where
    // a new piece can go.
    place = nullptr;
}

void GameField::DestroyOfferedPieces() {
    for (auto& ref : _cubeGroups) RemovePiece(ref);
}

// Each drop erases an entry, so the list may be shorter than the tray. OfferShapes fills existing
// empty entries and adds none, so this must run before it.
void GameField::PadOfferList() {
    while (_cubeGroups.size() < touchFields.size()) _cubeGroups.emplace_back();
}

BlockColorType GameField::RandomGameColor() const {
    const GameSaveData* save = SaveData();
    // Blue stands in when there is no save or its colour list is empty, so no draw is made from an
    // empty list.
    if (!save || save->vaildColors.empty()) return BlockColorType::blue;
    return Utils::GetRandom(save->vaildColors);
}

// Builds a piece centred in its tray slot but does not record it; the caller stores the result in
// _cubeGroups. It returns null when the template or the slot is missing, leaving that place empty.
BlockGroup* GameField::CreatePiece(size_t slot, const BlockGroupData& data, BlockColorType color) {
    BlockGroup* original = blockGroupTemplate.Get();
    engine::Transform* parent = slot < touchFields.size() ? touchFields[slot].Get() : nullptr;
    if (!original || !parent) {
        engine::Log::Error("board: no piece template or tray slot " + std::to_string(slot));
        return nullptr;
    }
    BlockGroup* group = engine::Instantiate(original, parent);
    if (!group) return nullptr;
    engine::Transform* t = group->GetTransform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(0);
    group->InitWithData(data);
    group->SetOriginColor(color);
    return group;
}

void GameField::OfferShapes(const std::vector<BlockGroupData>& shapes) {
    // A shape goes to the slot of the same number, for at most three slots. If slot 0 is still
    // occupied, shapes[0] is dropped and shapes 1 and 2 go to their own slots.
    for (size_t slot = 0; slot < touchFields.size() && slot < 3 && slot < shapes.size(); ++slot) {
        engine::Transform* field = touchFields[slot].Get();
        // A slot counts as free when it has no children. This works within the frame of a removal
        // because RemovePiece and OnGroupPut detach the old piece before destroying it.
        if (!field || field->ChildCount() > 0) continue;
        BlockGroup* group = CreatePiece(slot, shapes[slot], RandomGameColor());
        // The first empty entry is used, so a piece's index in _cubeGroups need not equal its slot
        // number.
        auto empty = std::find_if(_cubeGroups.begin(), _cubeGroups.end(), [](const auto& ref) { return !ref; });
        if (group && empty != _cubeGroups.end()) *empty = group;
    }
}

void GameField::SpawnGroups() {
    DestroyOfferedPieces();
    AutoSpawnGroup();
}

void GameField::AutoSpawnGroup() {
    PadOfferList();
    OfferShapes(GetFakeRandomVaildBlocks());
    UpdateGroupStatus(true);
    UpdateGroupStatus(false);
    for (const auto& ref : _cubeGroups)
        if (BlockGroup* group = ref.Get()) group->UpdatePutStatus();
    // Skipped while marked squares still wait to be cleared; CheckCrush makes its own checking
    // pass after its wait.
    if (!HasPreCrushBlock()) UpdateGroupStatus(true);
}

std::vector<BlockGroupData> GameField::GetFakeRandomVaildBlocks() {
    const BlockGroupDataService* catalogue = BlockGroupDataService::Instance();
    std::vector<BlockGroupData> result;
    if (IsScripted()) {
        // NOTE: the scripted list starts over when the queue runs short, so the mode never runs dry.
        if (testBlock.size() < 3) testBlock.insert(testBlock.end(), blocks.begin(), blocks.end());
        // An id that is not in the catalogue is used up without a replacement, so the deal may
        // hold fewer than three shapes.
        for (int k = 0; k < 3 && !testBlock.empty(); ++k) {
            const int32_t id = testBlock.front();
            testBlock.pop_front();
            engine::Log::Info(std::to_string(id));
            if (const BlockGroupData* data = catalogue->GetGroupData(id))
                result.push_back(*data);
            else
                engine::Log::Warning("board: scripted piece " + std::to_string(id) + " is not in the catalogue");
        }
        return result;
    }

    // Without a save the draw uses the weights of difficulty score 0.
    const GameSaveData* save = SaveData();
    return DealRules::DrawNormal(*catalogue, *BlockTypeCtrlService::Instance(), save ? save->difficultScore : 0,
                                 _board.Taken())
        .shapes;
}

// Replaces the whole tray with an easier deal, from the revival selection after a revival and from
// the refresh selection otherwise. The picks depend on the board alone, so pieces still in the
// tray do not affect them.
void GameField::RefreshBlock(bool isRevival) {
    const BlockGroupDataService* catalogue = BlockGroupDataService::Instance();
    const std::vector<BlockGroupData> pool = isRevival ? catalogue->GetRevivalGroup() : catalogue->GetRefreshGroup();
    const std::vector<BlockGroupData> picks = DealRules::DrawEasier(pool, _board.Taken());
    DestroyOfferedPieces();
    PadOfferList();
    OfferShapes(picks);
    // The old selection goes before the status pass, because that pass may mark the target squares
    // of a new hinted piece, and hiding afterwards would remove them.
    HideAllSelected();
    UpdateGroupStatus(false);
}

bool GameField::CheckBlockCanCrush(const BlockGroupData& data) const {
    return DealRules::FitsSomewhere(data, _board.Taken());
}

// Tests each offered piece against one snapshot of the board, then updates the hints. With
// isCheckData true it also reports to the flow when no piece can be placed; passes made in the
// middle of a clear or a setup use false.
void GameField::UpdateGroupStatus(bool isCheckData) {
    // Stays false for a tray without pieces, so a checking pass over an empty tray also reaches
    // CheckOver.
    bool anyPlayable = false;
    const SquareSet taken = _board.Taken();
    for (const auto& ref : _cubeGroups)
        if (BlockGroup* group = ref.Get()) {
            CheckPutBlock(group, taken);
            anyPlayable = anyPlayable || group->Status != GroupStatus::Disable;
        }
    // Must follow the loop, since both hints are chosen from the statuses just set, and must
    // precede the return, so that they are updated in either mode.
    CheckRefreshHint();
    if (anyPlayable || !isCheckData) return;
    engine::Log::Info("no valid group!");
    if (IBoardFlow* flow = IBoardFlow::inst.Get()) flow->CheckOver(false, false);
}

// ---------------------------------------------------------------------------------------------
// Hints

void GameField::CheckRefreshHint() {
    int disabled = 0;
    int offered = 0;
    for (const auto& ref : _cubeGroups)
        if (const BlockGroup* group = ref.Get()) {
            ++offered;
            if (group->Status == GroupStatus::Disable) ++disabled;
        }
    IBoardHud* hud = IBoardHud::inst.Get();
    // True when exactly one of two or three offered pieces still fits. A single remaining piece
    // does not count, nor does a tray where nothing fits: three disabled of three closes the hint.
    if ((disabled == 2 && offered == 3) || (disabled == 1 && offered == 2)) {
        UserGameDataManager* profile = UserGameDataManager::Instance();
        if (hud && profile && profile->RefreshVideoLimit() > 0) hud->RefreshHint(true);
    } else if (hud) {
        hud->CloseRefreshHint();
    }
    // All flags are cleared before one is set, so at most one piece is hinted: the first in list
    // order with a single possible placement. The break keeps two sets of target squares from
    // showing at once.
    for (const auto& ref : _cubeGroups)
        if (BlockGroup* group = ref.Get()) group->isHint = false;
    for (const auto& ref : _cubeGroups)
        if (BlockGroup* group = ref.Get(); group && group->Status == GroupStatus::OnlyOne) {
            group->isHint = true;
            group->ShowThisBlockSelected(true);
            break;
        }
}

// Hands back the block on a square in two ways: through temp, which becomes null for an empty
// square or an id off the board, and by appending it to tempList, which then stays unchanged. The
// returned reference is the caller's own list.
std::vector<ICrush*>& GameField::CheckSquareBlock(ICrush*& temp, int idx, std::vector<ICrush*>& tempList,
                                                  bool /*isForceCrush*/) {
    Square* square = SquareAt(idx);
    Block* block = square ? square->GetBlock() : nullptr;
    temp = block;
    if (block) {
        block->Index = idx;
        tempList.push_back(block);
    }
    return tempList;
}

void GameField::OnCheckShowBlockCrush(BlockGroup* group) {
    // The drop would complete a line when the piece's blocks over it and the blocks already there
    // make nine.
    std::array<int, rowMax> inRow{};
    // Each block of the piece is counted in its row and its column. The sum with the board's
    // blocks counts no square twice, as FreeSquareAt returns only squares without a block.
    std::array<int, colMax> inCol{};
    for (const auto& ref : group->cubes)
        if (const Square* square = ref->ParentSquare.Get()) {
            ++inRow[static_cast<size_t>(square->Delta.row)];
            ++inCol[static_cast<size_t>(square->Delta.col)];
        }
    // Large enough for a preview of every row and every column at once, since a square can be
    // added once by its row and once by its column.
    std::array<int32_t, 2 * SQUARE_COUNT> preview{};
    size_t previewCount = 0;
    // Walks one line of nine ids: row 2 starts at 18 with stride 1 and gives 18 to 26, column 4
    // starts at 4 with stride 9 and gives 4, 13 and so on to 76. A square in both lines gets a
    // count of 2.
    auto addLine = [&](int32_t first, int32_t stride) {
        for (int32_t k = 0; k < 9; ++k) {
            const int32_t id = first + k * stride;
            if (Square* square = SquareAt(id)) ++square->preCrushCountForAfterPut;
            _previewLines.Set(id);
            preview[previewCount++] = id;
        }
    };
    // Six blocks already in a row and three of the piece over it make nine, so that row is
    // previewed.
    const SquareSet onBoard = _board.Occupied();
    for (int32_t row = 0; row < rowMax; ++row)
        if (inRow[static_cast<size_t>(row)] + (onBoard & BoardModel::Row(row)).Count() == 9) addLine(row * colMax, 1);
    for (int32_t col = 0; col < colMax; ++col)
        if (inCol[static_cast<size_t>(col)] + (onBoard & BoardModel::Column(col)).Count() == 9) addLine(col, colMax);

    const BlockColorType color = group->FirstColor();
    // Colours are set in a pass of their own, so each block already has the piece's colour when
    // ShowPreCrush is called. The dragged blocks are not on squares yet, so just the board's
    // blocks change.
    for (size_t k = 0; k < previewCount; ++k)
        if (Block* block = SquareAt(preview[k]) ? SquareAt(preview[k])->GetBlock() : nullptr) block->SetCubeColor(color);
    for (size_t k = 0; k < previewCount; ++k)
        if (Block* block = SquareAt(preview[k]) ? SquareAt(preview[k])->GetBlock() : nullptr) block->ShowPreCrush();
}

void GameField::ClearPreview() {
    // The counts only the preview's lines have, and the colour and status of every block on the board (the
    // squares without one have nothing to undo): this runs each time a drag finds a new target.
    _previewLines.ForEach([this](int32_t id) {
        if (Square* square = SquareAt(id)) square->preCrushCountForAfterPut = 0;
    });
    _previewLines = SquareSet();
    _board.Occupied().ForEach([this](int32_t id) {
        Square* square = SquareAt(id);
        if (Block* block = square ? square->GetBlock() : nullptr) {
            // The preview overwrote the current colour; originColorType still holds the block's
            // own.
            block->SetCubeColor(block->originColorType);
            block->SetStatus(GroupStatus::Enable);
        }
    });
}

void GameField::SetBoardBlocksStatus(GroupStatus status) {
    for (const auto& ref : _squares)
        if (Square* square = ref.Get())
            if (Block* block = square->GetBlock()) block->SetStatus(status);
}

void GameField::HideAllSelected() {
    for (const auto& ref : _squares)
        if (Square* square = ref.Get()) square->ShowSelected(false);
}

// True from the moment a full line is marked until its last marked square is cleared.
bool GameField::HasPreCrushBlock() const { return _board.Marked().Any(); }

// ---------------------------------------------------------------------------------------------
// The tutorial's board operations

void GameField::InitBoardForCourse(const std::vector<int32_t>& squares) {
    // Adds blue blocks to the given squares and skips ids off the board. Blocks already on other
    // squares stay.
    for (int32_t id : squares)
        if (Square* square = SquareAt(id)) square->SpwanBlock(BlockType::Normal, BlockColorType::blue);
}

// Works together with OpenOneSquareForCourse: FreeSquareAt accepts only squares with isCanPut set,
// so closing all and then opening some limits where a dragged block can land.
void GameField::SetAllSquare(bool flag) {
    for (const auto& ref : _squares)
        if (Square* square = ref.Get()) square->isCanPut = flag;
}

void GameField::OpenOneSquareForCourse(int id) {
    if (Square* square = SquareAt(id)) square->isCanPut = true;
}

// True while at least one course square is still empty. It is false both when all of them are
// filled and when there are none; CheckNoCourseSquare tells these two cases apart.
bool GameField::CheckIsCourseSquare() const {
    return std::any_of(_squares.begin(), _squares.end(), [](const engine::Ref<Square>& ref) {
        const Square* square = ref.Get();
        return square && !square->GetBlock() && square->squareStatus == Square::SquareStatus::Course;
    });
}

// Looks at the status alone, so a course square that already holds a block still makes this false.
bool GameField::CheckNoCourseSquare() const {
    return std::none_of(_squares.begin(), _squares.end(), [](const engine::Ref<Square>& ref) {
        const Square* square = ref.Get();
        return square && square->squareStatus == Square::SquareStatus::Course;
    });
}
