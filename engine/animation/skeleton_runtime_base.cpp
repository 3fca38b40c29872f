/*
 * Turns a loaded skeleton into a tree of child objects and plays animations by writing their local
 * transforms and opacities. Awake or the first SetAnimation builds the part links in `_run`, which
 * all later posing goes through. SetAnimation resets the clock and poses time zero at once.
 * Advance then moves the clock, has ApplyPose write the pose, and reports completions last,
 * because a handler may change the very state being advanced. Switching off leaves `_run` as it
 * is, so a skeleton without a start animation resumes where it stopped.
 */
#include "engine/animation/skeleton_runtime_base.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/animation/pose_cache.h"
#include "engine/animation/skeleton_prefetch.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {
// Sixty float steps of 1/60 land a hair either side of 1 s; this close counts as there.
constexpr double EPSILON = 1e-5;
// CurrentAnimation returns a reference, so its no-animation case needs a string that outlives the
// call.
const std::string EMPTY;

// Looks at direct children only, and the first match wins when names repeat.
Transform* ChildNamed(Transform* parent, const std::string& name) {
    for (Transform* child : parent->Children())
        if (child->GetGameObject()->Name() == name) return child;
    return nullptr;
}
}  // namespace

SkeletonRuntimeBase::SkeletonRuntimeBase(std::string path) : skeletonPath(std::move(path)) {
    if (!skeletonPath.empty()) SkeletonPrefetch::Start(skeletonPath);
}

bool SkeletonRuntimeBase::SetAnimation(int track, std::string_view name, bool loop) {
    if (track != 0) {
        Log::Warning(Who() + ": only track 0 exists; ignored track " + std::to_string(track));
        return false;
    }
    // This may be what builds the parts, when the path was set after Awake.
    if (!EnsureBuilt()) {
        Log::Warning(Who() + ": no skeleton loaded to play '" + std::string(name) + "'");
        return false;
    }
    // The pointer leads into the data that `_run.data` owns, and EnsureBuilt loads that once, so
    // it stays valid for as long as the track keeps it.
    const SkeletonData::Animation* animation = _run.data->FindAnimation(name);
    if (!animation) {
        Log::Warning(Who() + ": no animation '" + std::string(name) + "' in " + skeletonPath);
        return false;
    }
    // Every refusal has returned by now, so a failed call leaves the running animation untouched.
    // The count also shows Complete a restart of the same animation, which comparing pointers
    // would miss.
    ++_run.changes;
    _run.animation = animation;
    // Segment indexes belong to one animation's tracks, so those of the previous one are dropped.
    _run.segments.assign(animation->tracks.size(), 0);
    _run.loop = loop;
    _run.playing = true;
    _run.time = 0;
    // Without this, parts keyed by the previous animation but not by this one would keep their
    // last pose.
    SetToSetupPose();
    ApplyPose(*animation, 0);
    return true;
}

void SkeletonRuntimeBase::ClearTrack(int track) {
    if (track != 0) {
        Log::Warning(Who() + ": only track 0 exists; ignored track " + std::to_string(track));
        return;
    }
    ++_run.changes;
    _run.animation = nullptr;
    _run.playing = false;
    _run.time = 0;
}

void SkeletonRuntimeBase::SetToSetupPose() {
    if (!_run.data) return;
    const auto& parts = _run.data->Parts();
    for (size_t i = 0; i < _run.parts.size() && i < parts.size(); ++i) {
        const SkeletonData::Part& setup = parts[i];
        const PartLink& link = _run.parts[i];
        if (Transform* t = link.transform.Get()) {
            // The asset is flat, so the depth already on the object is kept, here and in
            // ApplyPose.
            t->SetLocalPosition({setup.position.x, setup.position.y, t->LocalPosition().z});
            t->SetLocalScale({setup.scale.x, setup.scale.y, t->LocalScale().z});
            t->SetLocalRotation(setup.rotation);
        }
        // `visual` is a raw pointer; the owner's handle is what tells whether it may still be
        // followed.
        if (link.visualOwner) link.visual->SetOpacity(setup.opacity);
    }
}

bool SkeletonRuntimeBase::IsPlaying() const { return _run.animation && _run.playing; }

const std::string& SkeletonRuntimeBase::CurrentAnimation() const {
    return _run.animation ? _run.animation->name : EMPTY;
}

float SkeletonRuntimeBase::TrackTime() const { return static_cast<float>(_run.time); }

void SkeletonRuntimeBase::OnComplete(CompleteHandler handler) {
    // Held by a shared pointer so a handler may replace itself while it runs.
    _run.onComplete = handler ? std::make_shared<CompleteHandler>(std::move(handler)) : nullptr;
}

// Does not trigger a build, so it finds nothing until Awake or SetAnimation has made the parts.
Transform* SkeletonRuntimeBase::FindPart(std::string_view name) const {
    if (!_run.data) return nullptr;
    const int index = _run.data->FindPart(name);
    if (index < 0 || index >= static_cast<int>(_run.parts.size())) return nullptr;
    return _run.parts[index].transform.Get();
}

void SkeletonRuntimeBase::OnHandlesReissued(const HandleRemap& remap) {
    for (PartLink& part : _run.parts) {
        remap(part.transform);
        remap(part.visualOwner);
    }
}

void SkeletonRuntimeBase::Awake() {
    if (!skeletonPath.empty()) EnsureBuilt();
}

void SkeletonRuntimeBase::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Add(this);
    if (!startAnimation.empty()) SetAnimation(0, startAnimation, startLoop);
}

void SkeletonRuntimeBase::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Existing()) system->Remove(this);
}

bool SkeletonRuntimeBase::EnsureBuilt() {
    // An early call without a path or an object does not use up the single try.
    if (!_run.buildTried && !skeletonPath.empty() && GetGameObject()) {
        _run.buildTried = true;  // a bad asset is reported once, not on every call
        _run.data = SkeletonData::Load(skeletonPath);
        if (_run.data) Build();
    }
    return _run.data != nullptr;
}

void SkeletonRuntimeBase::Build() {
    const auto& parts = _run.data->Parts();
    _run.parts.assign(parts.size(), {});
    for (size_t i = 0; i < parts.size(); ++i) {
        const SkeletonData::Part& setup = parts[i];
        // Parents come earlier in the list, so their links are already filled. A root, or a part
        // whose parent was not made, hangs from the skeleton's own object.
        Transform* parent = setup.parent >= 0 ? _run.parts[setup.parent].transform.Get() : nullptr;
        if (!parent) parent = GetTransform();
        Transform* t = ChildNamed(parent, setup.name);
        const bool adopted = t != nullptr;
        if (!t) t = CreatePartObject(setup.name, parent);
        if (!t) {
            Log::Error(Who() + ": part '" + setup.name + "' was not made; it stays unposed");
            continue;
        }
        PartLink& link = _run.parts[i];
        link.transform = t;
        if (!setup.sprite.empty()) {
            // An adopted part keeps the visual it was cloned with.
            IOpacity* visual = adopted ? t->GetGameObject()->GetComponent<IOpacity>() : nullptr;
            if (!visual) visual = CreatePartVisual(*t->GetGameObject(), Sprite::Load(setup.sprite), setup.order);
            // A visual that is no component has no handle to guard it, so it is left unlinked.
            if (auto* owner = dynamic_cast<Component*>(visual)) {
                link.visualOwner = owner;
                link.visual = visual;
            } else if (visual) {
                Log::Error(Who() + ": the visual of part '" + setup.name + "' is not a component; it stays unposed");
            }
        }
    }
    SetToSetupPose();
}

Transform* SkeletonRuntimeBase::CreatePartObject(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->GetTransform();
}

void SkeletonRuntimeBase::ApplyPose(const SkeletonData::Animation& animation, float time, PoseCache* poses) {
    const size_t partCount = _run.parts.size();
    const size_t trackCount = std::min(animation.tracks.size(), _run.segments.size());
    const SkeletonData::Track* tracks = animation.tracks.data();
    uint32_t* segments = _run.segments.data();
    // Values is given no length for `segments`, so it is asked only when there is one for every
    // track.
    const Vec2* shared =
        poses && trackCount == animation.tracks.size() ? poses->Values(_run.data, animation, time, segments) : nullptr;
    const PartLink* parts = _run.parts.data();
    // A part's tracks sit together, so its handles are resolved once for the run of them. Nothing
    // posed here can destroy an object before the frame ends, so the pointers hold meanwhile.
    size_t linked = SIZE_MAX;
    Transform* t = nullptr;
    IOpacity* visual = nullptr;
    for (size_t i = 0; i < trackCount; ++i) {
        const SkeletonData::Track& track = tracks[i];
        // A negative index would become a huge number here, so the one test below covers both
        // ends.
        const size_t part = static_cast<size_t>(track.part);
        if (part >= partCount) continue;
        if (part != linked) {
            linked = part;
            t = parts[part].transform.Get();
            visual = parts[part].visualOwner ? parts[part].visual : nullptr;
        }
        const Vec2 v = shared ? shared[i] : SkeletonData::Sample(track, time, segments[i]);
        using P = SkeletonData::Property;
        switch (track.property) {
            case P::Opacity:
                if (visual) visual->SetOpacity(v.x);
                break;
            // A null `t`: game code destroyed the part; the rest still plays.
            case P::Position:
                if (t) t->SetLocalPosition({v.x, v.y, t->LocalPosition().z});
                break;
            case P::Scale:
                if (t) t->SetLocalScale({v.x, v.y, t->LocalScale().z});
                break;
            case P::Rotation:
                if (t) t->SetLocalRotation(v.x);
                break;
        }
    }
}

void SkeletonRuntimeBase::Advance(float deltaTime, PoseCache* poses) {
    if (!IsPlaying()) return;
    const SkeletonData::Animation& animation = *_run.animation;
    const double before = _run.time;
    _run.time += static_cast<double>(deltaTime) * std::max(timeScale, 0.0f);
    const double duration = animation.duration;
    if (!_run.loop) {
        // With a duration of 0.4, a time of 0.399995 counts as the end; the time is then set to
        // exactly 0.4.
        if (_run.time + EPSILON < duration) {
            ApplyPose(animation, static_cast<float>(_run.time), poses);
            return;
        }
        _run.time = duration;
        // Cleared before Complete, so an animation started by the handler stays playing.
        _run.playing = false;
        ApplyPose(animation, static_cast<float>(duration), poses);
        Complete();
        return;
    }
    // Also keeps a zero duration out of the divisions below.
    if (duration <= EPSILON) {
        // A looping pose: it completes once a frame rather than without end.
        ApplyPose(animation, 0, poses);
        Complete();
        return;
    }
    // Duration 0.4, time going from 0.3 to 0.9: the loop counts are 0 and 2, the pose is taken at
    // 0.1 and the handler runs twice. Both counts use the same tolerance, so a loop counted
    // slightly early in one frame is not counted again in the next.
    const double loopsBefore = std::floor((before + EPSILON) / duration);
    const double loopsAfter = std::floor((_run.time + EPSILON) / duration);
    // A loop counted early gives a slightly negative remainder: 0.399995 of 0.4 counts as one loop
    // and leaves -0.000005, which is raised to 0.
    const double local = std::max(0.0, _run.time - loopsAfter * duration);
    ApplyPose(animation, static_cast<float>(local), poses);
    // The pose is written once, for the final time, however many loops the step crossed.
    for (double k = loopsBefore; k < loopsAfter; ++k)
        if (!Complete()) return;
}

// Returns whether Advance may go on reporting loops. Without a handler nothing can have changed,
// so the answer is yes.
bool SkeletonRuntimeBase::Complete() {
    if (!_run.onComplete) return true;
    const unsigned changes = _run.changes;
    // This copy keeps the function alive until it returns; a replacement set meanwhile runs from
    // the next completion on.
    const std::shared_ptr<CompleteHandler> handler = _run.onComplete;
    (*handler)(_run.animation->name);
    // The handler may have changed the track, or switched off or destroyed the skeleton: its loop is over.
    return _run.changes == changes && IsActiveAndEnabled() && !IsDestroyPending();
}

std::string SkeletonRuntimeBase::Who() const {
    return "skeleton '" + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) + "'";
}

}  // namespace engine
