/*
 * Passes two number helpers straight on to the framework's Utils and finds the topmost canvas
 * above a rect.
 */
#include "game/utils.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

std::string Utils::ConvertToSymbol(double data, int decimalPlaces) {
    return VexFramework::Utils::ConvertToSymbol(data, decimalPlaces);
}

double Utils::Pow(double f, int p) {
    return VexFramework::Utils::Pow(f, p);
}

engine::Canvas* Utils::GetRootCanvas(const engine::RectTransform* rect) {
    if (!rect) {
        engine::Log::Warning("Utils.GetRootCanvas: no rect");
        return nullptr;
    }
    const engine::GameObject* owner = rect->GetGameObject();
    engine::Canvas* nearest = owner ? owner->GetComponentInParent<engine::Canvas>() : nullptr;
    // Null when no canvas encloses the rect; a nearest canvas that is already the root needs no
    // walk.
    if (!nearest || nearest->IsRootCanvas()) return nearest;
    // Nested: the root is the topmost canvas on the way up.
    engine::Canvas* root = nearest;
    // The walk goes on past the first hit, and each canvas found higher up replaces the last one.
    for (const engine::Transform* t = nearest->GetTransform()->Parent(); t; t = t->Parent())
        if (auto* canvas = t->GetGameObject()->GetComponent<engine::Canvas>()) root = canvas;
    return root;
}
