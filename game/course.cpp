/*
 * Plays the tutorial's looping drag prompt, in which a finger travels from start to end carrying a
 * ghost piece while a light pulses on a slot. OnCourseForSingleFingerMove builds the sequence,
 * whose callbacks run OnLoopStart and OnLoopEnd, and the latter restarts it until CloseCourse
 * kills it. SetSomethingOnFinger supplies the ghost, which LateUpdate shows after a delay and
 * keeps at the finger. The delay runs on _clock, which both a loop's start and a new ghost set
 * back to zero.
 */
#include "game/course.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/text_label.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "framework/template_parts.h"
#include "player/user_game_data_manager.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"

namespace {

constexpr float PULSE_SCALE = 1.18f;
constexpr float PULSE_SECONDS = 0.45f;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// An active object under an inactive parent counts as not shown, as does an empty reference.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

void Course::Awake() {
    finger = VexFramework::FindPartObject(*this, FINGER);
    particle = VexFramework::FindPartObject(*this, PARTICLE);
    mask = VexFramework::FindPartObject(*this, MASK);
    txtDesc = VexFramework::FindPart<engine::TextLabel>(*this, DESC);
    extraImg = VexFramework::FindPartObject(*this, EXTRA);
}

void Course::OnEnable() {
    if (engine::Transform* bubble = GetTransform()->Find(BUBBLE)) bubble->GetGameObject()->SetActive(false);
}

void Course::LateUpdate() {
    engine::GameObject* ghost = sthOnFinger.Get();
    const engine::GameObject* pointer = finger.Get();
    if (!ghost) return;
    if (ghost->ActiveSelf() && pointer) {
        // The ghost is the piece as the drag would show it: at the finger, lifted as the real one.
        const engine::Vec3 at = pointer->GetTransform()->Position();
        ghost->GetTransform()->SetPosition(at);
        // The lift follows only the vertical travel since the start: from y 2 to y 5 it is passed
        // 3.
        if (auto* piece = ghost->GetComponent<BlockGroup>()) piece->ShowAsDragged(at.y - _start.y);
    }
    _clock += engine::Time::DeltaTime();
    ghost->SetActive(_clock > GHOST_DELAY_SECONDS);
}

void Course::OnCourseForSingleFingerMove(engine::Vec3 startPos, engine::Vec3 endPos, float duration) {
    engine::GameObject* pointer = finger.Get();
    if (!pointer) return;
    _start = startPos;
    _end = endPos;
    _duration = duration;
    pointer->SetActive(true);
    // The finger's old tween and the old sequence both go before new ones are made, or two prompts
    // would pull the finger at once.
    engine::Tweens::Kill(pointer->GetTransform());
    pointer->GetTransform()->SetPosition(startPos);
    fingerMoveSq.Kill();

    // The callbacks hold a reference they check rather than a bare this, so one that fires after
    // the component is gone does nothing.
    const engine::Ref<Course> self(this);
    fingerMoveSq = engine::Tweens::NewSequence();
    fingerMoveSq.AppendInterval(LEAD_IN_SECONDS)
        .Append(engine::Tweens::Move(pointer->GetTransform(), endPos, duration).SetEase(engine::Ease::InOutCubic))
        .AppendInterval(HOLD_SECONDS)
        .SetAutoKill(false)
        .SetTarget(engine::Ref<engine::Object>(this))
        .OnPlay([self] {
            if (Course* course = self.Get()) course->OnLoopStart();
        })
        .OnComplete([self] {
            if (Course* course = self.Get()) course->OnLoopEnd();
        });
}

void Course::OnLoopStart() {
    if (engine::GameObject* ghost = sthOnFinger.Get()) {
        ghost->SetActive(false);
        _clock = 0;
    }
    // A light still pending from an earlier start is dropped, so only one delay runs at a time.
    StopRoutine(_lightDelay);
    _lightDelay = StartRoutine(LightAfterDelay());
}

engine::Routine Course::LightAfterDelay() {
    co_await engine::Wait(LIGHT_DELAY_SECONDS);
    // The slot is looked up after the wait, so it reflects the tutorial step at that moment.
    OnLight(LightSlot());
}

// The slot is one past the stored step: step 0 lights touchFields[1], and with three fields step 2
// gives 3, which is out of range and falls back to the finger's start. Negative slots are rejected
// before the cast to size_t, which would turn them into huge indexes.
engine::Vec3 Course::LightSlot() const {
    const GameField* field = GameField::inst.Get();
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!field || !profile) return _start;
    const int32_t slot = profile->data.tutorialStep + 1;
    if (slot < 0 || static_cast<size_t>(slot) >= field->touchFields.size()) return _start;
    const engine::Transform* t = field->touchFields[static_cast<size_t>(slot)].Get();
    return t ? t->Position() : _start;
}

void Course::OnLoopEnd() {
    if (engine::GameObject* ghost = sthOnFinger.Get()) {
        // LateUpdate does not move a hidden ghost, so without parking it would reappear where the
        // last loop ended.
        ghost->GetTransform()->SetPosition(PARKED);
        ghost->SetActive(false);
    }
    SetLightActive(false);
    // The prompt loops until it is closed.
    fingerMoveSq.Restart();
}

// The course takes ownership: a replaced ghost is destroyed here and the last one in CloseCourse.
// Passing the same object again keeps it and only restarts its delay, and null just removes the
// old one.
void Course::SetSomethingOnFinger(engine::GameObject* thing, float /*destroyTime*/) {
    if (engine::GameObject* old = sthOnFinger.Get(); old && old != thing) engine::Destroy(old);
    sthOnFinger = thing;
    _clock = 0;
}

void Course::OnLight(engine::Vec3 pos) {
    engine::GameObject* light = particle.Get();
    if (!light) return;
    light->GetTransform()->SetPosition(pos);
    SetLightActive(true);
}

void Course::SetLightActive(bool flag) {
    engine::GameObject* light = particle.Get();
    if (!light) return;
    // The pulse loops without end, so it is killed on hiding too, and on showing again so that
    // pulses do not pile up.
    StopLightPulse();
    light->SetActive(flag);
    if (!flag) return;
    // A soft pulse, so the slot reads as "start here".
    light->GetTransform()->SetLocalScale(engine::Vec3::One());
    // Scale goes from 1 to 1.18 in 0.45 seconds and back in the same time, 0.9 seconds a cycle.
    engine::Tweens::Scale(light->GetTransform(), {PULSE_SCALE, PULSE_SCALE, 1}, PULSE_SECONDS)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void Course::StopLightPulse() {
    if (engine::GameObject* light = particle.Get()) engine::Tweens::Kill(light->GetTransform());
}

void Course::CloseCourse() {
    if (engine::GameObject* pointer = finger.Get()) {
        engine::Tweens::Kill(pointer->GetTransform());
        pointer->SetActive(false);
    }
    fingerMoveSq.Kill();
    fingerMoveSq = {};
    SetShown(mask, false);
    SetLightActive(false);
    if (engine::Transform* bubble = GetTransform()->Find(BUBBLE)) bubble->GetGameObject()->SetActive(false);
    if (engine::GameObject* ghost = sthOnFinger.Get()) engine::Destroy(ghost);
    sthOnFinger = nullptr;
    // A pending delay would otherwise switch the light on again after the prompt has closed.
    StopRoutine(_lightDelay);
}

bool Course::FingerShown() const { return Shown(finger); }

bool Course::LightShown() const { return Shown(particle); }

bool Course::GhostShown() const { return Shown(sthOnFinger); }
