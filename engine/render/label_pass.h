#pragma once
// The 3D text labels, drawn over the scene into its picture, far to near. Billboards
// face the camera; the others read along their object's +x. Glyphs are rendered at
// about the size the label has on screen (in steps, so the atlas holds few sizes) and
// scaled into the world.

#include <vector>

#include "engine/render/render_device.h"

namespace hh {

class GlyphAtlas;
class UiPainter;
struct CameraView;

class LabelPass {
public:
    LabelPass(GlyphAtlas& atlas, UiPainter& painter) : atlas_(atlas), painter_(painter) {}

    // `h`: the picture's height in pixels.
    void Draw(std::vector<LabelItem>& labels, const CameraView& view, int h);

private:
    GlyphAtlas& atlas_;
    UiPainter& painter_;
};

}  // namespace hh
