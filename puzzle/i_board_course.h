#pragma once
// The tutorial as the board and its pieces see it: whether a tutorial is passed or running, and
// the prompt to take down or bring back as a piece is picked up, let go or dropped. The tutorial
// (CourseManager) registers itself as `inst` when it wakes; without one no tutorial runs.

#include "common/course_type.h"
#include "engine/core/ref.h"

class IBoardCourse {
public:
    static inline engine::Ref<IBoardCourse> inst;

    virtual ~IBoardCourse() = default;
    virtual bool IsCoursePass(CourseType type) const = 0;
    virtual bool IsOnCourse(CourseType type) = 0;
    // Shows the prompt again (a piece flew back to the tray).
    virtual void CheckCourse(bool isCheckNewElement) = 0;
    // A piece has landed: the tutorial's board may be finished.
    virtual void CheckCourseFinish() = 0;
    // Takes the prompt down (a piece was picked up).
    virtual void CloseCourse() = 0;
};
