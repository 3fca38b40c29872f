#pragma once
// The tutorial's prompt: a finger that drags from a tray slot to the gap on the board again and
// again, carrying a see-through copy of the piece (the ghost) where the real piece would float for
// the player's drag habit, and a soft light on the slot to drag from. Made from the "Course" template under the tutorial's manager. Positions are world positions.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/sequence.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

class Course : public engine::Component {
public:
    ENGINE_COMPONENT(Course)

    // Parts of the template.
    static constexpr const char* FINGER = "Finger";
    static constexpr const char* PARTICLE = "Light";
    static constexpr const char* MASK = "Mask";
    static constexpr const char* BUBBLE = "Bubble";
    static constexpr const char* DESC = "Bubble/Desc";
    static constexpr const char* EXTRA = "Extra";

    // The finger's loop: a pause at the slot, the drag, a pause at the gap.
    static constexpr float LEAD_IN_SECONDS = 0.6f;
    static constexpr float HOLD_SECONDS = 0.5f;
    // The light comes, and the ghost shows, this long after each loop starts.
    static constexpr double LIGHT_DELAY_SECONDS = 0.3;
    static constexpr float GHOST_DELAY_SECONDS = 0.3f;
    // Where a ghost waits between loops: far off screen.
    static constexpr engine::Vec3 PARKED{1000, 0, 0};

    engine::Ref<engine::GameObject> finger;
    engine::Ref<engine::GameObject> particle;
    engine::Ref<engine::GameObject> mask;
    engine::Ref<engine::TextLabel> txtDesc;
    engine::Ref<engine::GameObject> extraImg;
    engine::Ref<engine::GameObject> sthOnFinger;  // the ghost, if any
    engine::Sequence fingerMoveSq;

    void Awake() override;
    void OnEnable() override;
    // After the tweens have moved the finger this frame, so that the ghost keeps up with it.
    void LateUpdate() override;

    void OnCourseForSingleFingerMove(engine::Vec3 startPos, engine::Vec3 endPos, float duration);
    // `thing` becomes the ghost; the time is not used.
    void SetSomethingOnFinger(engine::GameObject* thing, float destroyTime);
    void OnLight(engine::Vec3 pos);
    void SetLightActive(bool flag);
    void CloseCourse();

    // What shows now (the harness and the tests read these).
    bool FingerShown() const;
    bool LightShown() const;
    bool GhostShown() const;
    // The loop's drag: where it starts and ends and how long it takes.
    engine::Vec3 DragStart() const { return _start; }
    engine::Vec3 DragEnd() const { return _end; }
    float DragSeconds() const { return _duration; }

private:
    void OnLoopStart();
    void OnLoopEnd();
    engine::Routine LightAfterDelay();
    void StopLightPulse();
    // The tray slot the light marks: the one of the tutorial's current step.
    engine::Vec3 LightSlot() const;

    float _clock = 0;  // seconds since the loop last started
    engine::RoutineHandle _lightDelay;
    engine::Vec3 _start, _end;
    float _duration = 0;
};
