/*
 * Passes the number helpers and the root-canvas lookup on to the framework's implementation; a
 * missing rect is only warned about here and still goes on to the framework's lookup.
 */
#include "framework/canvas_extensions.h"
#include "common/utils.h"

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
    if (!rect) engine::Log::Warning("Utils.GetRootCanvas: no rect");
    return VexFramework::CanvasExtensions::GetRootCanvas(rect);
}
