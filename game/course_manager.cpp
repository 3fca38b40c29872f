/*
 * Runs the tutorial: it lays prepared boards, limits where and what the player may place, and
 * shows the dragging finger. The profile's tutorialStep carries the progress: SetUpFirstBoard
 * saves -1, and CheckCourseFinish raises it to 0 for the second board and to 1 for the end, where
 * the course is flagged as passed. IsOnCourse has to come before the prompt, because it also
 * creates the visuals and the ghost's template that PromptRoutine and MakeGhost need. A negative
 * stage id selects a separate scripted mode, which steps through demonstration boards by the
 * counter `test`.
 */
#include "game/course_manager.h"

#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "framework/res_manager.h"
#include "framework/template_library.h"
#include "game/course.h"
#include "game/game_manager.h"
#include "puzzle/block_color_type.h"
#include "game/game_ui_manager.h"
#include "game/i_game_dialogs.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "services/ad_manager.h"
#include "services/platform_manager.h"
#include "services/track_helper.h"
#include "player/user_game_data_manager.h"

namespace {

constexpr const char* GHOST_TEMPLATE = "Block Group";

// Null when there is no profile manager, so callers check the result before reading flags or the
// step.
UserGameData* Profile() {
    UserGameDataManager* manager = UserGameDataManager::Instance();
    return manager ? &manager->data : nullptr;
}

}  // namespace

namespace {

// Paints the blocks on squares by row (first board, demonstration boards) or by column (second board).
void PaintRows(GameField& field, const std::map<int32_t, BlockColorType>& byRow) {
    // Squares without a block are skipped, so a gap stays empty, and rows missing from the map
    // keep the colours they have.
    for (const auto& [row, color] : byRow)
        for (int32_t col = 0; col < GameField::colMax; ++col)
            if (Square* square = field.SquareAt(row, col); square && square->GetBlock())
                square->GetBlock()->SetOriginColor(color);
}

// Works through the piece's collider only, so the piece stays visible while locked. A null piece
// or one without a collider is ignored, which lets callers pass an empty slot.
void SetTouchable(BlockGroup* piece, bool touchable) {
    if (!piece) return;
    if (engine::BoxCollider2D* area = piece->blockGroupBox2D.Get()) area->SetEnabled(touchable);
}

}  // namespace

void CourseManager::OnAwake() { IBoardCourse::inst = this; }

// For a normal stage the first board is laid before CheckCourse starts the prompt, since the
// prompt reads the offered piece and the step set there.
void CourseManager::Inits() {
    GameField* field = GameField::inst.Get();
    if (GameManager::curStageId >= 0) {
        if (IsOnCourse(CourseType::FirstPut) && field) SetUpFirstBoard(*field);
        CheckCourse();
        return;
    }
    // The scripted mode starts from a 3 × 3 block in the bottom-left corner.
    test = 0;
    // With nine squares a row, 54 is row 6, column 0 and 74 is row 8, column 2.
    if (field) field->InitBoardForCourse({54, 55, 56, 63, 64, 65, 72, 73, 74});
}

// The step goes back to -1 and is saved at once, so a tutorial left after its first placement
// begins again with this board.
void CourseManager::SetUpFirstBoard(GameField& field) {
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) {
        profile->data.tutorialStep = -1;
        profile->Save();
    }
    // A second board still waiting from before a restart must not be laid over this one.
    StopRoutine(_secondBoard);
    // Rows 3 to 5 with a gap down column 4: the vertical three fills it.
    std::vector<int32_t> ids;
    // The id is row * 9 + column: 27 is row 3, column 0, and 31 is row 3, column 4. Leaving out
    // 31, 40 and 49 keeps column 4 open in all three rows.
    for (int32_t id = 27; id <= 53; ++id)
        if (id != 31 && id != 40 && id != 49) ids.push_back(id);
    // A board restored from a save (a tutorial left halfway, or a game before it) is cleared
    // first: a block in the gap, or outside the three rows, would leave the tutorial stuck.
    for (int32_t id = 0; id < GameField::SQUARE_COUNT; ++id)
        if (Square* square = field.SquareAt(id); square && square->GetBlock() && (id < 27 || id > 53 || id % 9 == 4)) {
            // One misplaced block is enough to clear the whole board, so the search ends here.
            field.ResetGameField();
            break;
        }
    field.InitBoardForCourse(ids);
    field.PadOfferList();
    field.SpawnGroupForce(0, FIRST_PIECE, BlockColorType::green);
    field.SpawnGroupForce(1, SECOND_PIECE, BlockColorType::orange);
    // Only the piece in slot 0 can be picked up; CheckCourseFinish unlocks the front piece after a
    // placement.
    for (size_t slot = 1; slot < field._cubeGroups.size(); ++slot) SetTouchable(field._cubeGroups[slot].Get(), false);
    // Everything is closed first and the gap opened afterwards; in the other order this call would
    // close the gap again.
    field.SetAllSquare(false);
    for (int32_t id : {31, 40, 49}) field.OpenOneSquareForCourse(id);
    PaintRows(field, {{3, BlockColorType::blue}, {4, BlockColorType::green}, {5, BlockColorType::orange}});
}

// Without a profile, or with a flag list too short to hold this type, the course counts as not
// passed.
bool CourseManager::IsCoursePass(CourseType type) const {
    const UserGameData* profile = Profile();
    const auto index = static_cast<size_t>(type);
    return profile && index < profile->courseFlags.size() && profile->courseFlags[index] == 1;
}

// The list grows on demand: for index 3 and a list of one flag it becomes four long, with the new
// entries 0 until set. The profile is written at once.
void CourseManager::PassCourse(CourseType type) {
    UserGameDataManager* manager = UserGameDataManager::Instance();
    if (!manager) return;
    const auto index = static_cast<size_t>(type);
    if (manager->data.courseFlags.size() <= index) manager->data.courseFlags.resize(index + 1, 0);
    manager->data.courseFlags[index] = 1;
    manager->Save();
}

// More than a query: a true result has also made sure that the visuals and the ghost's template
// exist. The first placement course needs a stage id above 0, so stage 0 never runs it, and other
// types than the two named here are never running.
bool CourseManager::IsOnCourse(CourseType type) {
    if (IsCoursePass(type)) return false;
    if (type == CourseType::FirstPut && GameManager::curStageId <= 0) return false;
    if (type != CourseType::FirstGame && type != CourseType::FirstPut) return false;
    SpawnCourse();
    return true;
}

// The old prompt is hidden and its routine stopped before a new one starts, so two prompts never
// compete for the finger. The argument has no effect.
void CourseManager::CheckCourse(bool /*isCheckNewElement*/) {
    CloseCourse();
    StopRoutine(_prompt);
    _prompt = StartRoutine(PromptRoutine());
}

// Moves the tutorial on by one step. The scripted mode leaves early, as it has no steps; a player
// who is not in the tutorial only gets the prompt hidden.
void CourseManager::CheckCourseFinish() {
    if (GameManager::curStageId < 0) {
        StartRoutine(DemonstrationBoardRoutine());
        return;
    }
    CloseCourse();
    if (!IsOnCourse(CourseType::FirstPut)) return;
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    ++profile->data.tutorialStep;
    GameField* field = GameField::inst.Get();
    if (field && !field->_cubeGroups.empty()) SetTouchable(field->_cubeGroups.front().Get(), true);
    // From -1 to 0: the first piece is down. A routine still waiting is stopped first, so the
    // second board is laid once.
    if (profile->data.tutorialStep == 0) {
        StopRoutine(_secondBoard);
        _secondBoard = StartRoutine(SecondBoardRoutine());
        CheckCourse();
        TrackHelper::Guide(0);
    } else if (profile->data.tutorialStep == 1) {
        // GameManager holds the banner back until this course is passed, so it first appears here.
        if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(false);
        PassCourse(CourseType::FirstPut);
        if (GameUIManager* hud = GameUIManager::inst.Get()) hud->SetRefreshButton(true);
        if (field) {
            // Lifts the limit to the gap squares that both tutorial boards set, so normal play can
            // go on.
            field->SetAllSquare(true);
            field->RefreshBlock(false);
        }
        TrackHelper::Guide(1);
        if (VexFramework::PlatformManager::IsRedPackVersion() && profile->data.totalCash <= FIRST_GIFT_MAX_CASH)
            if (IGameDialogs* dialogs = IGameDialogs::Get()) dialogs->ShowFirstGift();
    }
    profile->Save();
}

engine::Routine CourseManager::SecondBoardRoutine() {
    // The first board's rows have to be gone before the second board is laid.
    co_await engine::WaitUntil([] {
        // With no board the wait ends at once, and the check after it ends the routine instead of
        // waiting for ever.
        GameField* field = GameField::inst.Get();
        if (!field) return true;
        for (const auto& square : field->_squares)
            if (square && square->GetBlock()) return false;
        return true;
    });
    // The board and the profile are read again because either may have changed during the wait.
    GameField* field = GameField::inst.Get();
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    // Only into the tutorial's second step: never over a normal game.
    if (!field || !profile || profile->data.tutorialStep != 0 || !IsOnCourse(CourseType::FirstPut)) co_return;
    // Columns 3 to 6 with a gap along row 4: the horizontal four fills it.
    std::vector<int32_t> ids;
    for (int32_t row = 0; row < GameField::rowMax; ++row)
        for (int32_t col = 3; col <= 6; ++col)
            if (row != 4) ids.push_back(row * GameField::colMax + col);
    field->InitBoardForCourse(ids);
    const BlockColorType byColumn[] = {BlockColorType::blue, BlockColorType::green, BlockColorType::orange,
                                       BlockColorType::pink};
    // Column 3 maps to index 0 and column 6 to index 3: id 14 is in column 5, so 5 - 3 = 2 gives
    // orange.
    for (int32_t id : ids) field->SquareAt(id)->GetBlock()->SetOriginColor(byColumn[id % GameField::colMax - 3]);
    field->SetAllSquare(false);
    for (int32_t id : {39, 40, 41, 42}) field->OpenOneSquareForCourse(id);
}

engine::Routine CourseManager::DemonstrationBoardRoutine() {
    GameField* field = GameField::inst.Get();
    if (!field || field->_blockCrushes.row == 0) co_return;  // only a cleared row brings the next board
    co_await engine::Wait(DEMONSTRATION_DELAY_SECONDS);
    // Fetched again, since the board may have gone during the delay.
    field = GameField::inst.Get();
    if (!field) co_return;
    field->ResetGameField();
    std::vector<int32_t> ids;
    // Board 0 is the thin cross and board 1 the thick one. From 2 on no id is collected, so the
    // board is laid without blocks until Inits sets the counter back to 0.
    const int32_t board = test;
    for (int32_t id = 0; id < GameField::SQUARE_COUNT; ++id) {
        const int32_t row = id / GameField::colMax;
        const int32_t col = id % GameField::colMax;
        if (board == 0) {
            // A cross with a 2 × 2 hole where its arms meet.
            if ((row == 3 || row == 4 || col == 3 || col == 4) && id != 30 && id != 31 && id != 39 && id != 40)
                ids.push_back(id);
        } else if (board == 1) {
            // Arms three squares wide, with an L-shaped hole of five: 30, 31 and 32 along row 3,
            // then 39 and 48 down column 3.
            if ((row >= 3 && row <= 5) || (col >= 3 && col <= 5))
                if (id != 30 && id != 31 && id != 32 && id != 39 && id != 48) ids.push_back(id);
        }
    }
    field->InitBoardForCourse(ids);
    ++test;
    PaintRows(*field, {{3, BlockColorType::blue}, {4, BlockColorType::green}, {5, BlockColorType::orange}});
}

// Hides the visuals only; the prompt routine itself is stopped in CheckCourse.
void CourseManager::CloseCourse() {
    if (Course* visuals = course.Get()) visuals->CloseCourse();
}

// Both objects are made only while missing, so IsOnCourse can call this again and again without
// piling up copies.
void CourseManager::SpawnCourse() {
    if (!course && VexFramework::TemplateLibrary::Has(COURSE_TEMPLATE))
        if (engine::GameObject* made = VexFramework::ResManager::CreateEntity(COURSE_TEMPLATE, GetTransform()))
            course = made->GetComponent<Course>();
    if (!blockGroup)
        if (engine::GameObject* made = VexFramework::ResManager::CreateEntity(GHOST_TEMPLATE, GetTransform())) {
            // A template only: it never shows and never takes a touch.
            made->SetActive(false);
            blockGroup = made->GetComponent<BlockGroup>();
        }
}

void CourseManager::SpawnBlockCourse() {
    StopRoutine(_secondBoard);
    _secondBoard = StartRoutine(SecondBoardRoutine());
}

engine::Routine CourseManager::PromptRoutine() {
    co_await engine::NextFrame();
    // The prompt needs the tutorial's visuals; a scene without them shows none.
    Course* visuals = course.Get();
    GameField* field = GameField::inst.Get();
    const UserGameData* profile = Profile();
    // Two tray slots are required because the second step points at slot 1.
    if (!visuals || !field || !profile || field->touchFields.size() < 2) co_return;
    const int32_t step = profile->tutorialStep;
    // Only the two placement steps have a prompt; after the second placement the step is 1 and
    // nothing shows.
    if (step != -1 && step != 0) co_return;
    Square* gap = field->SquareAt(GAP_CENTRE);
    engine::Transform* slot = field->touchFields[step == -1 ? 0 : 1].Get();
    const BlockGroup* piece = field->_cubeGroups.empty() ? nullptr : field->_cubeGroups.front().Get();
    if (!gap || !slot || !piece) co_return;
    engine::Vec3 middle = gap->GetTransform()->Position();
    if (step == 0) {
        // The four lies across the board's middle: half a square right of it.
        const Square* left = field->SquareAt(66);
        const Square* right = field->SquareAt(67);
        // The gap spans columns 3 to 6, whose middle is 4.5, while square 40 is in column 4. Half
        // the distance between two neighbouring squares makes up the difference.
        if (left && right) middle.x += (right->GetTransform()->Position().x - left->GetTransform()->Position().x) / 2;
    }
    const engine::Vec3 end = piece->FingerFor(middle);
    // The ghost is handed over before the loop starts, so that the finger has it to carry.
    MakeGhost(*field);
    visuals->OnCourseForSingleFingerMove(slot->Position(), end, PROMPT_SECONDS);
    if (step == -1)
        if (GameUIManager* hud = GameUIManager::inst.Get()) hud->SetRefreshButton(false);
}

void CourseManager::MakeGhost(GameField& field) {
    Course* visuals = course.Get();
    const BlockGroup* original = blockGroup.Get();
    const BlockGroup* first = field._cubeGroups.empty() ? nullptr : field._cubeGroups.front().Get();
    if (!visuals || !original || !first) return;
    BlockGroup* ghost = engine::Instantiate(original, GetTransform());
    // Moved far off screen before it is switched on, so it is not seen over the board while it is
    // being set up.
    ghost->GetTransform()->SetPosition(Course::PARKED);
    ghost->GetGameObject()->SetActive(true);
    ghost->InitWithData(first->Data);
    // The ghost must not catch touches meant for the real piece.
    if (engine::BoxCollider2D* area = ghost->blockGroupBox2D.Get()) area->SetEnabled(false);
    ghost->Larger();
    ghost->SetTargetColor(first->FirstColor());
    ghost->SetCubeOrder(GHOST_ORDER);
    ghost->SetCubeAlpha(GHOST_ALPHA);
    // Left hidden; the visuals bring it up a moment after each loop begins.
    ghost->GetGameObject()->SetActive(false);
    visuals->SetSomethingOnFinger(ghost->GetGameObject(), 0);
}
