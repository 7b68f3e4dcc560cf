#pragma once
// Surface settings of a mesh: base colour (times the mesh's vertex colours), an optional
// texture (a TextureLibrary name) and its offset.

#include <glm/glm.hpp>

#include <string>

namespace hh {

class Material {
public:
    glm::vec4 baseColor{1.0f};
    std::string texture;                  // name of a built-in or loaded texture; empty: none
    glm::vec2 mainTextureOffset{0.0f};    // the "_MainTex" offset, texture lengths
    glm::vec2 mainTextureScale{1.0f};
    bool transparent = false;  // blended with straight alpha, drawn after opaque surfaces
    bool unlit = false;        // base colour as is: no sun, no shadows, no ambient
    bool fog = true;           // fades into the fog with distance
    // A sky surface (the sky dome): drawn behind everything else, centred on the
    // camera, unlit and unfogged; not drawn while the camera clears to a solid colour.
    bool sky = false;
    bool doubleSided = false;  // both faces drawn (leaves, flat signs, water seen from below)
    float specular = 0.0f;     // 0..1: strength of the sun's glint (paint, glass, water)

    // Sets the offset of a texture property; "_MainTex" is the main texture.
    void SetTextureOffset(const std::string& property, const glm::vec2& offset) {
        if (property == "_MainTex") mainTextureOffset = offset;
    }
    glm::vec2 GetTextureOffset(const std::string& property) const {
        return property == "_MainTex" ? mainTextureOffset : glm::vec2(0.0f);
    }
};

}  // namespace hh
