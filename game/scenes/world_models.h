#pragma once
// The low-poly look of the world, built in code: textures, ground, roads with their
// markings and kerbs, buildings, trees, people, water, the delivery-zone marking, the
// sky dome, traffic lights and props, and a showcase scene with one of each and an
// interface button.
//
// Every model builder adds children to `root` (or fills `root` itself when it says so) with
// MeshRenderer components only: no colliders, tags or game components, which the
// scene layout adds where it needs them. Sizes are metres; y is up, +z forward;
// pieces stand on y = 0 of `root`.

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace hh {

class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Scene;
class Text;

// The textures the pieces use ("grass", "asphalt", "water", "sky_clouds",
// "parking_stripes", "facade", "sand"). Safe to call more than once; every builder
// calls it.
void RegisterWorldTextures();

// The colour written 0xRRGGBB, with opacity `a`.
inline glm::vec4 Rgb(int hex, float a = 1.0f) {
    return glm::vec4(((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a);
}

// A new root object of `s` named `name` at `pos`, turned `yawDegrees` about +y.
GameObject& Place(Scene& s, const std::string& name, glm::vec3 pos, float yawDegrees = 0.0f);

// A child named `name` drawing `mesh` with `material` (a plain white one when null).
GameObject& AttachMesh(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material = nullptr);

// Flat ground of `size` (x, z) centred on the root, textured with `texture`.
MeshRenderer& BuildGround(GameObject& root, glm::vec2 size, const std::string& texture = "grass");

// A straight road along +z from z = 0 to z = length, `width` wide (two lanes), with a
// dashed centre line, edge lines, kerbs and pavements of `pavement` metres each side.
void BuildRoad(GameObject& root, float length, float width = 9.0f, float pavement = 2.5f);
// A square junction of roads `width` wide, centred on the root. Each road leaving it
// (`legs`: 1 north, 2 east, 4 south, 8 west) gets a zebra crossing just outside the
// square and a stop line before it.
void BuildJunction(GameObject& root, float width = 9.0f, int legs = 15);

// A building of `size` (x wide, y high, z deep) standing on the root, front facing +z.
// `style` 0..5 picks colours and roof.
void BuildBuilding(GameObject& root, glm::vec3 size, int style);
// kind 0: pine, 1: round leafy tree, 2: bush. `height` in metres.
void BuildTree(GameObject& root, int kind, float height);
// A standing person about 1.75 m tall, facing +z; `look` varies the clothes.
void BuildPerson(GameObject& root, bool female, int look);

// The water surface: a grid of 11 x 11 vertices, `size` square, a little transparent,
// textured "water". Returns its renderer (whose mesh the wave components move and
// whose material offset they slide).
MeshRenderer& BuildWaterSurface(GameObject& root, float size);
// The delivery-zone marking of `size` (x, z): a frame and scrolling stripes (texture
// "parking_stripes") just above the ground. Returns the stripes' renderer.
MeshRenderer& BuildDeliveryZoneMarking(GameObject& root, glm::vec2 size);
// The sky dome, drawn behind everything and centred on the camera: drifting clouds
// (texture "sky_clouds"). Returns its renderer; move its material's texture offset to
// drift the clouds.
MeshRenderer& BuildSkyDome(GameObject& root);
// Sides of a signal's lens and of the lamp lit in it: a 13 cm disc reads as round with
// eight, and with the same count the lamp's outline stays inside the lens's.
constexpr int kSignalLensSides = 8;
// A traffic light 4 m tall facing +z, with lamp children "Red", "Yellow" and "Green"
// (bright, unlit) in front of dark lenses: hide a lamp to switch it off.
void BuildTrafficLight(GameObject& root);
// A wind turbine `height` tall with its blades on the child "Rotor" (spin it about
// its local z).
void BuildWindTurbine(GameObject& root, float height);
// A street lamp 6 m tall.
void BuildStreetLamp(GameObject& root);
// A roadside guard rail `length` metres long along the root's z (from 0), its beam's
// top at `height`: posts every two metres and a white beam banded red, seen from afar.
void BuildGuardRail(GameObject& root, float length, float height);

// The showcase's interface button, made on `button` (placed already by its
// RectTransform): a rounded face of `color` that presses, and a child "Label" filling
// it with `text`. Returns the label's text.
Text& BuildTextButton(GameObject& button, const glm::vec4& color, float cornerRadius, const std::string& text,
                      float fontSize);

// A small scene with one of everything, lit and with an interface panel; shown when
// the requested scene does not exist and used by the picture tests.
inline constexpr const char* kShowcaseSceneName = "RenderShowcase";
void BuildShowcaseScene(Scene& scene);

}  // namespace hh
