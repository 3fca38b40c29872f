#pragma once
// The tutorials: which have been passed (the profile's flags), whether one is running now, and the
// prompt that guides the first placements. Placed in the game scene; its visuals come from the
// "Course" template when the registry has one.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/simple_singleton.h"
#include "common/course_type.h"
#include "puzzle/i_board_course.h"

namespace engine {
class GameObject;
}
class BlockGroup;
class Course;
class GameField;

class CourseManager : public VexFramework::SimpleSingleton<CourseManager>, public IBoardCourse {
public:
    ENGINE_COMPONENT(CourseManager)
    static constexpr const char* COURSE_TEMPLATE = "Course";
    static constexpr int32_t FIRST_PIECE = 7;    // the vertical three
    static constexpr int32_t SECOND_PIECE = 23;  // the horizontal four
    static constexpr int32_t FIRST_GIFT_MAX_CASH = 100;  // fen: the gift comes to a balance of at most 1 yuan
    static constexpr double DEMONSTRATION_DELAY_SECONDS = 1;
    // The prompt's drag and the square in the middle of both boards' gaps (the four's middle lies
    // half a square right of it). The finger ends where the piece it drags sits over the gap: on
    // that square for the regular drag, below it for the offset drag (square 67 for the three).
    static constexpr float PROMPT_SECONDS = 1;
    static constexpr int32_t GAP_CENTRE = 40;
    static constexpr int GHOST_ORDER = 10;
    static constexpr float GHOST_ALPHA = 0.7f;

    engine::Ref<Course> course;           // the tutorial visuals, made on first need
    engine::Ref<BlockGroup> blockGroup;   // the ghost's template, made on first need
    int32_t test = 0;  // next demonstration board of the scripted mode

    // Registers with the board as its tutorial.
    void OnAwake() override;
    void Inits();
    bool IsCoursePass(CourseType type) const override;
    void PassCourse(CourseType type);
    bool IsOnCourse(CourseType type) override;
    void CheckCourse(bool isCheckNewElement = false) override;
    void CheckCourseFinish() override;
    void CloseCourse() override;
    void SpawnCourse();
    // Lays the second board once the first one is gone (nothing in the game calls it).
    void SpawnBlockCourse();
    // The prompt routine is running (waiting for its frame or showing).
    bool IsPrompting() const { return _prompt.IsRunning(); }

private:
    void SetUpFirstBoard(GameField& field);
    engine::Routine PromptRoutine();
    // The ghost: a see-through copy of the first offered piece at board size, handed to the finger.
    void MakeGhost(GameField& field);
    engine::Routine SecondBoardRoutine();
    engine::Routine DemonstrationBoardRoutine();
    engine::RoutineHandle _prompt;
    engine::RoutineHandle _secondBoard;
};
