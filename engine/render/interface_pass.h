#pragma once
// The interface pass: the canvases' widgets in drawing order, painted into a picture
// of their own that is kept from frame to frame (only what changed in it is drawn
// again), then laid over the scene where it holds anything; and the frame-time
// overlay.

#include <vector>

#include "engine/render/gl_texture.h"
#include "engine/ui/ui.h"

namespace hh {

class GlyphAtlas;
class RenderDevice;
class RenderWindow;
class UiPainter;
struct RenderStats;

class InterfacePass {
public:
    InterfacePass(RenderWindow& window, GlyphAtlas& atlas, UiPainter& painter, RenderDevice& device)
        : window_(window), atlas_(atlas), painter_(painter), device_(device) {}
    ~InterfacePass() { picture_.Free(); }
    InterfacePass(const InterfacePass&) = delete;
    InterfacePass& operator=(const InterfacePass&) = delete;

    // Draws the interface over what the window shows; returns the interface's pixels
    // drawn again (all of them when `redrawAll`). `opaque`: window pixels (min x, min
    // y, max x, max y; y down) where the interface's picture is known to be opaque (a
    // panel), copied onto the window rather than blended; none when empty.
    long Draw(const std::vector<ui::DrawItem>& order, int w, int h, bool redrawAll, const glm::ivec4& opaque);
    // The frame-time overlay in the top left corner.
    void DrawStats(int w, int h, const RenderStats& st);

private:
    RenderWindow& window_;
    GlyphAtlas& atlas_;
    UiPainter& painter_;
    RenderDevice& device_;
    PictureTarget picture_;
};

}  // namespace hh
