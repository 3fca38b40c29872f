#pragma once
// The resource registry: one configuration asset ("ResManager") that lists every loadable asset by
// kind — object templates under "GameObject", configuration assets under "ConfigAsset", sprites
// under "Sprite" and sound clips under "AudioClip" (each entry a name, or {"name", "path"}). Nothing
// is looked up by path elsewhere; names missing from the registry give none.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "framework/config_asset.h"
#include "framework/record_archive.h"
#include "framework/template_library.h"
#include "framework/type_name.h"

namespace engine {
class Sprite;
class AudioClip;
}  // namespace engine

namespace VexFramework {

class ResManager {
public:
    static constexpr const char* TEMPLATE_KIND = "GameObject";
    static constexpr const char* CONFIG_KIND = "ConfigAsset";

    // The registry, loaded once from the resources under "ResManager"; nullptr when that asset is
    // missing (every lookup then fails).
    static ResManager* Instance();
    static void Reset();

    // The path of the first entry named `name` in the list of `kind`, if any.
    std::optional<std::string> Find(std::string_view kind, std::string_view name) const;

    // A sprite or sound by name, or nullptr.
    std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name) const;
    std::shared_ptr<engine::AudioClip> LoadAudio(std::string_view name) const;

    // The configuration asset named after T, freshly read, or nullptr when it is not registered or
    // cannot be read (logged).
    template <class T>
    static std::unique_ptr<T> LoadConfig() {
        return LoadConfigNamed<T>(ShortTypeName<T>());
    }
    template <class T>
    static std::unique_ptr<T> LoadConfigNamed(std::string_view assetName) {
        static_assert(std::is_base_of_v<ConfigAsset, T>);
        ResManager* r = Instance();
        const std::string name(assetName);
        if (!r || !r->Find(CONFIG_KIND, name)) return nullptr;
        std::optional<engine::Json> json = engine::Resources::LoadConfig(name);
        if (!json) return nullptr;
        auto config = std::make_unique<T>();
        RecordArchive reader(*json, name);
        config->Visit(reader);
        for (const std::string& problem : reader.Problems())
            engine::Log::Warning("config: " + problem + "; its default is used");
        return config;
    }

    // The first asset of T's kind named `n` (exact, case-sensitive), or none: templates (GameObject),
    // sprites, sound clips, or configuration assets (named `n`, read fresh).
    template <class T>
    static auto LoadRes(std::string_view n) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return LoadTemplate(n);
        } else if constexpr (std::is_same_v<T, engine::Sprite>) {
            ResManager* r = Instance();
            return r ? r->LoadSprite(n) : std::shared_ptr<engine::Sprite>();
        } else if constexpr (std::is_same_v<T, engine::AudioClip>) {
            ResManager* r = Instance();
            return r ? r->LoadAudio(n) : std::shared_ptr<engine::AudioClip>();
        } else {
            static_assert(std::is_base_of_v<ConfigAsset, T>, "LoadRes knows templates, sprites, clips and configs");
            return LoadConfigNamed<T>(n);
        }
    }

    // The object template named `name` (registered and buildable), or nullptr.
    static engine::GameObject* LoadTemplate(std::string_view name);
    template <class T>
    static T* LoadTemplate(std::string_view name) {
        engine::GameObject* t = LoadTemplate(name);
        return t ? t->GetComponent<T>() : nullptr;
    }
    // A clone of the template named `name` under `parent` (a root of the scene when none), or nullptr.
    static engine::GameObject* CreateEntity(std::string_view name, engine::Transform* parent = nullptr);
    // The clone's T; `name` defaults to T's short name. nullptr when the template or its T is missing.
    template <class T>
    static T* CreateEntity(std::string_view name = {}, engine::Transform* parent = nullptr) {
        const std::string key = name.empty() ? ShortTypeName<T>() : std::string(name);
        engine::GameObject* t = LoadTemplate(key);
        T* original = t ? t->GetComponent<T>() : nullptr;
        return original ? engine::Instantiate(original, parent) : nullptr;
    }

private:
    explicit ResManager(engine::Json resDic) : _resDic(std::move(resDic)) {}
    engine::Json _resDic;
};

}  // namespace VexFramework
