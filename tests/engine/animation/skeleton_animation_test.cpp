/*
 * Builds puppets from skeleton files, plays their animations frame by frame and checks the
 * resulting part transforms, opacities and completion calls. Most tests share one puppet, whose
 * "wave" lasts 30 frames and whose "nod" lasts 15, so expected poses can be worked out from the
 * keys. A skeleton makes its parts when its object wakes and poses them as frames pass; setting an
 * animation or the set-up pose also acts at once. Other tests cover cloning, a subclass with its
 * own visuals, key sampling without an engine, refused assets, reading files ahead on a thread,
 * and a real asset drawn to the end.
 */
#include "engine/animation/skeleton_animation.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "animation_test_fixture.h"
#include "engine/animation/skeleton_data.h"
#include "engine/animation/skeleton_prefetch.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// A body with an animated arm and a hat without a sprite. "wave" keys only the arm, "nod" only
// the body; the arm's rotation has two segments so a wrong segment shows.
constexpr const char* PUPPET = R"({
  "parts": [
    {"name": "body", "position": [1, 2], "rotation": 10, "opacity": 0.8, "sprite": "sprites/sparkle.svg"},
    {"name": "arm", "parent": "body", "position": [0.5, 0], "sprite": "sprites/sparkle.svg", "order": 3},
    {"name": "hat", "parent": "body", "position": [0, 1]}
  ],
  "animations": [
    {"name": "wave", "duration": 0.5, "tracks": {"arm": {
      "position": [[0, 0, 0], [0.5, 1, 2]],
      "rotation": [[0, 0], [0.1, 30], [0.5, -10]],
      "scale": [[0, 1], [0.5, 2, 3]],
      "opacity": [[0.25, 1], [0.5, 0]]}}},
    {"name": "nod", "duration": 0.25, "tracks": {"body": {"rotation": [[0, 0], [0.25, 90]]}}}
  ]
})";

// Makes puppets from the shared text. The file is written again on each call under the same name,
// so all puppets of a test load the same path.
class SkeletonAnimationTest : public AnimationTest {
protected:
    // Without an owner the puppet gets a new active object and has its parts on return. The
    // template test passes its own object, which is not awake.
    SkeletonAnimation* MakePuppet(GameObject* owner = nullptr) {
        if (!owner) owner = GameObject::Create("puppet");
        return owner->AddComponent<SkeletonAnimation>(WriteSkeleton("puppet", PUPPET));
    }
    // Works only for parts with a sprite: "hat" has no renderer, and the null pointer would be
    // dereferenced.
    static float Opacity(const Transform* part) { return part->GetGameObject()->GetComponent<SpriteRenderer>()->Opacity(); }
};

// Compares x and y; z is left unchecked, as the skeleton files give two numbers for a position.
void ExpectVec(Vec3 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-3);
    EXPECT_NEAR(actual.y, y, 1e-3);
}

TEST_F(SkeletonAnimationTest, PartsAreBuiltInTheSetupPose) {
    SkeletonAnimation* puppet = MakePuppet();
    Transform* body = puppet->FindPart("body");
    Transform* arm = puppet->FindPart("arm");
    Transform* hat = puppet->FindPart("hat");
    // No frame has been stepped: the parts exist as soon as the component is added.
    ASSERT_TRUE(body && arm && hat);
    EXPECT_EQ(body->Parent(), puppet->GetTransform());
    EXPECT_EQ(arm->Parent(), body);
    EXPECT_EQ(hat->Parent(), body);
    ExpectVec(body->LocalPosition(), 1, 2);
    EXPECT_FLOAT_EQ(body->LocalRotation(), 10);
    EXPECT_FLOAT_EQ(Opacity(body), 0.8f);
    EXPECT_EQ(hat->GetGameObject()->GetComponent<SpriteRenderer>(), nullptr) << "a part without a sprite shows nothing";
    EXPECT_EQ(arm->GetGameObject()->GetComponent<SpriteRenderer>()->sortingOrder, 3);
    EXPECT_FALSE(puppet->IsPlaying());
}

TEST_F(SkeletonAnimationTest, KeyframesInterpolateLinearly) {
    struct Case {
        int frames;
        float x, y, rotation, scaleX, scaleY, opacity;
    };
    // Frames are sixtieths of a second. At 24 frames, 0.4 s, the rotation is 30 - 40 * 0.3 / 0.4 =
    // 0 and the opacity is 1 - 0.15 / 0.25 = 0.4. The keyed position replaces the arm's set-up x
    // of 0.5 and is not added to it: 3 frames give 0.1, not 0.6. A scale key with one number
    // applies to both axes.
    const Case cases[] = {
        {3, 0.1f, 0.2f, 15, 1.1f, 1.2f, 1},     // mid first rotation segment; opacity holds its first key
        {15, 0.5f, 1.0f, 15, 1.5f, 2.0f, 1},    // mid second rotation segment
        {24, 0.8f, 1.6f, 0, 1.8f, 2.6f, 0.4f},  // opacity between its two keys
    };
    SkeletonAnimation* puppet = MakePuppet();
    Transform* arm = puppet->FindPart("arm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Setting the animation again starts it from zero, so each case counts its own frames and
        // not those of the case before.
        ASSERT_TRUE(puppet->SetAnimation(0, "wave", false));
        Frames(c.frames);
        ExpectVec(arm->LocalPosition(), c.x, c.y);
        EXPECT_NEAR(arm->LocalRotation(), c.rotation, 1e-3);
        ExpectVec(arm->LocalScale(), c.scaleX, c.scaleY);
        EXPECT_NEAR(Opacity(arm), c.opacity, 1e-3);
        EXPECT_FLOAT_EQ(puppet->FindPart("body")->LocalRotation(), 10) << "a part the animation does not key";
    }
}

TEST_F(SkeletonAnimationTest, SkeletonsShareAPoseOnlyAtTheSameMomentOfTheSameAnimation) {
    // A frame's skeletons playing one animation at one moment share its pose; one a moment behind, or one
    // playing another animation at the same moment, keeps its own.
    SkeletonAnimation* first = MakePuppet();
    SkeletonAnimation* second = MakePuppet();
    SkeletonAnimation* nodding = MakePuppet();
    SkeletonAnimation* late = MakePuppet();
    ASSERT_TRUE(first->SetAnimation(0, "wave", false));
    ASSERT_TRUE(second->SetAnimation(0, "wave", false));
    ASSERT_TRUE(nodding->SetAnimation(0, "nod", false));
    // The three early puppets run 12 + 3 = 15 frames, 0.25 s, while the late one runs only the
    // last 3, 0.05 s. A pose shared by animation alone would give the late one x = 0.5 instead of
    // 0.1.
    Frames(12);
    ASSERT_TRUE(late->SetAnimation(0, "wave", false));
    Frames(3);
    for (SkeletonAnimation* puppet : {first, second}) {
        ExpectVec(puppet->FindPart("arm")->LocalPosition(), 0.5f, 1.0f);
        ExpectVec(puppet->FindPart("arm")->LocalScale(), 1.5f, 2.0f);
        EXPECT_FLOAT_EQ(puppet->FindPart("body")->LocalRotation(), 10);
    }
    ExpectVec(late->FindPart("arm")->LocalPosition(), 0.1f, 0.2f);
    ExpectVec(late->FindPart("arm")->LocalScale(), 1.1f, 1.2f);
    // 15 frames are exactly nod's 0.25 s. Had it been given wave's pose, the body would have
    // stayed at 10.
    EXPECT_NEAR(nodding->FindPart("body")->LocalRotation(), 90, 1e-3) << "nod has ended on its last key";
    ExpectVec(nodding->FindPart("arm")->LocalPosition(), 0.5f, 0);  // nod does not key the arm
}

TEST_F(SkeletonAnimationTest, CompletionRunsOncePerPlayOrOncePerLoop) {
    struct Case {
        const char* name;
        bool loop;
        float timeScale;
        int frames;
        int completions;
        bool playing;
    };
    // "nod" lasts 15 frames, so 60 frames make four loops. At a time scale of 20, three frames
    // advance 3 * 20 / 60 = 1 s, also four loops, so a frame that passes several ends must report
    // each of them.
    const Case cases[] = {
        {"one-shot, a frame early", false, 1, 14, 0, true},
        {"one-shot, on time", false, 1, 15, 1, false},
        {"one-shot, long after", false, 1, 60, 1, false},
        {"looping, a frame early", true, 1, 14, 0, true},
        {"looping, four loops", true, 1, 60, 4, true},
        {"looping, several loops in a frame", true, 20, 3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* puppet = MakePuppet();
        std::vector<std::string> completed;
        puppet->OnComplete([&completed](const std::string& animation) { completed.push_back(animation); });
        puppet->timeScale = c.timeScale;
        ASSERT_TRUE(puppet->SetAnimation(0, "nod", c.loop));
        Frames(c.frames);
        EXPECT_EQ(static_cast<int>(completed.size()), c.completions);
        // front() on an empty vector is undefined, and two cases expect no completion.
        if (!completed.empty()) {
            EXPECT_EQ(completed.front(), "nod");
        }
        EXPECT_EQ(puppet->IsPlaying(), c.playing);
        EXPECT_EQ(puppet->CurrentAnimation(), "nod");
        if (!c.loop && c.completions) {
            EXPECT_FLOAT_EQ(puppet->FindPart("body")->LocalRotation(), 90) << "a one-shot holds its last pose";
        }
        // The handler refers to this iteration's vector, so the puppet has to go before the vector
        // does.
        Destroy(puppet->GetGameObject());
        Frames(1);
    }
}

TEST_F(SkeletonAnimationTest, TheCompletionHandlerMayChangeTheTrack) {
    SkeletonAnimation* puppet = MakePuppet();
    std::vector<std::string> completed;
    puppet->OnComplete([&](const std::string& animation) {
        completed.push_back(animation);
        // The third call falls inside the frame that passes two loop ends, at 0.75 s and at 1 s.
        // The size test also makes the switch happen once, since wave's own completion is the
        // fourth entry.
        if (completed.size() == 3) puppet->SetAnimation(0, "wave", false);
    });
    puppet->timeScale = 20;  // 1/3 s a frame: "nod" loops once, once, then twice in the third frame
    puppet->SetAnimation(0, "nod", true);
    Frames(3);
    EXPECT_EQ(completed, (std::vector<std::string>{"nod", "nod", "nod"}))
        << "the loop the handler replaced reports no more, even within the frame";
    EXPECT_EQ(puppet->CurrentAnimation(), "wave");
    // "wave" lasts 0.5 s and a frame advances 1/3 s, so it takes two frames to complete.
    Frames(2);
    EXPECT_EQ(completed, (std::vector<std::string>{"nod", "nod", "nod", "wave"}));
}

TEST_F(SkeletonAnimationTest, ClearTrackKeepsThePoseAndSetupPoseRestoresIt) {
    SkeletonAnimation* puppet = MakePuppet();
    int completions = 0;
    puppet->OnComplete([&completions](const std::string&) { ++completions; });
    Transform* arm = puppet->FindPart("arm");
    Transform* body = puppet->FindPart("body");
    puppet->SetAnimation(0, "wave", false);
    // Half way through "wave", so the arm is at (0.5, 1) and the animation still has an end to
    // miss.
    Frames(15);
    puppet->ClearTrack(0);
    EXPECT_FALSE(puppet->IsPlaying());
    EXPECT_EQ(puppet->CurrentAnimation(), "");
    // Longer than the rest of "wave": a track that was only hidden would move the arm or complete
    // in this time.
    Frames(60);
    ExpectVec(arm->LocalPosition(), 0.5f, 1.0f);
    EXPECT_EQ(completions, 0) << "a cleared animation never completes";

    // The checks follow without a frame, so the set-up values must be written by the call itself.
    puppet->SetToSetupPose();
    ExpectVec(arm->LocalPosition(), 0.5f, 0);
    EXPECT_FLOAT_EQ(arm->LocalRotation(), 0);
    ExpectVec(arm->LocalScale(), 1, 1);
    EXPECT_FLOAT_EQ(Opacity(arm), 1);

    puppet->SetAnimation(0, "nod", false);
    // Twice the length of "nod", which leaves the body held at its last key of 90.
    Frames(30);
    ASSERT_FLOAT_EQ(body->LocalRotation(), 90);
    puppet->SetAnimation(0, "wave", false);
    // "wave" has no track for the body, so without the reset it would keep nod's 90 degrees. No
    // frame is stepped: SetAnimation itself restores it.
    EXPECT_FLOAT_EQ(body->LocalRotation(), 10) << "a new animation starts from the set-up pose for what it does not key";
}

TEST_F(SkeletonAnimationTest, ClonesBuildOrReuseTheirOwnParts) {
    GameObject* prototype = GameObject::CreateTemplate("puppet");
    SkeletonAnimation* templated = MakePuppet(prototype);
    templated->startAnimation = "wave";
    EXPECT_EQ(prototype->GetTransform()->ChildCount(), 0) << "a template is never awake, so it has no parts";

    // Instantiate on a component clones its whole object and returns the matching component of the
    // clone.
    auto* a = Instantiate(templated);
    auto* b = Instantiate(templated);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->FindPart("arm") && b->FindPart("arm"));
    EXPECT_TRUE(a->FindPart("arm")->IsChildOf(a->GetTransform()));
    EXPECT_TRUE(b->FindPart("arm")->IsChildOf(b->GetTransform()));
    EXPECT_TRUE(a->IsPlaying()) << "the start animation plays on activation";

    // Cleared before any frame, while the arm is already at wave's first key. That is why it is
    // expected at (0, 0) and not at its set-up position of (0.5, 0).
    b->ClearTrack(0);
    Frames(15);
    ExpectVec(a->FindPart("arm")->LocalPosition(), 0.5f, 1.0f);
    ExpectVec(b->FindPart("arm")->LocalPosition(), 0, 0);

    // Unlike the template, this source is awake and has parts, which are cloned along with it.
    // Building them again would give two bodies and four renderers instead of one and two.
    auto* copy = Instantiate(a);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform()->ChildCount(), 1) << "the copy adopts the body it was cloned with";
    EXPECT_EQ(copy->FindPart("body")->ChildCount(), 2);
    std::vector<SpriteRenderer*> renderers;
    copy->GetGameObject()->GetComponentsInChildren(renderers);
    EXPECT_EQ(renderers.size(), 2u) << "and its visuals";
}

// Stands in for a user-interface skeleton: it makes its own part objects and visuals.
class FakeImage : public Component, public IOpacity {
public:
    ENGINE_COMPONENT(FakeImage)
    float Opacity() const override { return alpha; }
    // Receives the opacity from the skeleton, both the set-up value and the animated one.
    void SetOpacity(float a) override { alpha = a; }
    // Starts outside the range of an opacity, so a value that was never set cannot pass for a real
    // one.
    float alpha = -1;
    int order = -1;
    bool hadSprite = false;
};

// Replaces the two steps by which the base class makes a part, its object and its visual, and
// records each call so the test can check their order and number.
class RecordingSkeleton : public SkeletonRuntimeBase {
public:
    ENGINE_COMPONENT(RecordingSkeleton)
    using SkeletonRuntimeBase::SkeletonRuntimeBase;
    std::vector<std::string> objects;  // "parent/part", in the order made
    // Names of the parts that were given a visual; a part without a sprite must not appear here.
    std::vector<std::string> made;

protected:
    // The parent arrives as a finished transform, so it has to be made before its children. The
    // returned transform becomes the part that FindPart gives back.
    Transform* CreatePartObject(const std::string& name, Transform* parent) override {
        objects.push_back(parent->GetGameObject()->Name() + "/" + name);
        return GameObject::Create(name, parent)->GetTransform();
    }
    // The component belongs to the part's object; the returned pointer is the interface through
    // which the skeleton sets the part's opacity.
    IOpacity* CreatePartVisual(GameObject& part, std::shared_ptr<Sprite> sprite, int order) override {
        made.push_back(part.Name());
        auto* image = part.AddComponent<FakeImage>();
        image->order = order;
        image->hadSprite = sprite != nullptr;
        return image;
    }
};

TEST_F(SkeletonAnimationTest, PartVisualsComeFromTheSubclass) {
    // Opened before the skeleton is made, because loading its sprites needs a renderer and the
    // test checks that one was passed on.
    OpenDisplay();
    auto* skeleton = GameObject::Create("ui puppet")->AddComponent<RecordingSkeleton>(WriteSkeleton("puppet", PUPPET));
    EXPECT_EQ(skeleton->objects, (std::vector<std::string>{"ui puppet/body", "body/arm", "body/hat"}))
        << "part objects come from the subclass, parents first";
    EXPECT_EQ(skeleton->made, (std::vector<std::string>{"body", "arm"})) << "one visual per part with a sprite";
    auto* arm = skeleton->FindPart("arm")->GetGameObject()->GetComponent<FakeImage>();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->order, 3);
    EXPECT_TRUE(arm->hadSprite);
    EXPECT_FLOAT_EQ(arm->alpha, 1) << "the set-up opacity goes to the visual";
    skeleton->SetAnimation(0, "wave", false);
    // 0.4 s into "wave", where the opacity is 1 - 0.15 / 0.25 = 0.4.
    Frames(24);
    EXPECT_NEAR(arm->alpha, 0.4f, 1e-3) << "and so does the animated one";
}

// Compares the two forms of Sample: one searches the keys for the time, the other starts from a
// segment the caller keeps between calls. Both must agree exactly, whatever segment it starts
// from. No engine is needed, so this is a plain TEST.
TEST(SkeletonDataSample, FromTheLastSegmentMatchesASearch) {
    using Key = SkeletonData::Key;
    struct Case {
        const char* name;
        std::vector<Key> keys;
    };
    // Each key is a time and a pair of values. In the step case three keys share 0.25 s, so both
    // forms must settle on the same one of them, at that time and on either side of it.
    const Case cases[] = {
        {"one key", {{0.2f, {3, 4}}}},
        {"one segment", {{0, {0, 0}}, {0.5f, {1, 2}}}},
        {"several segments", {{0.1f, {1, 0}}, {0.2f, {5, 1}}, {0.3f, {-2, 2}}, {0.7f, {4, 3}}}},
        {"keys at the same time (a step)", {{0, {0, 0}}, {0.25f, {1, 1}}, {0.25f, {7, 7}}, {0.25f, {9, 9}}, {0.5f, {2, 2}}}},
    };
    // Forwards in frame steps, on keys exactly, back to the start as a loop does, a jump far ahead,
    // past both ends, and backwards.
    std::vector<float> times;
    // 48 frames reach 0.8 s, past the last key of every case, so the walk also covers holding the
    // final value.
    for (int i = 0; i <= 48; ++i) times.push_back(i / 60.0f);
    for (float t : {0.1f, 0.2f, 0.25f, 0.3f, 0.0f, 0.05f, 0.69f, 0.01f, 0.7f, 1.5f, -1.0f, 0.26f, 0.24f, 0.11f})
        times.push_back(t);
    for (int i = 48; i >= 0; --i) times.push_back(i / 60.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonData::Track track;
        track.keys = c.keys;
        // 99 lies beyond the keys of every case, the longest of which has five, so an index out of
        // range must be handled and not used to read the keys.
        for (uint32_t start : {0u, 2u, 99u}) {  // a segment left from another track must not matter
            // Declared outside the loop over times, so each call gets the segment as the call
            // before left it. A fresh one per time would not test the walk.
            uint32_t segment = start;
            for (float t : times) {
                SCOPED_TRACE(t);
                const Vec2 searched = SkeletonData::Sample(track, t);
                const Vec2 walked = SkeletonData::Sample(track, t, segment);
                EXPECT_EQ(walked.x, searched.x);
                EXPECT_EQ(walked.y, searched.y);
            }
        }
    }
}

TEST_F(SkeletonAnimationTest, BadAssetsAreLoggedAndYieldNone) {
    struct Case {
        const char* name;
        const char* json;
    };
    // Each text has one fault, and each must make Parse refuse the whole asset. A parent has to be
    // listed before its children, key times may not go backwards, and a position key needs a time
    // and two numbers.
    const Case cases[] = {
        {"broken JSON", R"({"parts": [)"},
        {"not an object", R"([1, 2])"},
        {"no parts", R"({"animations": []})"},
        {"nameless part", R"({"parts": [{"sprite": "a.svg"}]})"},
        {"part twice", R"({"parts": [{"name": "a"}, {"name": "a"}]})"},
        {"parent listed after", R"({"parts": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"bad position", R"({"parts": [{"name": "a", "position": [1]}]})"},
        {"track of no part", R"({"parts": [{"name": "a"}], "animations": [{"name": "x", "tracks": {"b": {}}}]})"},
        {"unknown property",
         R"({"parts": [{"name": "a"}], "animations": [{"name": "x", "tracks": {"a": {"spin": [[0, 1]]}}}]})"},
        {"key of the wrong size",
         R"({"parts": [{"name": "a"}], "animations": [{"name": "x", "tracks": {"a": {"position": [[0, 1]]}}}]})"},
        {"keys out of order",
         R"({"parts": [{"name": "a"}], "animations": [{"name": "x", "tracks": {"a": {"opacity": [[0.5, 1], [0.2, 0]]}}}]})"},
        // Past a float's range the conversion itself was undefined.
        {"position past any screen", R"({"parts": [{"name": "a", "position": [1e300, 0]}]})"},
        {"key time past any animation",
         R"({"parts": [{"name": "a"}], "animations": [{"name": "x", "tracks": {"a": {"opacity": [[1e39, 1]]}}}]})"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because every case uses the same asset name and an earlier line
        // would satisfy the check.
        log.Clear();
        EXPECT_EQ(SkeletonData::Parse(c.json, "bad.json"), nullptr);
        EXPECT_TRUE(log.Contains("bad.json")) << "the line names the asset";
    }

    log.Clear();
    // A skeleton whose file cannot be read still exists as a component, but it has no parts and
    // refuses every animation by returning false.
    auto* missing = GameObject::Create("ghost")->AddComponent<SkeletonAnimation>("skeletons/no_such_file.json");
    EXPECT_TRUE(log.Contains("no_such_file"));
    EXPECT_EQ(missing->GetTransform()->ChildCount(), 0);
    EXPECT_FALSE(missing->SetAnimation(0, "animation", true));
    EXPECT_FALSE(missing->IsPlaying());

    SkeletonAnimation* puppet = MakePuppet();
    puppet->SetAnimation(0, "nod", true);
    log.Clear();
    EXPECT_FALSE(puppet->SetAnimation(0, "dance", true));
    EXPECT_TRUE(log.Contains("dance"));
    // Track 0 is the one in use; setting or clearing another is refused with a log line. With the
    // unknown "dance" that makes the three lines counted below.
    EXPECT_FALSE(puppet->SetAnimation(1, "wave", true));
    puppet->ClearTrack(2);
    EXPECT_EQ(log.Lines().size(), 3u) << "other tracks are logged";
    EXPECT_EQ(puppet->CurrentAnimation(), "nod") << "refusals leave the track alone";
    // "nod" is looping, so it should still be playing after the refused calls.
    Frames(10);
    EXPECT_TRUE(puppet->IsPlaying());
}

// Start hands a file to a reading thread, and Take collects the result once that is done. A failed
// read also gives a result, with null data and the error text, so the code that loads the skeleton
// can log it.
TEST_F(SkeletonAnimationTest, AFileReadAheadIsHandedOverOnceAndItsFailureLoggedWhereLoaded) {
    const std::string good = WriteSkeleton("ahead", PUPPET);
    const std::string bad = WriteSkeleton("ahead_broken", R"({"parts": [)");
    LogCapture log;
    // Both reads are started before waiting, and the loop below ends only when neither is pending,
    // so each Take finds its result ready.
    SkeletonPrefetch::Start(good);
    SkeletonPrefetch::Start(bad);
    while (SkeletonPrefetch::Busy()) std::this_thread::yield();
    std::optional<SkeletonPrefetch::Result> read = SkeletonPrefetch::Take(good);
    ASSERT_TRUE(read);
    ASSERT_NE(read->data, nullptr);
    EXPECT_EQ(read->data->Parts().size(), 3u);
    // Take returns an empty optional for a path with nothing left to hand over, which differs from
    // a result whose data is null.
    EXPECT_FALSE(SkeletonPrefetch::Take(good)) << "handed over once";
    std::optional<SkeletonPrefetch::Result> broken = SkeletonPrefetch::Take(bad);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->data, nullptr);
    EXPECT_NE(broken->error.find("ahead_broken"), std::string::npos);
    // The broken file has been read and taken by now, yet its error is only in the result.
    EXPECT_TRUE(log.Lines().empty()) << "the thread logs nothing";

    // A skeleton made on an object that wakes later reads its file ahead and is built from it.
    GameObject* later = GameObject::Create("later");
    // Deactivated before the component is added, so the skeleton starts reading its file but
    // builds nothing until the object wakes.
    later->SetActive(false);
    auto* skeleton = later->AddComponent<SkeletonAnimation>(bad);
    while (SkeletonPrefetch::Busy()) std::this_thread::yield();
    // Waking makes the skeleton load its file, and this is the point where the error reaches the
    // log.
    later->SetActive(true);
    EXPECT_EQ(skeleton->Data(), nullptr);
    EXPECT_TRUE(log.Contains("ahead_broken")) << "logged where it is loaded";
}

TEST_F(SkeletonAnimationTest, ThePutDownSparkleLoadsPlaysAndDraws) {
    OpenDisplay();
    GameObject::Create("camera")->AddComponent<Camera>();
    auto* sparkle = GameObject::Create("sparkle")->AddComponent<SkeletonAnimation>("skeletons/put_down.json");
    // The asset must have loaded, as its animation and duration are used below.
    ASSERT_NE(sparkle->Data(), nullptr);
    const SkeletonData::Animation* animation = sparkle->Data()->FindAnimation("animation");
    ASSERT_NE(animation, nullptr);
    EXPECT_NEAR(animation->duration, 0.4f, 0.1f);
    std::vector<SpriteRenderer*> renderers;
    sparkle->GetGameObject()->GetComponentsInChildren(renderers);
    // The loop below would pass with no renderers at all, so at least one is required first.
    ASSERT_FALSE(renderers.empty());
    for (const SpriteRenderer* r : renderers) EXPECT_NE(r->sprite, nullptr) << r->GetGameObject()->Name();

    int completions = 0;
    sparkle->OnComplete([&completions](const std::string&) { ++completions; });
    ASSERT_TRUE(sparkle->SetAnimation(0, "animation", false));
    auto& render = engine.Service<RenderSystem>();
    // Leaves RenderNow as the one source of drawn frames, so the final count must match the loop.
    render.SetRenderEveryFrame(false);
    // Rounds to the nearest whole frame: 0.4 s gives 24.5, cut to 24. The completion is due by the
    // last of these frames.
    const int frames = static_cast<int>(animation->duration * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        render.RenderNow();
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(render.FramesDrawn(), frames);
}

}  // namespace
}  // namespace engine
