#pragma once
// Rows of a vertical list: each row hangs from the top of the list's content at a fixed step, and
// the content grows to hold every row, so that its scroll view can reach the last one.

#include <cstddef>

namespace engine {
class RectTransform;
}

namespace VexFramework {

// Puts `row` at position `index` (0 at the top) and makes the content at least tall enough for it.
void PlaceListRow(engine::RectTransform& content, engine::RectTransform& row, size_t index, float step);
// Sets the content's height to `count` rows exactly (an emptied list shrinks back).
void SetListLength(engine::RectTransform& content, size_t count, float step);

}  // namespace VexFramework
