#pragma once
// Pages side by side in a horizontal scroll view: a drag that ends snaps to the nearest page
// (carried on by the flick's speed), and pages away from the centre sink back in depth.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_events.h"

namespace VexFramework {

class PageView : public engine::Component {
public:
    ENGINE_COMPONENT(PageView)
    PageView() = default;
    // A copy hooks the scroll view of its own object when it wakes; its drag state starts fresh.
    PageView(const PageView& other)
        : engine::Component(other), depth(other.depth), spacing(other.spacing), pages(other.pages) {}

    static constexpr float FOLLOW_RATE = 10;     // per second, for depth and snapping
    static constexpr float FLICK_SECONDS = 0.2f;  // how far a flick carries on at the drag's speed

    float depth = 220;   // depth push per page-width of distance from the viewport centre
    float spacing = 80;  // gap between pages, layout units
    std::vector<engine::Ref<engine::RectTransform>> pages;
    int currentPageIndex = 0;
    float targetHorizontal = 0;  // normalised scroll position being approached
    engine::Ref<engine::ScrollView> view;

    // The scroll view's content, or nullptr.
    engine::RectTransform* Content() const;
    // Appends `page` (moved under the content when it is elsewhere). Call FixContentSize after.
    void AddPage(engine::RectTransform* page);
    // Lays the pages out left to right from the content's left edge, `spacing` apart, each centred
    // vertically and anchored at that edge with its size kept; the content gets exactly their width.
    void FixContentSize();

    // Hooked to the scroll view's drag lists; callable directly with the pointer's screen position.
    void OnBeginDrag(const engine::PointerEventData& eventData);
    // Chooses the page to snap to (see the source); with fewer than two pages it stays at 0.
    void OnEndDrag(const engine::PointerEventData& eventData);

    // currentPageIndex = 0, view = the scroll view on this object, drag lists hooked.
    void Awake() override;
    void Start() override;
    // Eases page depths toward their targets and, between drags, the scroll toward targetHorizontal.
    void Update() override;

private:
    void HookView();

    bool _hooked = false;
    bool _isDrag = false;
    engine::Vec3 _beginPos;
    float _beginTime = 0;
};

}  // namespace VexFramework
