/*
 * Positions rows and sizes the content of a vertical list from a row index or count and a fixed
 * step.
 */
#include "framework/list_rows.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace VexFramework {

void PlaceListRow(engine::RectTransform& content, engine::RectTransform& row, size_t index, float step) {
    const float top = step * static_cast<float>(index);
    row.SetAnchors({0.5f, 1}, {0.5f, 1});
    // Offsets run downwards as negatives: index 2 at step 100 gives -250, and a content height of
    // at least 300.
    row.SetAnchoredPosition({0, -(top + step / 2)});
    const engine::Vec2 size = content.SizeDelta();
    content.SetSizeDelta({size.x, std::max(size.y, top + step)});
}

void SetListLength(engine::RectTransform& content, size_t count, float step) {
    content.SetSizeDelta({content.SizeDelta().x, step * static_cast<float>(count)});
}

}  // namespace VexFramework
