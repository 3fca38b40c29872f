#pragma once
// Object templates are built in code: the app registers a builder per template name, and the
// template (an inactive prototype outside every scene) is built on first use and kept.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace VexFramework {

class TemplateLibrary {
public:
    // `build` receives a fresh template object named `name` and fills it.
    using Builder = std::function<void(engine::GameObject& root)>;

    // `userInterface`: the template's root is a layout rectangle (dialogs, interface effects).
    static void Register(std::string name, Builder build, bool userInterface = false);
    static bool Has(std::string_view name);
    // The template of that name, built on first use; nullptr when none is registered.
    static engine::GameObject* Get(std::string_view name);
    // Forgets the built templates (their engine is gone); the builders stay.
    static void ForgetBuilt();
};

}  // namespace VexFramework
