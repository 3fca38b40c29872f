#include <string>
#include <vector>

#include "tests/engine/audio/audio_test_fixture.h"

namespace engine {
namespace {

using AudioClipTest = AudioTest;

TEST_F(AudioClipTest, OneFileGivesOneSharedClipWhileItIsHeld) {
    const std::string path = WriteFile("pop.wav", ToneWav(0.2));
    std::shared_ptr<AudioClip> first = AudioClip::LoadFile(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "pop");
    EXPECT_NE(first->Chunk(), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(PathOf("sub/../pop.wav")), first);

    // The cache must not keep a clip alive on its own, nor hand out a dead one.
    std::weak_ptr<AudioClip> weak = first;
    first.reset();
    EXPECT_TRUE(weak.expired());
    std::shared_ptr<AudioClip> again = AudioClip::LoadFile(path);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Chunk(), nullptr);
}

TEST_F(AudioClipTest, MissingOrBrokenFilesGiveNoneAndNameTheFile) {
    std::string unknownFormat = ToneWav(0.1);
    unknownFormat[20] = 0x34;  // the format tag: no such encoding
    unknownFormat[21] = 0x12;
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file at all
        size_t size;
    };
    const std::vector<Case> cases = {
        {"missing.wav", nullptr, 0},
        {"empty.wav", "", 0},
        {"text.wav", "not a sound at all\n", 19},
        {"header_only.wav", "RIFF\x24\0\0\0WAVE", 12},
        {"unknown_format.wav", unknownFormat.data(), unknownFormat.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const std::string path = c.bytes ? WriteFile(c.name, std::string(c.bytes, c.size)) : PathOf(c.name);
        EXPECT_EQ(AudioClip::LoadFile(path), nullptr);
        EXPECT_TRUE(log.Contains(c.name));
    }
    log.Clear();
    EXPECT_EQ(AudioClip::Load("sounds/not_there.wav"), nullptr);
    EXPECT_TRUE(log.Contains("sounds/not_there.wav"));
}

}  // namespace
}  // namespace engine
