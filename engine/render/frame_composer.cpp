#include "engine/render/frame_composer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The screen rectangle a call may touch (turned ones by their turned corners).
Rect BoundsOf(const DrawCommand& c) {
    float hw = c.width / 2, hh = c.height / 2;
    const float cx = c.x + hw, cy = c.y + hh;
    if (c.kind == DrawKind::Texture && c.angle != 0) {
        const float r = c.angle * 3.14159265f / 180.0f;
        const float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
        const float ex = hw * cs + hh * sn, ey = hw * sn + hh * cs;
        hw = ex;
        hh = ey;
    }
    // A pixel of margin covers SDL's rounding of the rectangle's edges.
    constexpr float MARGIN = 1;
    return {cx - hw - MARGIN, cy - hh - MARGIN, cx + hw + MARGIN, cy + hh + MARGIN};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Calls that touch no pixel of the screen (nor of the clip, when one is set) are dropped.
bool CannotShow(const DrawCommand& c, int width, int height, const DrawCommand& clip) {
    Rect area{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (clip.clipOn) {
        area.xMin = std::max(area.xMin, clip.x);
        area.yMin = std::max(area.yMin, clip.y);
        area.xMax = std::min(area.xMax, clip.x + clip.width);
        area.yMax = std::min(area.yMax, clip.y + clip.height);
    }
    return area.xMax <= area.xMin || area.yMax <= area.yMin || !Overlap(BoundsOf(c), area);
}

bool CoversScreen(const DrawCommand& c, int width, int height, const DrawCommand& clip) {
    if (c.kind == DrawKind::Clear) return true;
    return c.kind == DrawKind::Fill && !clip.clipOn && c.tint.a >= 1 && c.x <= 0 && c.y <= 0 &&
           c.x + c.width >= static_cast<float>(width) && c.y + c.height >= static_cast<float>(height);
}

size_t CommonLead(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return i;
    return n;
}

// Trailing calls the two share, not reaching into the `lead` shared leading ones.
size_t CommonTrail(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b, size_t lead) {
    const size_t n = std::min(a.size(), b.size()) - lead;
    for (size_t i = 0; i < n; ++i)
        if (!(a[a.size() - 1 - i] == b[b.size() - 1 - i])) return i;
    return n;
}

// The clip the first `count` calls leave set.
DrawCommand ClipAfter(const std::vector<DrawCommand>& calls, size_t count) {
    for (size_t i = count; i > 0; --i)
        if (calls[i - 1].kind == DrawKind::Clip) return calls[i - 1];
    DrawCommand none;
    none.kind = DrawKind::Clip;
    return none;
}

void SetClip(SDL_Renderer* r, const DrawCommand& clip) {
    DrawCommand c = clip;
    c.kind = DrawKind::Clip;
    ExecuteDraw(r, c);
}

}  // namespace

FrameComposer::~FrameComposer() { Release(); }

void FrameComposer::SetRetained(bool on) { _retained = on; }

void FrameComposer::BeginFrame(int screenWidth, int screenHeight) {
    _current.clear();
    _clip = {};
    _clip.kind = DrawKind::Clip;
    _width = screenWidth;
    _height = screenHeight;
    _capturing = true;
}

bool FrameComposer::CurrentClip(DrawCommand& clip) const {
    clip = _clip;
    return _clip.clipOn;
}

void FrameComposer::Add(const DrawCommand& command) {
    if (command.kind == DrawKind::Clip) {
        _clip = command;
        // A clip that nothing was drawn under has no effect: the new one takes its place.
        if (!_current.empty() && _current.back().kind == DrawKind::Clip)
            _current.back() = command;
        else
            _current.push_back(command);
        return;
    }
    if (CoversScreen(command, _width, _height, _clip)) {
        // Nothing drawn so far shows through.
        _current.clear();
        if (_clip.clipOn) _current.push_back(_clip);
        _current.push_back(command);
        return;
    }
    if (command.kind != DrawKind::Clear && CannotShow(command, _width, _height, _clip)) return;
    _current.push_back(command);
}

void FrameComposer::Run(SDL_Renderer* renderer, const std::vector<DrawCommand>& calls, size_t from, size_t to,
                        DrawCommand& clip) {
    for (size_t i = from; i < to; ++i) {
        const DrawCommand& c = calls[i];
        if (c.kind == DrawKind::Clip) clip = c;
        ExecuteDraw(renderer, c);
    }
}

bool FrameComposer::MiddleCommutes(Split split) const {
    const size_t n = _current.size();
    for (size_t i = split.lead; i < n - split.trail; ++i) {
        const DrawCommand& c = _current[i];
        if (c.kind == DrawKind::Clip) return false;
        const Rect area = BoundsOf(c);
        for (size_t j = n - split.trail; j < n; ++j)
            if (_current[j].kind != DrawKind::Clip && Overlap(area, BoundsOf(_current[j]))) return false;
    }
    return true;
}

bool FrameComposer::Compose(SDL_Renderer* renderer, Split split) {
    const size_t n = _current.size();
    if (SDL_SetRenderTarget(renderer, _layer) != 0) {
        DropLayer();
        _refusingRenderer = renderer;
        return false;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    DrawCommand clip = ClipAfter(_current, 0);
    Run(renderer, _current, 0, split.lead, clip);
    Run(renderer, _current, n - split.trail, n, clip);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    _layerClip = clip;
    _layerList.assign(_current.begin(), _current.begin() + static_cast<std::ptrdiff_t>(split.lead));
    _layerList.insert(_layerList.end(), _current.end() - static_cast<std::ptrdiff_t>(split.trail), _current.end());
    _layerCalls = _layerList.size();
    ++_compositions;
    return true;
}

bool FrameComposer::EnsureLayer(SDL_Renderer* renderer) {
    if (_layer && _layerRenderer == renderer && _layerWidth == _width && _layerHeight == _height) return true;
    DropLayer();
    if (renderer == _refusingRenderer) return false;
    _refusingRenderer = renderer;  // until the layer is made
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
    // The screen's own format where the renderer says it, so drawing into the layer blends as on screen.
    Uint32 format = SDL_PIXELFORMAT_RGB888;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        const Uint32 own = SDL_GetWindowPixelFormat(window);
        if (own != SDL_PIXELFORMAT_UNKNOWN) format = own;
    }
    _layer = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, _width, _height);
    if (!_layer) return false;
    SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
    _layerRenderer = renderer;
    _refusingRenderer = nullptr;
    _layerWidth = _width;
    _layerHeight = _height;
    _layerCalls = 0;
    return true;
}

void FrameComposer::EndFrame(SDL_Renderer* renderer) {
    _capturing = false;
    const size_t n = _current.size();
    // What stayed the same over the last frames.
    Split change;
    change.lead = CommonLead(_current, _previous);
    change.trail = CommonTrail(_current, _previous, change.lead);
    const bool unchanged = change.lead == n && _previous.size() == n;
    if (unchanged) change.trail = n;  // every call stayed, as leading and as trailing ones
    _settledFrames = unchanged ? _settledFrames + 1 : 0;
    for (int i = STEADY_FRAMES - 2; i > 0; --i) _steady[i] = _steady[i - 1];
    _steady[0] = change;
    Split steady = change;
    for (const Split& s : _steady) {
        steady.lead = std::min(steady.lead, s.lead);
        steady.trail = std::min(steady.trail, s.trail);
    }
    steady.trail = std::min(steady.trail, n - steady.lead);

    DrawCommand clip = ClipAfter(_current, 0);
    // The layer starts with a call that covers the screen, so it is opaque.
    const bool layered =
        _retained && n > 0 && CoversScreen(_current[0], _width, _height, clip) && EnsureLayer(renderer);
    // Does the layer hold only calls of this frame, with the ones between drawable over it?
    Split use;
    bool usable = false;
    if (layered && _layerCalls > 0) {
        use.lead = CommonLead(_current, _layerList);
        use.trail = CommonTrail(_current, _layerList, use.lead);
        usable = use.lead > 0 && use.lead + use.trail == _layerCalls && MiddleCommutes(use);
        // Long settled with calls still drawn over it: those join it.
        if (usable && use.lead + use.trail < n && _settledFrames >= SETTLED_FRAMES) usable = false;
    }
    // The most of the steady calls a layer could hold.
    Split better = steady;
    if (!MiddleCommutes(better)) better.trail = 0;
    // Steady calls past the end of a leading-only layer are drawn onto it; others the layer leaves out
    // (a change among them has passed) are taken in by composing it again.
    const bool grows = usable && use.trail == 0 && steady.lead > use.lead;
    if (usable && !grows && better.lead > 0 && better.lead + better.trail >= use.lead + use.trail + REGAINED_CALLS)
        usable = false;
    if (usable && grows && SDL_SetRenderTarget(renderer, _layer) == 0) {
        // The calls after it have stayed the same: drawn on top of what it holds.
        DrawCommand layerClip = _layerClip;
        SetClip(renderer, layerClip);
        Run(renderer, _current, use.lead, steady.lead, layerClip);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        _layerList.insert(_layerList.end(), _current.begin() + static_cast<std::ptrdiff_t>(use.lead),
                          _current.begin() + static_cast<std::ptrdiff_t>(steady.lead));
        _layerClip = layerClip;
        _layerCalls = _layerList.size();
        use.lead = steady.lead;
    }
    if (layered && !usable) {
        use = better;
        if (use.lead > 0 && use.lead + use.trail >= MIN_LAYER_CALLS && Compose(renderer, use)) {
            usable = true;
        } else {
            _layerCalls = 0;
        }
    }
    if (!usable) {
        Run(renderer, _current, 0, n, clip);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, _layer, nullptr, nullptr);
        clip = ClipAfter(_current, use.lead);
        SetClip(renderer, clip);
        Run(renderer, _current, use.lead, n - use.trail, clip);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    _previous.swap(_current);
    _current.clear();
}

void FrameComposer::DropLayer() {
    if (_layer) SDL_DestroyTexture(_layer);
    _layer = nullptr;
    _layerRenderer = nullptr;
    _layerCalls = 0;
    _layerList.clear();
}

void FrameComposer::Release() {
    DropLayer();
    _refusingRenderer = nullptr;
    _previous.clear();
}

}  // namespace engine
