#pragma once
// The sound map (configuration asset): sound key -> clip. Each entry names a clip of the resource
// registry; an entry whose clip the registry does not have maps to no clip, and plays nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/config_singleton.h"
#include "framework/record_archive.h"

namespace engine {
class AudioClip;
}

struct SoundEntry {
    std::string key;
    std::string clip;  // the clip's name in the resource registry

    void Visit(VexFramework::RecordArchive& a) {
        a("key", key);
        a("clip", clip);
    }
};

class SoundDataService : public VexFramework::ConfigSingleton<SoundDataService> {
public:
    std::vector<SoundEntry> entries;

    // The map of keys to clips, loaded once (no clip where the registry has none).
    const std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>& sounds();

    void Visit(VexFramework::RecordArchive& a) override { a("sounds", entries); }

private:
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> _sounds;
    bool _loaded = false;
};
