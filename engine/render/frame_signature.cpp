/*
 * Reduces what a frame would show to two numbers, which the renderer compares with those of the
 * last frame to skip drawing what has not changed. Both functions feed a FrameHash field by field,
 * so the order of the fields and items counts as well as their values, and neither keeps anything
 * between calls. A new property that alters the picture must be added here, or a change to it
 * alone can leave the old picture on screen.
 */
#include "engine/render/frame_signature.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/frame_hash.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/light.h"
#include "engine/render/scene_collection.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"

namespace hh {

// The scene must have been collected for this frame first. A null camera, sun or environment adds
// nothing.
uint64_t WorldSignature(const Camera* cam, const SceneCollection& scene, uint64_t stillGeneration) {
    FrameHash f;
    if (cam) {
        // Fields go in one by one because Add hashes raw bytes: a whole component would bring in
        // its pointers and padding.
        f.Add(cam->gameObject().WorldMatrix());
        f.Add(cam->backgroundColor);
        f.Add(cam->clearMode);
        f.Add(cam->fieldOfView);
        f.Add(cam->nearClip);
        f.Add(cam->farClip);
        f.Add(cam->mirrored);
    }
    // The moving meshes by their looks (pose, mesh version, material, hashed when
    // collected); the still ones by the grouping that holds them.
    f.Add(stillGeneration);
    for (const DrawItem& it : scene.items)
        if (it.look != 0) f.Add(it.look);
    for (const LabelItem& l : scene.labels) {
        // Add puts the length after the characters, which keeps a text apart from the fields that
        // follow it.
        f.Add(l.label->text);
        f.Add(l.position);
        f.Add(l.rotation);
        f.Add(l.label->color);
        f.Add(l.label->backgroundColor);
        f.Add(l.label->characterSize);
    }
    if (const Light* sun = scene.sun) {
        f.Add(sun->gameObject().WorldMatrix());
        f.Add(sun->color);
        f.Add(sun->intensity);
        f.Add(sun->shadows);
        f.Add(sun->shadowStrength);
        f.Add(sun->shadowDistance);
    }
    if (const Environment* env = scene.environment) {
        f.Add(env->ambientSky);
        f.Add(env->ambientGround);
        f.Add(env->fog);
        f.Add(env->fogColor);
        f.Add(env->fogStart);
        f.Add(env->fogEnd);
        f.Add(env->skyZenith);
        f.Add(env->skyHorizon);
    }
    return f.h;
}

// What the interface would show, as a hash: every widget's look, the window's size
// and the textures.
uint64_t InterfaceSignature(const std::vector<ui::DrawItem>& order, int w, int h) {
    FrameHash f;
    // A texture can change while the widgets' own fields stay the same, so the library's revision
    // counts as well.
    f.Add(TextureLibrary::Revision());
    f.Add(GraphicsQuality::CurrentPreset());
    f.Add(w);
    f.Add(h);
    // Two overlapping widgets that swap places change the hash, even with all their fields
    // unchanged.
    for (const ui::DrawItem& item : order) {
        GameObject& go = *item.object;
        f.Add(item.rect.min);
        f.Add(item.rect.max);
        f.Add(go.Rotation());
        f.Add(CanvasGroup::GroupAlpha(go));
        for (const auto& comp : go.Components()) {
            // Added for every component; for kinds not handled below, this flag is all that
            // counts.
            f.Add(comp->enabled());
            if (auto* img = dynamic_cast<Image*>(comp.get())) {
                f.Add(img->color);
                f.Add(img->cornerRadius);
                f.Add(img->icon);
                f.Add(img->iconColor);
            } else if (auto* txt = dynamic_cast<Text*>(comp.get())) {
                f.Add(txt->text);
                f.Add(txt->color);
                f.Add(txt->fontSize);
                f.Add(txt->align);
                f.Add(txt->bold);
                f.Add(txt->outline);
            } else if (auto* b = dynamic_cast<Button*>(comp.get())) {
                // A press or a shut button tints the face, so this state counts besides the
                // image's own fields.
                f.Add(b->IsPressed());
                f.Add(b->IsFocused());
                f.Add(b->interactable);
            }
        }
    }
    return f.h;
}

}  // namespace hh
