#pragma once
// SkeletonRuntimeBase: plays a SkeletonData on one track (track 0) by posing one child object per
// part. What each part shows is up to the subclass (CreatePartVisual): sprites in the world, images
// in the user interface. Advanced in the animation phase on game time while active and enabled.
//
// The parts are built in Awake from `skeletonPath` (or on first use when the path was set after
// Awake). A part adopts an existing child of its name, so a copy of a live skeleton reuses the
// parts it was cloned with and a copy of a template builds its own.
//
// Timing: a one-shot animation completes when its time reaches its duration, holds its last pose
// and stops; a looping one completes at the end of every loop and goes on. The completion handler
// runs once per completion, inside the animation phase; it may set another animation, clear the
// track, deactivate or destroy the object.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/skeleton_data.h"
#include "engine/core/component.h"
#include "engine/core/opacity.h"
#include "engine/core/ref.h"

namespace engine {

class PoseCache;
class Sprite;
class Transform;

class SkeletonRuntimeBase : public Component {
public:
    using CompleteHandler = std::function<void(const std::string& animation)>;

    SkeletonRuntimeBase() = default;
    // Starts reading the file in the background (see SkeletonPrefetch): a skeleton made on an object that
    // wakes later, a pooled effect's template or a hidden tip, finds it parsed.
    explicit SkeletonRuntimeBase(std::string path);

    // The skeleton asset; set before the first activation or the first SetAnimation.
    std::string skeletonPath;
    // Played on every activation when not empty.
    std::string startAnimation;
    bool startLoop = false;
    // Multiplies game time for this skeleton (negative counts as 0).
    float timeScale = 1;

    // Starts `name` from its first frame on track 0, the parts not keyed by it in the set-up pose.
    // False (logged, nothing changes) for an unknown name, a skeleton that did not load, or a
    // track other than 0.
    bool SetAnimation(int track, std::string_view name, bool loop);
    // Stops track 0 where it is: the pose stays, no completion runs. Other tracks: logged, no-op.
    void ClearTrack(int track);
    // Puts every part back in its set-up pose. A playing animation poses them again next frame.
    void SetToSetupPose();
    // True while an animation runs: looping, or one-shot and not yet complete.
    bool IsPlaying() const;
    // The animation on track 0 (kept after a one-shot completes), empty after ClearTrack.
    const std::string& CurrentAnimation() const;
    // Seconds played since SetAnimation, loops included; a one-shot stops at its duration.
    float TrackTime() const;
    // Runs at each completion; replaces the previous handler. A copy of the component has none.
    void OnComplete(CompleteHandler handler);

    // The loaded skeleton, or nullptr.
    const SkeletonData* Data() const { return _run.data.get(); }
    // A part's object by part name, or nullptr.
    Transform* FindPart(std::string_view name) const;

    // A subclass overriding these calls them: they build the parts and join the animation pass.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnHandlesReissued(const HandleRemap& remap) override;

protected:
    // Makes the object of one part under `parent`; the world version makes a plain game object, a
    // user-interface one a RectTransform. Called once per part not adopted, parents first.
    virtual Transform* CreatePartObject(const std::string& name, Transform* parent);
    // Makes what `part` shows: a component on `part` drawing `sprite` (nullptr when it could not be
    // loaded) at drawing `order` among the parts. Returns its opacity, or nullptr for no visual.
    // Called once per part that names a sprite, while the parts are built.
    virtual IOpacity* CreatePartVisual(GameObject& part, std::shared_ptr<Sprite> sprite, int order) = 0;

private:
    friend class AnimationSystem;
    // `poses` (may be null) shares a pose with the pass's other skeletons at the same moment.
    void Advance(float deltaTime, PoseCache* poses);
    bool EnsureBuilt();
    void Build();
    void ApplyPose(const SkeletonData::Animation& animation, float time, PoseCache* poses = nullptr);
    bool Complete();
    std::string Who() const;

    struct PartLink {
        Ref<Transform> transform;
        Ref<Component> visualOwner;  // guards `visual`, which lives on that component
        IOpacity* visual = nullptr;
    };
    // What a running skeleton holds; a copy of the component starts without it.
    struct Run {
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }

        std::shared_ptr<const SkeletonData> data;
        std::vector<PartLink> parts;
        // Per track of `animation`: the key its last sample started from (see SkeletonData::Sample).
        std::vector<uint32_t> segments;
        bool buildTried = false;
        const SkeletonData::Animation* animation = nullptr;
        bool loop = false;
        bool playing = false;
        double time = 0;
        unsigned changes = 0;  // bumped by every SetAnimation and ClearTrack
        std::shared_ptr<CompleteHandler> onComplete;
    };
    Run _run;
};

}  // namespace engine
