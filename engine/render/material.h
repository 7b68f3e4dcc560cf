#pragma once
// Surface settings of a mesh: base colour, an optional texture and its offset.

#include <glm/glm.hpp>

#include <string>

namespace hh {

class Material {
public:
    glm::vec4 baseColor{1.0f};
    std::string texture;                  // name of a built-in or loaded texture; empty: none
    glm::vec2 mainTextureOffset{0.0f};    // the "_MainTex" offset, texture lengths
    glm::vec2 mainTextureScale{1.0f};
    bool transparent = false;
    bool unlit = false;

    // Sets the offset of a texture property; "_MainTex" is the main texture.
    void SetTextureOffset(const std::string& property, const glm::vec2& offset) {
        if (property == "_MainTex") mainTextureOffset = offset;
    }
    glm::vec2 GetTextureOffset(const std::string& property) const {
        return property == "_MainTex" ? mainTextureOffset : glm::vec2(0.0f);
    }
};

}  // namespace hh
