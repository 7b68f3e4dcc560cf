/*
 * Builds the menu's interface from game objects with a RectTransform and drawing components. Box
 * and Fill place a child; Panel, Label, ButtonBox and ChoiceTick start from Box and add a look.
 * Words given by key are looked up at once and also get a LocalizedLabel, which keeps them in step
 * with the language. LightChoice finds its parts by the child names "Tick" and "Label", so those
 * names tie it to ChoiceTick and ButtonBox.
 */
#include "game/widgets/menu_widgets.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/widgets/localized_label.h"

namespace hh::menu_widgets {

using namespace palette;

GameObject& Box(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<RectTransform>([&](RectTransform& r) {
        // Both anchors on one point make sizeDelta the full size; with the anchors apart, as in
        // FillParent, it is what is added to the parent's size, hence zero there.
        r.anchorMin = r.anchorMax = anchor;
        r.sizeDelta = size;
        r.anchoredPosition = pos;
    });
    return go;
}

namespace {
// A rectangle on `go` stretched over its parent's.
void FillParent(GameObject& go) {
    go.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = glm::vec2(0.0f);
        r.anchorMax = glm::vec2(1.0f);
        r.sizeDelta = glm::vec2(0.0f);
    });
}
}  // namespace

Image& Paint(GameObject& go, const glm::vec4& color, float cornerRadius, bool catchesPresses) {
    return go.AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.cornerRadius = cornerRadius;
        i.raycastTarget = catchesPresses;
    });
}

GameObject& ScreenCanvas(GameObject& go, int sortingOrder) {
    go.AddComponent<Canvas>([&](Canvas& c) { c.sortingOrder = sortingOrder; });
    FillParent(go);
    return go;
}

GameObject& Fill(GameObject& parent, const std::string& name) {
    GameObject& go = parent.CreateChild(name);
    FillParent(go);
    return go;
}

GameObject& Panel(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                  const glm::vec4& color, float cornerRadius) {
    GameObject& go = Box(parent, name, anchor, size, pos);
    Paint(go, color, cornerRadius);
    return go;
}

Text& Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
            const std::string& words, float fontSize, const std::string& key) {
    GameObject& go = Box(parent, name, anchor, size, pos);
    Text& t = go.AddComponent<Text>([&](Text& t) {
        // A non-empty key wins over `words`.
        t.text = key.empty() ? words : MenuText(key);
        t.fontSize = fontSize;
        t.raycastTarget = false;
    });
    if (!key.empty()) go.AddComponent<LocalizedLabel>([&](LocalizedLabel& l) { l.key = key; });
    return t;
}

Text& Write(GameObject& go, const std::string& words, const TextLook& look) {
    return go.AddComponent<Text>([&](Text& t) {
        t.text = words;
        // The 1.1 leaves a tenth of slack over the estimate: 20 Latin letters are 12 ems, so in a
        // width of 264 the size is 264 / 13.2 = 20, below the default 32. TextEms gives at least
        // 1, so empty words cannot divide by zero.
        t.fontSize = look.fitWidth > 0.0f ? std::min(look.size, look.fitWidth / (TextEms(words) * 1.1f)) : look.size;
        t.color = look.colour;
        t.bold = look.bold;
        t.align = look.align;
        t.outline = look.outline;
        t.raycastTarget = false;
    });
}

Text& Write(GameObject& go, const TextKey& text, const TextLook& look) {
    Text& t = Write(go, MenuText(text.key), look);
    go.AddComponent<LocalizedLabel>([&](LocalizedLabel& l) { l.key = text.key; });
    return t;
}

GameObject& ButtonBox(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                      const glm::vec4& color, const std::string& key, std::function<void()> onClick,
                      const std::string& icon) {
    GameObject& go = Box(parent, name, anchor, size, pos);
    go.AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.cornerRadius = std::min(size.x, size.y) * 0.3f;
        i.icon = icon;
    });
    go.AddComponent<Button>([&](Button& b) { b.onClick = std::move(onClick); });
    if (!key.empty()) {
        GameObject& label = Fill(go, "Label");
        label.AddComponent<Text>([&](Text& t) {
            t.text = MenuText(key);
            // A button 60 high gets 27; from about 76 up the size stays at 34.
            t.fontSize = std::min(34.0f, size.y * 0.45f);
            t.bold = true;
            t.raycastTarget = false;
        });
        label.AddComponent<LocalizedLabel>([&](LocalizedLabel& l) { l.key = key; });
    }
    return go;
}

// Continuation bytes (10xxxxxx) add nothing, so a character counts once however many bytes it
// takes: "OK" and two Chinese characters make 0.6 + 0.6 + 1 + 1 = 3.2.
float TextEms(const std::string& text) {
    float ems = 0.0f;
    // Read as unsigned: where char is signed, the bytes of a wider character would be negative and
    // pass for Latin letters.
    for (unsigned char c : text) {
        if (c < 0x80)
            ems += 0.6f;
        else if ((c & 0xC0) != 0x80)
            ems += 1.0f;  // the lead byte of a wider character
    }
    return std::max(ems, 1.0f);
}

GameObject& ChoiceTick(GameObject& button) {
    constexpr float kSize = 30.0f;
    // The disc's centre is 6 in from the corner and its radius is 15, so it stands 9 out over the
    // top and right edges.
    GameObject& tick = Box(button, "Tick", {1.0f, 1.0f}, {kSize, kSize}, {-6.0f, -6.0f});
    Image& disc = Paint(tick, kGreen, kSize * 0.5f, false);
    disc.icon = "check";
    disc.iconColor = glm::vec4(1.0f);
    tick.SetActive(false);
    return tick;
}

// Changes only the face it is given, so a new choice needs a call for the old button as well as
// the new one. A missing tick or label is skipped.
void LightChoice(Image* face, bool chosen) {
    if (!face) return;
    face->color = chosen ? kGold : glm::vec4(0.16f, 0.20f, 0.30f, 0.85f);
    if (GameObject* tick = face->gameObject().FindChild("Tick")) tick->SetActive(chosen);
    if (GameObject* label = face->gameObject().FindChild("Label"))
        if (Text* t = label->GetComponent<Text>())
            t->color = chosen ? glm::vec4(0.08f, 0.09f, 0.14f, 1.0f) : glm::vec4(0.85f, 0.88f, 0.95f, 1.0f);
}

}  // namespace hh::menu_widgets
