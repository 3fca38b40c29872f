/*
 * Holds two maps keyed by name: the builders, and Refs to the templates those builders have made.
 * Get fills the second map from the first on demand, and ForgetBuilt empties only the second, so a
 * later Get builds afresh.
 */
#include "framework/template_library.h"

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "framework/singleton_registry.h"

namespace VexFramework {
namespace {
struct Entry {
    TemplateLibrary::Builder build;
    bool userInterface = false;
};
struct Library {
    std::map<std::string, Entry, std::less<>> builders;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> built;
};
Library& Lib() {
    // Constructed on the first call, so registering from another file's static initialiser works
    // too.
    static Library library;
    return library;
}
}  // namespace

void TemplateLibrary::Register(std::string name, Builder build, bool userInterface) {
    // Get builds nothing without a builder, so the reset hook is in place before any template can
    // exist.
    RegisterReset<TemplateLibrary>([] { ForgetBuilt(); });
    Lib().builders[std::move(name)] = {std::move(build), userInterface};
}

bool TemplateLibrary::Has(std::string_view name) { return Lib().builders.find(name) != Lib().builders.end(); }

engine::GameObject* TemplateLibrary::Get(std::string_view name) {
    auto builder = Lib().builders.find(name);
    if (builder == Lib().builders.end()) return nullptr;
    // An entry whose object has died yields null here; the code then falls through, builds a new
    // root and overwrites the dead entry.
    if (auto it = Lib().built.find(name); it != Lib().built.end())
        if (engine::GameObject* alive = it->second.Get()) return alive;
    engine::GameObject* root = engine::GameObject::CreateTemplate(
        std::string(name), builder->second.userInterface ? std::make_unique<engine::RectTransform>() : nullptr);
    builder->second.build(*root);
    Lib().built[std::string(name)] = root;
    return root;
}

void TemplateLibrary::ForgetBuilt() { Lib().built.clear(); }

}  // namespace VexFramework
