/*
 * Turns asset names into sprites, clips and object templates through one registry read from
 * configuration on first use. Instance fills the shared storage once and keeps the outcome, even a
 * failed one, until Reset. The loaders pass a name through Find and stop with null when it has no
 * entry.
 */
#include "framework/res_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "framework/singleton_registry.h"
#include "engine/core/json.h"

namespace VexFramework {
namespace {
std::unique_ptr<ResManager>& Storage() {
    static std::unique_ptr<ResManager> registry;
    return registry;
}
bool& Tried() {
    static bool tried = false;
    return tried;
}
}  // namespace

ResManager* ResManager::Instance() {
    RegisterReset<ResManager>([] { Reset(); });
    // The flag is set before the load, so a missing or malformed asset logs its error once and
    // later calls return null without reading again.
    if (!Tried()) {
        Tried() = true;
        std::optional<engine::Json> asset = engine::Resources::LoadConfig("ResManager");
        if (asset && asset->contains("resDic") && (*asset)["resDic"].is_object())
            Storage().reset(new ResManager((*asset)["resDic"]));
        else
            engine::Log::Error("ResManager: no resource registry; nothing can be loaded by name");
    }
    return Storage().get();
}

void ResManager::Reset() {
    // Deletes the registry, so pointers taken from Instance earlier dangle; clearing the flag as
    // well lets the next Instance load again.
    Storage().reset();
    Tried() = false;
}

std::optional<std::string> ResManager::Find(std::string_view kind, std::string_view name) const {
    auto list = _resDic.find(std::string(kind));
    if (list == _resDic.end() || !list->is_array()) return std::nullopt;
    for (const engine::Json& entry : *list) {
        if (entry.is_string() && entry.get<std::string>() == name) return entry.get<std::string>();
        // value() would throw on a member of another type; the registry is an asset, so it is checked.
        if (!entry.is_object()) continue;
        const auto entryName = entry.find("name");
        if (entryName == entry.end() || !entryName->is_string() ||
            entryName->get_ref<const std::string&>() != name)
            continue;
        const auto path = entry.find("path");
        // An object entry without a text path uses its name as the path: {"name": "a"} gives "a",
        // with "path": "b" added it gives "b".
        return path != entry.end() && path->is_string() ? path->get<std::string>() : std::string(name);
    }
    return std::nullopt;
}

std::shared_ptr<engine::Sprite> ResManager::LoadSprite(std::string_view name) const {
    auto path = Find("Sprite", name);
    return path ? engine::Sprite::Load(*path) : nullptr;
}

std::shared_ptr<engine::AudioClip> ResManager::LoadAudio(std::string_view name) const {
    auto path = Find("AudioClip", name);
    return path ? engine::AudioClip::Load(*path) : nullptr;
}

engine::GameObject* ResManager::LoadTemplate(std::string_view name) {
    ResManager* r = Instance();
    // Find only checks that the name is registered; the template is fetched by name, and the
    // entry's path is not used.
    if (!r || !r->Find(TEMPLATE_KIND, name)) return nullptr;
    return TemplateLibrary::Get(name);
}

engine::GameObject* ResManager::CreateEntity(std::string_view name, engine::Transform* parent) {
    engine::GameObject* t = LoadTemplate(name);
    return t ? engine::Instantiate(t, parent) : nullptr;
}

}  // namespace VexFramework
