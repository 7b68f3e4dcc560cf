#pragma once
// The OpenGL renderer, an engine system that draws every frame (frame step 6):
//   1. the shadow map of the sun around the main camera
//   2. opaque meshes near to far, with sun, ambient and fog
//   3. the sky behind them (a gradient, then sky-dome materials), or nothing over a
//      solid clear colour
//   4. transparent meshes back to front
//   5. the 3D text labels, facing the camera
//   6. the canvases in drawing order, then the frame-time overlay
// A frame that would look exactly like the one on screen is not drawn (FrameDrawn()
// reads false and the loop does not swap). Meshes that stand still are merged into
// static batches per material and map cell. Poses of moving bodies come from an
// optional pose source (interpolated physics poses); everything else is drawn at its
// object's world matrix.
//
// Its stages, each in a file of its own over the device layer (render_device.h):
// render_programs (shaders) · gpu_resources (meshes, textures) · scene_collection ·
// static_batches · shadow_pass · scene_pass · label_pass · interface_pass (with
// interface_icons) · frame_signature (unchanged frames); the frame itself is here.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/render/font_locator.h"

namespace hh {

class RenderWindow;

struct RenderStats {
    double renderCpuMs = 0.0;   // CPU time of the last Render call, without the swap
    double frameCpuMs = 0.0;    // set by the frame loop: the whole frame without the swap
    double fps = 0.0;           // smoothed
    int drawCalls = 0;
    int triangles = 0;
    int meshesCulled = 0;
    long interfacePixels = 0;   // of the interface's picture, drawn again in the last frame
};

class GlRenderer : public EngineSystem {
public:
    // World pose of an object whose pose belongs to physics; false: use the hierarchy.
    using PoseSource = std::function<bool(const GameObject&, glm::vec3& position, glm::quat& rotation)>;

    // Needs the window's context current. Throws std::runtime_error when a shader does
    // not build, FontError when the font cannot be read.
    GlRenderer(RenderWindow& window, const FontFile& font);
    ~GlRenderer() override;

    void Render(Engine& engine) override;

    void SetPoseSource(PoseSource source);
    // False when the last Render found nothing changed and left the previous picture
    // in place: the frame loop then does not swap.
    bool FrameDrawn() const { return drawn_; }
    // Frames a second the last frame asks for at most (0: no limit of its own): a panel
    // that hides half of the window or more over a running game asks for 30.
    int FrameRateLimit() const { return rateLimit_; }
    // Draws the next frame afresh, all of it, even if nothing changed (the window was
    // exposed or resized).
    void Invalidate();
    // Draws the next frame even if nothing changed, keeping what it can of the last
    // (the interface's unchanged parts): every frame of a timed picture run.
    void DrawNextFrame();
    void ToggleStats() { showStats_ = !showStats_; }
    bool StatsShown() const { return showStats_; }
    RenderStats& Stats() { return stats_; }

    // Saves the next rendered frame to a PNG at `path`; the result is read with
    // TakeScreenshotResult after that frame.
    void RequestScreenshot(const std::string& path);
    // True once the requested picture was written (or failed: `error` says why).
    bool TakeScreenshotResult(bool& ok, std::string& error);

    // The picture of the frame last rendered, read back from the frame buffer.
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    bool showStats_ = false;
    bool drawn_ = false;
    int rateLimit_ = 0;
};

}  // namespace hh
