#pragma once
// The board: 81 squares in a 9 × 9 grid (id = row × 9 + column, row 0 at the top), the pieces on
// offer and the three tray slots that hold them. It turns drags into drops, clears full rows and
// columns and scores them, deals new pieces, and keeps the hints (the one place a piece fits, the
// refresh hint, the clear preview) up to date. One per game scene, reached through `inst`.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/class_event.h"
#include "puzzle/block_color_type.h"
#include "puzzle/block_crush.h"
#include "puzzle/block_group_data.h"
#include "puzzle/board_model.h"
#include "puzzle/deal_rules.h"
#include "puzzle/group_status.h"

namespace engine {
class Transform;
}  // namespace engine
class Block;
class BlockGroup;
class CrushUnit;
class ICrush;
class InterstitialCadence;
class Square;

class GameField : public engine::Component {
public:
    ENGINE_COMPONENT(GameField)
    static constexpr int32_t rowMax = BoardModel::ROWS;
    static constexpr int32_t colMax = BoardModel::COLUMNS;
    static constexpr int32_t SQUARE_COUNT = BoardModel::SQUARE_COUNT;
    static constexpr double CRUSH_STEP_SECONDS = 0.045;
    static constexpr double CHECK_AFTER_CRUSH_SECONDS = 0.5;
    static constexpr float EASIER_DEAL_SHARE = DealRules::EASIER_DEAL_SHARE;

    static inline engine::Ref<GameField> inst;

    std::vector<engine::Ref<Square>> _squares;       // in id order, made once per scene
    std::vector<engine::Ref<BlockGroup>> _cubeGroups;  // the offer list; empty entries while dealing
    std::vector<engine::Ref<engine::Transform>> touchFields;  // the three tray slots
    engine::Ref<engine::Transform> boardField;
    engine::Ref<Square> squareTemplate;
    engine::Ref<BlockGroup> blockGroupTemplate;
    std::vector<int32_t> checkPutList;
    // The units the last clear marked (held by handle; each is a CrushUnit that implements ICrush).
    std::vector<engine::Ref<CrushUnit>> _crushList;
    BlockCrush _blockCrushes;
    engine::Vec3 putPos;
    // The in-game interstitial's cadence, on the board's object (added when the board wakes).
    engine::Ref<InterstitialCadence> cadence;
    std::vector<int32_t> blocks{1, 35, 14, 4, 5, 38, 38, 3, 14, 5, 38, 38};
    std::deque<int32_t> testBlock;
    bool isInit = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- the board and a game's start ---
    void Init();
    void InitBefore();
    void InitBoard();
    // Parks in the pool the blocks a full board and a full tray hold, and the landing flashes of two
    // pieces: the first drops of a game then take them instead of cloning mid-frame.
    void PrewarmPools();
    // Restores the saved game's board and pieces, or deals a fresh set.
    void LoadGameData();
    // Puts catalogue piece `groupId` into offer place `index` (which must exist) and tray slot `index`.
    void SpawnGroupForce(int index, int groupId, BlockColorType blockColorType = BlockColorType::blue);
    void ResetGameField();
    const std::vector<engine::Ref<Square>>& GetSquares() const { return _squares; }
    std::vector<engine::Ref<BlockGroup>>& GetCubeGroup() { return _cubeGroups; }
    std::vector<engine::Ref<BlockGroup>>& GetBlockGroup() { return _cubeGroups; }
    const std::vector<engine::Ref<engine::Transform>>& GetTouchField() const { return touchFields; }
    BlockCrush& GetBlockCrush() { return _blockCrushes; }
    Square* SquareAt(int32_t id) const;
    Square* SquareAt(int32_t row, int32_t col) const { return SquareAt(BoardModel::SquareId(row, col)); }
    // The first square, by id, that is empty, takes a piece and holds `at` (world) in its touch
    // area; nullptr for none. Only the square the point falls in and its neighbours are asked.
    Square* FreeSquareAt(engine::Vec2 at) const;
    // What the board holds, as plain data; its squares keep it up to date.
    BoardModel& Model() { return _board; }
    const BoardModel& Model() const { return _board; }

    // --- placement ---
    void OnGroupTouched(BlockGroup* group);
    void OnGroupDrag(BlockGroup* group);
    void OnGroupPut(BlockGroup* group);
    // Writes the saved game as the last drop leaves the board (after its deal).
    void SaveSettledGame();
    void ClearShadow();
    // The fit test of one piece: its status, target and put status.
    void CheckPutBlock(BlockGroup* group);
    // An emptied tray is refilled with an easier deal in the first 40 % of each difficulty cycle.
    bool ShouldDealEasier() const;
    // The cadence's interstitial and its restart.
    void ShowAD();
    void ResetAD();

    // --- clearing and scoring ---
    void GoCrush(BlockGroup* curPutBlock);
    void RowCrush();
    void ColCrush();
    void SoundAndShow();
    void StatisScore(BlockGroup* curPutBlock);
    engine::Routine CheckCrush();
    engine::Routine CrushSquareRoutine(std::vector<engine::Ref<Square>> preCrushList);
    engine::Routine CrushUIShow(BlockColorType color);

    // --- deals ---
    void SpawnGroups();
    void AutoSpawnGroup();
    std::vector<BlockGroupData> GetFakeRandomVaildBlocks();
    void RefreshBlock(bool isRevival = false);
    bool CheckBlockCanCrush(const BlockGroupData& data) const;
    void UpdateGroupStatus(bool isCheckData = false);

    // --- hints ---
    void CheckRefreshHint();
    void OnCheckShowBlockCrush(BlockGroup* group);
    std::vector<ICrush*>& CheckSquareBlock(ICrush*& temp, int idx, std::vector<ICrush*>& tempList,
                                           bool isForceCrush = false);

    // --- the tutorial's board operations ---
    void InitBoardForCourse(const std::vector<int32_t>& squares);
    void SetAllSquare(bool flag = false);
    void OpenOneSquareForCourse(int id);
    bool CheckIsCourseSquare() const;
    bool CheckNoCourseSquare() const;

    // Pads the offer list with empty places up to the number of tray slots.
    void PadOfferList();
    // Some board block is marked for clearing.
    bool HasPreCrushBlock() const;

private:
    // Where the squares lie: square 0's world position and the step to the next column and row.
    struct Grid {
        engine::Vec3 origin;
        float stepX = 0;
        float stepY = 0;
    };
    // False while the board has no squares or they sit on top of each other.
    bool GridNow(Grid& grid) const;
    // FreeSquareAt with the grid worked out once for every block of a dragged piece.
    Square* FreeSquareAt(engine::Vec2 at, const Grid& grid) const;
    void CheckPutBlock(BlockGroup* group, SquareSet taken);
    // Marks the full rows (or columns) of counting blocks for clearing and counts them.
    void MarkFullLines(bool columns);
    // Clones a piece into tray slot `slot`, builds and colours it.
    BlockGroup* CreatePiece(size_t slot, const BlockGroupData& data, BlockColorType color);
    // Shape i goes to tray slot i when the slot is empty, in one of the game's colours, and takes
    // the first empty place of the offer list.
    void OfferShapes(const std::vector<BlockGroupData>& shapes);
    // Destroys the piece in an offer place (with its blocks) and empties the place.
    void RemovePiece(engine::Ref<BlockGroup>& place);
    void DestroyOfferedPieces();
    BlockColorType RandomGameColor() const;
    // Takes the clear preview off the board: counts, the lines' colours, the blocks' statuses.
    void ClearPreview();
    void SetBoardBlocksStatus(GroupStatus status);
    void HideAllSelected();

    VexFramework::ClassEvent<BlockGroup*>::Token _touchedToken = 0;
    VexFramework::ClassEvent<BlockGroup*>::Token _dragToken = 0;
    VexFramework::ClassEvent<BlockGroup*>::Token _putToken = 0;
    // No square exists until the board is laid out: until then nothing is free.
    BoardModel _board = BoardModel::Unbuilt();
    // Reused by the fit test so that it allocates nothing once warm.
    std::array<uint8_t, SQUARE_COUNT> _anchorScratch{};
    // The drag preview (recoloured lines, drop markers) has been taken down since the piece left the
    // board; set again when it is over the board, touched or put.
    bool _previewDown = false;
    SquareSet _shadowed;  // the squares whose drop marker the drag preview shows
    SquareSet _previewLines;  // the squares of the lines the drag preview counted a completion on
};
