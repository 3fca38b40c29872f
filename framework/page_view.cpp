#include "framework/page_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace VexFramework {

engine::RectTransform* PageView::Content() const {
    engine::ScrollView* v = view.Get();
    return v ? v->content.Get() : nullptr;
}

void PageView::Awake() {
    currentPageIndex = 0;
    HookView();
}

// The scroll view may have been added after us.
void PageView::Start() {
    if (!_hooked) HookView();
}

void PageView::HookView() {
    view = GetComponent<engine::ScrollView>();
    engine::ScrollView* v = view.Get();
    if (!v) return;
    _hooked = true;
    // The lists carry no event, so the pointer is read where it is. Each receiver checks that its
    // own pair is the one dragging: a clone of the scroll view copies these receivers too.
    const engine::Ref<PageView> self(this);
    const engine::Ref<engine::ScrollView> hookedView(v);
    v->onBeginDrag.push_back([self, hookedView] {
        PageView* page = self.Get();
        engine::ScrollView* sv = hookedView.Get();
        if (page && sv && page->view.Get() == sv && sv->IsDragging())
            page->OnBeginDrag({engine::Input::PointerPosition(), engine::Input::PointerPosition(), {}});
    });
    v->onEndDrag.push_back([self, hookedView] {
        PageView* page = self.Get();
        if (page && page->_isDrag && page->view.Get() == hookedView.Get())
            page->OnEndDrag({engine::Input::PointerPosition(), engine::Input::PointerPosition(), {}});
    });
}

void PageView::AddPage(engine::RectTransform* page) {
    if (!page) return;
    engine::RectTransform* content = Content();
    if (content && page->Parent() != content) page->SetParent(content, false);
    pages.emplace_back(page);
}

void PageView::FixContentSize() {
    engine::RectTransform* content = Content();
    float width = 0;
    bool any = false;
    for (const auto& ref : pages) {
        engine::RectTransform* page = ref.Get();
        if (!page) continue;
        const engine::Vec2 size = page->Size();
        // Anchored at the content's left edge, so x counts from there whatever the author set.
        page->Place({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {width + size.x * 0.5f, 0}, size);
        engine::Vec3 p = page->LocalPosition();
        p.z = 0;
        page->SetLocalPosition(p);
        width += size.x + spacing;
        any = true;
    }
    if (any) width -= spacing;  // no gap after the last page
    if (!content) return;
    const engine::Vec2 delta = content->SizeDelta();
    content->SetSizeDelta({delta.x + (width - content->Size().x), delta.y});
}

void PageView::Update() {
    engine::ScrollView* v = view.Get();
    if (!v) return;
    const float dt = engine::Time::DeltaTime();
    auto* viewport = dynamic_cast<engine::RectTransform*>(v->GetTransform());
    if (viewport) {
        const float centre = viewport->LocalRect().Center().x;
        const float follow = std::min(1.0f, dt * FOLLOW_RATE);
        for (const auto& ref : pages) {
            engine::RectTransform* page = ref.Get();
            if (!page) continue;
            const float pitch = page->Size().x + spacing;
            if (pitch <= 0) continue;
            const float x = viewport->InverseTransformPoint(page->Position()).x - centre;
            const float target = std::fabs(x) * depth / pitch;
            engine::Vec3 p = page->LocalPosition();
            p.z += (target - p.z) * follow;
            page->SetLocalPosition(p);
        }
    }
    if (!_isDrag) {
        const float t = std::clamp(dt * FOLLOW_RATE, 0.0f, 1.0f);
        const float now = v->NormalizedPosition();
        v->SetNormalizedPosition(now + (targetHorizontal - now) * t);
    }
}

void PageView::OnBeginDrag(const engine::PointerEventData& eventData) {
    _isDrag = true;
    _beginPos = engine::Vec3(eventData.position);
    _beginTime = static_cast<float>(engine::Time::GameTime());
}

void PageView::OnEndDrag(const engine::PointerEventData& eventData) {
    _isDrag = false;
    engine::RectTransform* content = Content();
    const size_t count = pages.size();
    // One page (or none) has nowhere to snap to: the division by count - 1 below has no meaning,
    // so the view rests at its start.
    if (count < 2 || !content) {
        currentPageIndex = 0;
        targetHorizontal = 0;
        return;
    }
    const float elapsed = static_cast<float>(engine::Time::GameTime()) - _beginTime;
    const float speed = elapsed > 0 ? (eventData.position.x - _beginPos.x) / elapsed : 0;  // pixels per second
    const float width = content->Size().x;
    // Where the content would be once the flick has carried on for a moment.
    const float t = width > 0 ? std::clamp((-content->AnchoredPosition().x - speed * FLICK_SECONDS) / width, 0.0f, 1.0f)
                              : 0.0f;
    const float last = static_cast<float>(count - 1);
    currentPageIndex = static_cast<int>(std::nearbyint(t * last));  // halves go to the even page
    targetHorizontal = static_cast<float>(currentPageIndex) / last;
}

}  // namespace VexFramework
