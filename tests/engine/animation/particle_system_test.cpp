/*
 * Plays particle bursts frame by frame and checks how many particles live, where they fly, how
 * they look and when the stopped handler runs. A system plays from its creation but emits only in
 * the next animation pass, which leaves each test room to set its fields first. Ages count the
 * frame of that first burst, so a lifetime of 0.5 s ends in the thirtieth frame. The last test
 * draws through a headless display and reads a pixel back.
 */
#include "engine/animation/particle_system.h"

#include <SDL.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "animation_test_fixture.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

class ParticleSystemTest : public AnimationTest {
protected:
    // Played on creation, as the game spawns its effects; settings made right after still count.
    ParticleSystem* MakeBurst(int count, float lifetime) {
        // The settings and the handler are in place before the first frame, so the burst already
        // uses them.
        auto* p = GameObject::Create("burst")->AddComponent<ParticleSystem>();
        p->emissionCount = count;
        p->lifetime = lifetime;
        p->OnStopped([this] { ++stopped; });
        return p;
    }
    // Counts handler calls for every system a test makes, so tests compare it with a running total
    // and not with 1.
    int stopped = 0;
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountAndDiesOutAfterItsLifetime) {
    ParticleSystem* burst = MakeBurst(20, 0.5f);
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        EXPECT_TRUE(burst->IsPlaying());
        EXPECT_EQ(burst->AliveCount(), 0) << "the burst comes with the next animation pass";
        Frames(1);
        EXPECT_EQ(burst->AliveCount(), 20);
        // 29 frames have now passed, 0.483 s of the 0.5 s lifetime; the next frame reaches 0.5 and
        // kills all 20.
        Frames(28);
        EXPECT_EQ(burst->AliveCount(), 20) << "a frame before the end of their lifetime";
        EXPECT_EQ(stopped, play - 1);
        Frames(1);
        EXPECT_EQ(burst->AliveCount(), 0);
        EXPECT_FALSE(burst->IsPlaying());
        EXPECT_EQ(stopped, play);
        Frames(30);
        EXPECT_EQ(stopped, play) << "the stopped handler runs once per play";
        // Restarts the same system, so the second pass shows that a finished burst can be played
        // again with the same timing.
        burst->Play();
    }
}

TEST_F(ParticleSystemTest, ALoopReburstsEveryDurationUntilStopped) {
    ParticleSystem* fountain = MakeBurst(5, 0.1f);
    fountain->loop = true;
    fountain->duration = 0.25f;
    // The lifetime of 0.1 s is 6 frames and the duration of 0.25 s is 15. After 7 frames the first
    // burst is gone and the second is not yet due.
    Frames(7);
    EXPECT_EQ(fountain->AliveCount(), 0);
    EXPECT_TRUE(fountain->IsPlaying()) << "a loop between bursts is still playing";
    Frames(8);
    EXPECT_EQ(fountain->AliveCount(), 5) << "the second burst, a duration after the first";

    fountain->Stop();
    EXPECT_FALSE(fountain->IsEmitting());
    // The second burst came in frame 15 and lives 6 frames, so it is whole in frame 20 and gone in
    // frame 21. The handler waits for that last particle, not for the call to Stop.
    Frames(5);
    EXPECT_EQ(fountain->AliveCount(), 5) << "stopping lets live particles finish";
    EXPECT_EQ(stopped, 0);
    Frames(1);
    EXPECT_EQ(fountain->AliveCount(), 0);
    EXPECT_EQ(stopped, 1);
    Frames(30);
    EXPECT_EQ(fountain->AliveCount(), 0) << "and no burst follows";
    EXPECT_EQ(stopped, 1);

    fountain->Play();
    Frames(1);
    // With true the particles go at once and the handler runs inside the call, with no frame
    // needed.
    fountain->Stop(true);
    EXPECT_EQ(fountain->AliveCount(), 0);
    EXPECT_FALSE(fountain->IsPlaying());
    EXPECT_EQ(stopped, 2) << "clearing stops at once";

    fountain->Play();
    Frames(1);
    fountain->GetGameObject()->SetActive(false);
    EXPECT_EQ(fountain->AliveCount(), 0);
    EXPECT_EQ(stopped, 2) << "deactivation clears without the handler";
    fountain->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(fountain->AliveCount(), 5) << "activation plays again";
}

TEST_F(ParticleSystemTest, ParticlesFlyInWorldSpaceUnderGravity) {
    struct Case {
        const char* name;
        float gravity, speed;
        Vec2 offset, velocity;  // after half a second
    };
    // After t = 0.5 s the offset is speed * t - gravity * t * t / 2. For "thrown up, slowing" that
    // is 2 * 0.5 - 4 * 0.25 / 2 = 0.5, with a velocity of 2 - 4 * 0.5 = 0. The 1e-3 tolerance is
    // tight: adding the new velocity each frame would put "dropped" about 0.04 off.
    const Case cases[] = {
        {"dropped", 10, 0, {0, -1.25f}, {0, -5}},
        {"thrown up, no gravity", 0, 2, {0, 1}, {0, 2}},
        {"thrown up, slowing", 4, 2, {0, 0.5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* p = MakeBurst(3, 2);
        p->gravity = c.gravity;
        p->startSpeedMin = p->startSpeedMax = c.speed;
        p->spread = 0;
        p->GetTransform()->SetPosition({3, 4, 0});  // where the burst happens, not where Play() was
        Frames(1);
        p->GetTransform()->SetPosition({-5, -5, 0});  // live particles stay in the world
        // With the frame before it this makes 30 frames, the half second of the expected values.
        // The lifetime of 2 s keeps all three particles alive.
        Frames(29);
        ASSERT_EQ(p->AliveCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const ParticleSystem::ParticleState s = p->GetParticle(i);
            EXPECT_NEAR(s.position.x, 3 + c.offset.x, 1e-3);
            EXPECT_NEAR(s.position.y, 4 + c.offset.y, 1e-3);
            EXPECT_NEAR(s.velocity.x, c.velocity.x, 1e-3);
            EXPECT_NEAR(s.velocity.y, c.velocity.y, 1e-3);
        }
        Destroy(p->GetGameObject());
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, ASeedRepeatsABurstWithinItsCone) {
    auto velocities = [this](uint64_t seed) {
        // Seeded before the burst, which draws its random directions and speeds in the frame
        // below.
        Random::InitState(seed);
        ParticleSystem* p = MakeBurst(40, 1);
        p->direction = 90;
        p->spread = 90;
        p->startSpeedMin = 1;
        p->startSpeedMax = 3;
        Frames(1);
        std::vector<Vec2> out;
        for (int i = 0; i < p->AliveCount(); ++i) out.push_back(p->GetParticle(i).velocity);
        Destroy(p->GetGameObject());
        Frames(1);
        return out;
    };
    const std::vector<Vec2> first = velocities(7);
    EXPECT_EQ(velocities(7), first);
    EXPECT_NE(velocities(8), first);
    // The loop below would pass on an empty list, so the count is checked first.
    ASSERT_EQ(first.size(), 40u);
    for (Vec2 v : first) {
        const float degrees = std::atan2(v.y, v.x) * 180 / std::numbers::pi_v<float>;
        // The spread is the full width of the cone: 90 degrees around the direction 90 gives 45 to
        // 135.
        EXPECT_GE(degrees, 45 - 1e-3);
        EXPECT_LE(degrees, 135 + 1e-3);
        EXPECT_GE(v.Length(), 1 - 1e-3);
        EXPECT_LE(v.Length(), 3 + 1e-3);
    }
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheLifetime) {
    ParticleSystem* p = MakeBurst(1, 1);
    p->startSize = 1;
    p->endSize = 0;
    p->startColor = {1, 0, 0, 1};
    p->endColor = {0, 0, 1, 0};
    // Half of the 1 s lifetime, so each value should be midway between its start and its end.
    Frames(30);
    const ParticleSystem::ParticleState s = p->GetParticle(0);
    EXPECT_NEAR(s.size, 0.5f, 1e-3);
    EXPECT_NEAR(s.color.r, 0.5f, 1e-3);
    EXPECT_NEAR(s.color.g, 0, 1e-3);
    EXPECT_NEAR(s.color.b, 0.5f, 1e-3);
    EXPECT_NEAR(s.color.a, 0.5f, 1e-3);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnTintedWithOrWithoutASprite) {
    OpenDisplay();
    GameObject::Create("camera")->AddComponent<Camera>();
    auto& render = engine.Service<RenderSystem>();
    // Drawing happens just when RenderNow is called, so the pixel read below belongs to this
    // case's particle.
    render.SetRenderEveryFrame(false);
    SDL_Renderer* renderer = engine.Service<Display>().Renderer();
    struct Case {
        const char* name;
        const char* sprite;
        Color color;
    };
    const Case cases[] = {
        {"the soft dot", nullptr, {1, 0, 0, 1}},
        {"a sprite", "sprites/sparkle.svg", {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* p = MakeBurst(1, 1);
        // No speed and a size of 2 keep the particle over the middle of the view, where the pixel
        // is read.
        p->startSpeedMin = p->startSpeedMax = 0;
        p->startSize = p->endSize = 2;
        p->startColor = p->endColor = c.color;
        if (c.sprite) {
            p->sprite = Sprite::Load(c.sprite);
            ASSERT_NE(p->sprite, nullptr);
        }
        Frames(1);
        render.RenderNow();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const SDL_Rect centre{w / 2, h / 2, 1, 1};
        Uint32 pixel = 0;
        // Reads one pixel of four bytes, hence the pitch of 4. In ARGB8888 red is in bits 16 to 23
        // and green in bits 8 to 15, so 0xFFFF0000 gives red 255 and green 0.
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &centre, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
        const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF;
        // The tinted channel must be strong and the other weak; the margins leave room for soft
        // edges and blending.
        EXPECT_GT(c.color.r > 0 ? red : green, 200) << std::hex << pixel;
        EXPECT_LT(c.color.r > 0 ? green : red, 60) << std::hex << pixel;
        // Removed before the next case, whose particle would otherwise be drawn over this one at
        // the same spot.
        Destroy(p->GetGameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace engine
