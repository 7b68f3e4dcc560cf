#include "engine/render/gl_renderer.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/frame_signature.h"
#include "engine/render/gl_texture.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/interface_pass.h"
#include "engine/render/label_pass.h"
#include "engine/render/png_image.h"
#include "engine/render/render_device.h"
#include "engine/render/render_programs.h"
#include "engine/render/render_window.h"
#include "engine/render/scene_collection.h"
#include "engine/render/scene_pass.h"
#include "engine/render/shadow_pass.h"
#include "engine/render/static_batches.h"
#include "engine/render/ui_painter.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

namespace hh {

// The stages of a frame over the device layer, in the order they are made (the
// programs first: they start building before anything waits for them).
struct GlRenderer::Impl {
    RenderWindow& window;
    GlyphAtlas atlas;
    RenderPrograms programs;
    UiPainter painter{atlas};
    RenderDevice device{programs};
    GpuResources gpu;
    StaticBatches batches;
    SceneCollection collection{gpu, batches};
    ShadowPass shadows{device, programs};
    ScenePass scenePass{programs, device, gpu, shadows};
    LabelPass labels{atlas, painter};
    InterfacePass interface{window, atlas, painter, device};
    // The scene is drawn off the window, at the render scale, then put onto it (the
    // window itself has no depth buffer: see RenderWindow).
    PictureTarget scene;
    PoseSource poseSource;
    std::string screenshotPath;
    bool screenshotDone = false, screenshotOk = false;
    std::string screenshotError;
    uint64_t frames = 0;
    uint64_t lastSignature = 0;
    uint64_t lastWorld = 0;
    double lastDrawnGameTime = -1.0;
    bool sceneHeld = false;  // the scene's picture shows the world as lastWorld says
    glm::ivec4 heldHidden{0};  // the picture's pixels left unshaded under a panel
    // Since when the interface has kept changing (a panel's animation), and when the
    // last frame was drawn: the pace of a panel's animation over a crawling clock.
    // Real seconds on the engine's clock.
    std::optional<double> interfaceMovingSince;
    double lastDrawnAt = -1.0;
    bool invalid = true;
    bool drawNext = false;       // drawn even if unchanged, not afresh
    bool targetRefused = false;  // the driver would not make the scene's target
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();

    Impl(RenderWindow& w, const FontFile& font) : window(w), atlas(font) {
        programs.Finish();
        painter.FinishPrograms();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ~Impl() { scene.Free(); }

    // Draws the main camera's view into the scene's picture at the render scale and
    // puts it onto the window (stretched when smaller). `still`: the world looks as
    // the picture already shows it, which is then only put onto the window again.
    // `hidden`: window pixels (y down) an opaque panel covers, where the world is
    // neither shaded nor put.
    void DrawWorld(Camera& cam, int w, int h, RenderStats& st, bool still, const glm::ivec4& hidden) {
        const int scale = std::clamp(GraphicsQuality::Current().renderScalePercent, 25, 100);
        const int sw = std::max(1, w * scale / 100), sh = std::max(1, h * scale / 100);
        bool fresh = false;
        const bool ok = scene.Fit(sw, sh, GL_LINEAR, true, fresh);
        // The picture's pixels under the panel that no window pixel around it reads (a
        // smoothed stretch reads a pixel to each side).
        glm::ivec4 sceneHidden(0);
        if (hidden.x < hidden.z && hidden.y < hidden.w) {
            const float kx = float(sw) / float(w), ky = float(sh) / float(h);
            sceneHidden = glm::ivec4(int(std::ceil(hidden.x * kx)) + 2, int(std::ceil(hidden.y * ky)) + 2,
                                     int(std::floor(hidden.z * kx)) - 2, int(std::floor(hidden.w * ky)) - 2);
            if (sceneHidden.x >= sceneHidden.z || sceneHidden.y >= sceneHidden.w) sceneHidden = glm::ivec4(0);
        }
        if (ok && still && sceneHeld && !fresh && sceneHidden == heldHidden) {
            PresentScene(w, h, hidden);
            return;
        }
        sceneHeld = false;
        if (!ok) {  // read smoothed when stretched
            // Without a target of its own the scene has no depth buffer to draw with:
            // the window has none. Said once; the interface still shows.
            if (!targetRefused) std::fprintf(stderr, "the driver refuses an off-screen picture for the scene\n");
            targetRefused = true;
            ClearWindow(w, h);
            return;
        }
        const CameraView view = ScenePass::ViewOf(cam, poseSource, sw, sh);
        scenePass.Draw(cam, view, collection, batches.Generation(), scene.fbo, sw, sh, sceneHidden, st);
        labels.Draw(collection.labels, view, sh);
        sceneHeld = true;
        heldHidden = sceneHidden;
        PresentScene(w, h, hidden);
    }

    static void ClearWindow(int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The scene's picture over the window but `hidden` (window pixels, y down; the
    // panel there is opaque, so what lies under it stays as it was): copied where it
    // is as big (a plain copy of memory on a software rasteriser), smoothed by the
    // program when smaller.
    void PresentScene(int w, int h, const glm::ivec4& hidden) {
        std::vector<glm::ivec4> parts;  // y down
        if (hidden.x < hidden.z && hidden.y < hidden.w) {
            for (const glm::ivec4& r : {glm::ivec4(0, 0, w, hidden.y), glm::ivec4(0, hidden.w, w, h),
                                        glm::ivec4(0, hidden.y, hidden.x, hidden.w),
                                        glm::ivec4(hidden.z, hidden.y, w, hidden.w)})
                if (r.x < r.z && r.y < r.w) parts.push_back(r);
        } else {
            parts.emplace_back(0, 0, w, h);
        }
        if (scene.w == w && scene.h == h) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            for (const glm::ivec4& r : parts)  // GL counts rows from the bottom
                glBlitFramebuffer(r.x, h - r.w, r.z, h - r.y, r.x, h - r.w, r.z, h - r.y, GL_COLOR_BUFFER_BIT,
                                  GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        device.ClearPictureRects();
        for (const glm::ivec4& r : parts)
            device.AddPictureRect({float(r.x) / float(w), 1.0f - float(r.w) / float(h)},
                                  {float(r.z) / float(w), 1.0f - float(r.y) / float(h)});
        device.DrawPicture(scene.color);
    }

    void TakeScreenshot(GlRenderer& self) {
        PngImage img;
        screenshotOk = self.ReadPixels(img.width, img.height, img.rgba) && img.Save(screenshotPath, &screenshotError);
        if (!screenshotOk && screenshotError.empty()) screenshotError = "nothing was rendered";
        screenshotDone = true;
        screenshotPath.clear();
    }
};

GlRenderer::GlRenderer(RenderWindow& window, const FontFile& font) : impl_(std::make_unique<Impl>(window, font)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::SetPoseSource(PoseSource source) { impl_->poseSource = std::move(source); }

void GlRenderer::Invalidate() { impl_->invalid = true; }

void GlRenderer::DrawNextFrame() { impl_->drawNext = true; }

void GlRenderer::RequestScreenshot(const std::string& path) {
    impl_->screenshotPath = path;
    impl_->screenshotDone = false;
}

bool GlRenderer::TakeScreenshotResult(bool& ok, std::string& error) {
    if (!impl_->screenshotDone) return false;
    impl_->screenshotDone = false;
    ok = impl_->screenshotOk;
    error = impl_->screenshotError;
    return true;
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) const {
    width = impl_->window.DrawableWidth();
    height = impl_->window.DrawableHeight();
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)  // GL's rows run bottom to top
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// ==== frame ===========================================================================

namespace {

bool CoversWindow(const ui::DrawItem& item, glm::vec2 canvasSize) {
    const auto* img = item.object->GetComponent<Image>();
    if (!img || !img->IsActiveAndEnabled() || img->color.a < 1.0f || img->cornerRadius > 0.0f) return false;
    if (CanvasGroup::GroupAlpha(*item.object) < 1.0f) return false;
    const glm::quat r = item.object->Rotation();
    if (std::abs(r.w) < 0.99999f) return false;
    return item.rect.min.x <= 0.0f && item.rect.min.y <= 0.0f && item.rect.max.x >= canvasSize.x &&
           item.rect.max.y >= canvasSize.y;
}

// The window's pixels (min x, min y, max x, max y; y down) that an opaque plain
// rectangle of the interface wholly covers, the largest such; an empty box when none
// covers a quarter of the window (a smaller one saves less than it costs to work out).
glm::ivec4 HiddenByInterface(const std::vector<ui::DrawItem>& order, glm::vec2 points, int w, int h) {
    glm::ivec4 best(0);
    long bestArea = long(w) * h / 4;
    for (const ui::DrawItem& item : order) {
        const auto* img = item.object->GetComponent<Image>();
        // A button's face is tinted when pressed or shut: not counted on.
        if (!img || !img->IsActiveAndEnabled() || img->color.a < 1.0f || item.object->GetComponent<Button>()) continue;
        if (std::abs(item.object->Rotation().w) < 0.99999f || CanvasGroup::GroupAlpha(*item.object) < 1.0f) continue;
        const glm::vec2 canvasSize = item.canvas->CanvasSize(points);
        const glm::vec2 k(float(w) / canvasSize.x, float(h) / canvasSize.y);
        // Inside the rounded corners (a square corner of the radius less its arc's
        // reach, r (1 - 1/sqrt 2)) and a pixel of smoothed edge.
        const float inset = img->cornerRadius * k.y * 0.2929f + 1.0f;
        const glm::ivec4 px(int(std::ceil(item.rect.min.x * k.x + inset)), int(std::ceil(float(h) - item.rect.max.y * k.y + inset)),
                            int(std::floor(item.rect.max.x * k.x - inset)), int(std::floor(float(h) - item.rect.min.y * k.y - inset)));
        const glm::ivec4 r(std::max(px.x, 0), std::max(px.y, 0), std::min(px.z, w), std::min(px.w, h));
        if (r.x >= r.z || r.y >= r.w) continue;
        const long area = long(r.z - r.x) * (r.w - r.y);
        if (area > bestArea) {
            bestArea = area;
            best = r;
        }
    }
    return best;
}

}  // namespace

void GlRenderer::Render(Engine& engine) {
    Impl& im = *impl_;
    const auto t0 = std::chrono::steady_clock::now();
    const double realDt = std::chrono::duration<double>(t0 - im.lastFrame).count();
    im.lastFrame = t0;
    if (realDt > 0.0) stats_.fps = stats_.fps <= 0.0 ? 1.0 / realDt : stats_.fps * 0.95 + 0.05 / realDt;
    const int w = im.window.DrawableWidth(), h = im.window.DrawableHeight();
    if (w <= 0 || h <= 0) return;
    RenderStats st = stats_;
    st.drawCalls = st.triangles = st.meshesCulled = 0;

    const glm::vec2 points(im.window.Width(), im.window.Height());
    Canvas::ScreenPixels() = points;
    std::vector<ui::DrawItem> order = ui::DrawOrder(engine, points);
    // Whatever lies wholly under an opaque plain rectangle over the whole window (the
    // town map over the driving screen, a loading screen, a title card over the 3D
    // world) shows nowhere: it is neither looked at nor painted, so its changes cost
    // nothing, and a frame showing only such a card builds none of the world's programs.
    bool covered = false;
    for (size_t i = order.size(); i-- > 0;)
        if (CoversWindow(order[i], order[i].canvas->CanvasSize(points))) {
            order.erase(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i));
            covered = true;
            break;
        }

    // A panel that hides half of the window or more over a running game (the
    // how-to-play, the town map): around it shows only the shaded edge of the world,
    // and its own animation is flat; at 30 frames a second both still move smoothly, at
    // half the cost of 60.
    constexpr int kMostlyHiddenFps = 30;
    const glm::ivec4 hidden = HiddenByInterface(order, points, w, h);
    const bool mostlyHidden = long(hidden.z - hidden.x) * (hidden.w - hidden.y) * 2 >= long(w) * h;
    rateLimit_ = mostlyHidden ? kMostlyHiddenFps : 0;

    // A frame that would look exactly like the one on screen is not drawn again: a
    // still menu then costs next to nothing. The overlay changes every frame anyway.
    const uint64_t signature = InterfaceSignature(order, w, h);
    const bool forced = im.invalid || im.drawNext || showStats_ || !im.screenshotPath.empty();
    // Under a pause the game clock crawls (a time scale of 0.0001; the fuel panel's
    // 0.01): whatever moves on it changes by a hair each frame, and drawing the world
    // again for that would cost a whole frame to show no visible change. So while the
    // clock runs at a hundredth of its speed or less, the world is looked at again only
    // once 10 ms of game time (100 s of real time at the pause's scale, 1 s at the fuel
    // panel's) have passed since it was last looked at; at any other speed, every
    // frame. A world that looks as it did is not drawn again: its picture is put onto
    // the window once more under the changed interface.
    //
    // A panel's animation over a crawling clock is drawn at every frame for its first
    // second (a panel opening, a press), then at most 10 times a second: a panel left
    // open then costs a laptop's battery next to nothing.
    constexpr double kCrawlingScale = 0.01, kCrawlGameSeconds = 0.01;
    constexpr double kFullRateSeconds = 1.0, kStillInterfaceFps = 10.0;
    const bool interfaceShown = !forced && signature == im.lastSignature;
    const bool crawlHeld = engine.clock.timeScale <= kCrawlingScale &&
                           engine.clock.time - im.lastDrawnGameTime < kCrawlGameSeconds && !forced;
    if (interfaceShown) im.interfaceMovingSince.reset();
    if (interfaceShown && crawlHeld) {
        drawn_ = false;  // the figures of the picture on screen stay as they were
        return;
    }
    const double now = engine.clock.realtime;
    auto interfaceOnlyDue = [&] {
        if (!im.interfaceMovingSince) im.interfaceMovingSince = now;
        if (now - *im.interfaceMovingSince < kFullRateSeconds) return true;
        // Half a 60th of slack: the frame that falls on the tenth of a second is drawn.
        return now - im.lastDrawnAt >= 1.0 / kStillInterfaceFps - 0.5 / 60.0;
    };
    // Over a crawling clock, a changing interface is drawn at the pace above.
    if (!interfaceShown && !forced && engine.clock.timeScale <= kCrawlingScale && !interfaceOnlyDue()) {
        drawn_ = false;  // drawn a moment later, as it then is
        return;
    }
    if (im.frames == 0) {
        // Nearly every frame draws plain and textured meshes: their programs build
        // (in the background, where the driver can) while the scene is gathered.
        const int shadow = GraphicsQuality::Current().shadows ? kVarShadow : 0;
        im.programs.StartLit(shadow);
        im.programs.StartLit(shadow | kVarTex);
    }
    uint64_t world = 0;  // a covered world: nothing of it shows
    if (covered) {
        im.sceneHeld = false;
    } else {
        im.collection.Collect(engine, im.poseSource);
        const std::vector<Camera*>& seen = im.collection.cameras;
        world = WorldSignature(seen.empty() ? nullptr : seen.front(), im.collection, im.batches.Generation());
    }
    im.lastDrawnGameTime = engine.clock.time;  // looked at now
    if (interfaceShown && world == im.lastWorld) {
        drawn_ = false;
        return;
    }
    const bool worldStill = world == im.lastWorld && !forced;
    im.lastWorld = world;
    im.lastDrawnAt = now;
    const std::vector<Camera*>& cams = im.collection.cameras;
    im.lastSignature = signature;
    const bool redrawAll = im.invalid;
    im.invalid = im.drawNext = false;
    drawn_ = true;

    if (cams.empty() || covered) Impl::ClearWindow(w, h);
    else im.DrawWorld(*cams.front(), w, h, st, worldStill && !redrawAll, hidden);
    st.interfacePixels = im.interface.Draw(order, w, h, redrawAll, hidden);
    st.drawCalls += static_cast<int>(im.painter.DrawCalls());
    im.painter.ResetCounters();
    if (showStats_) im.interface.DrawStats(w, h, stats_);

    if (++im.frames % 120 == 0) im.gpu.SweepMeshes();
    st.renderCpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    stats_ = st;

    if (!im.screenshotPath.empty()) im.TakeScreenshot(*this);
}

}  // namespace hh
