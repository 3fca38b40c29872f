#pragma once
// Puts a frame's draws on screen with as little drawing as the picture allows. While a frame is
// captured, the draw helpers hand their calls here instead of to SDL; at the frame's end the
// composer compares them with the last frames' and keeps the calls that have stayed the same (the
// board, the HUD's art, the static text, a still tray) composed once in a render-target texture,
// the retained layer. A frame then costs one copy of that layer plus the calls that changed.
//
// The layer holds the frame's leading calls and, where it can, its trailing ones: a run of changing
// calls in between (the start banner's parts, a counting score) is drawn over the copied layer, which
// gives the same picture as long as none of them overlaps a trailing call drawn after it (calls
// that touch no common pixel can be drawn in either order) and it sets no clip. When the calls
// after the layer's leading ones stay the same, they join it, drawn on top of what it holds; when a
// call the layer holds changes or goes, or a good few more calls have become steady than it holds,
// the layer is composed again from the steady calls.
//
// Calls that cannot show are dropped as they come: those wholly off the screen or outside the clip,
// and everything before a call that covers the whole screen (a clear, an opaque full-screen fill).
//
// The layer begins with the frame's clear (or an opaque fill over the whole screen), so it is opaque
// and its copy replaces the screen's pixels: the picture is the one the calls make drawn one by one.

#include <cstdint>
#include <vector>

#include "engine/render/draw_command.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FrameComposer {
public:
    // A leading run of calls has to stay the same over this many frames to join the layer.
    static constexpr int STEADY_FRAMES = 3;
    // Fewer leading calls than this are drawn straight (a layer would not pay for its copy).
    static constexpr size_t MIN_LAYER_CALLS = 4;
    // A layer is composed again when this many more of the calls have become steady than it holds.
    static constexpr size_t REGAINED_CALLS = 4;
    // After this many frames without a change, calls still drawn over the layer are taken into it.
    static constexpr int SETTLED_FRAMES = 30;

    FrameComposer() = default;
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;
    ~FrameComposer();

    // Off: frames are drawn call by call, as without a composer (the layer is kept: whether it can
    // serve a later frame is told by the calls it holds, not by the frames in between).
    void SetRetained(bool on);
    bool Retained() const { return _retained; }

    // Starts taking the calls of a frame for a screen of this size.
    void BeginFrame(int screenWidth, int screenHeight);
    bool Capturing() const { return _capturing; }
    // Takes one call (dropped when it cannot show). Clip calls set the clip for those after.
    void Add(const DrawCommand& command);
    // The clip the calls so far left set (false: none).
    bool CurrentClip(DrawCommand& clip) const;
    // Draws the frame on `renderer`'s screen and stops capturing.
    void EndFrame(SDL_Renderer* renderer);
    // Lets the layer texture go (before its renderer goes); the next frame composes it again.
    void Release();

    // For tests and benchmarks: calls the last frame kept, how many of them the layer held, and
    // how many times the layer was composed from its first call.
    size_t LastCalls() const { return _previous.size(); }
    size_t LayerCalls() const { return _layerCalls; }
    uint64_t Compositions() const { return _compositions; }

private:
    // The layer's split of the current calls: [0, lead) and [size - trail, size) are the layer's.
    struct Split {
        size_t lead = 0, trail = 0;
    };
    bool EnsureLayer(SDL_Renderer* renderer);
    // Whether the calls between the split's lead and trail may be drawn after the trailing ones.
    bool MiddleCommutes(Split split) const;
    // Draws `calls` [from, to) on the renderer's current target, from the clip in `clip`.
    void Run(SDL_Renderer* renderer, const std::vector<DrawCommand>& calls, size_t from, size_t to,
             DrawCommand& clip);
    // Composes the layer anew from the current calls of the split; false (and no layer) when the
    // renderer cannot draw into it.
    bool Compose(SDL_Renderer* renderer, Split split);
    void DropLayer();

    bool _retained = true;
    bool _capturing = false;
    int _width = 0;
    int _height = 0;
    std::vector<DrawCommand> _current;
    std::vector<DrawCommand> _previous;
    DrawCommand _clip{};  // the clip while capturing
    // How many leading and trailing calls each of the last frames shared with the one before it.
    Split _steady[STEADY_FRAMES - 1] = {};
    SDL_Renderer* _layerRenderer = nullptr;
    SDL_Renderer* _refusingRenderer = nullptr;  // could not make a layer: frames are drawn call by call
    SDL_Texture* _layer = nullptr;
    int _layerWidth = 0;
    int _layerHeight = 0;
    std::vector<DrawCommand> _layerList;  // the calls the layer holds, in order
    size_t _layerCalls = 0;               // of them; 0: no layer
    int _settledFrames = 0;               // frames in a row that changed no call
    DrawCommand _layerClip{};             // the clip its calls leave set
    uint64_t _compositions = 0;
};

}  // namespace engine
