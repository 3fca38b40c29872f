/*
 * Resolves the configured sound entries to clips on first use and keeps the resulting map.
 */
#include "services/sound_data_service.h"

#include "engine/audio/audio_clip.h"
#include "framework/res_manager.h"

const std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>& SoundDataService::sounds() {
    if (_loaded) return _sounds;
    // Set before loading, so keys left without a clip are not tried again.
    _loaded = true;
    VexFramework::ResManager* registry = VexFramework::ResManager::Instance();
    // For a repeated key the last entry wins.
    for (const SoundEntry& entry : entries)
        _sounds[entry.key] = registry ? registry->LoadAudio(entry.clip) : nullptr;
    return _sounds;
}
