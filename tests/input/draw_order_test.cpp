// The interface's drawing order kept from its canvases: the same order a search of the
// scenes gives (canvases by sorting order, ties in the order a walk of the active scene
// and then the survivors meets them), whatever is made, moved, hidden or destroyed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {


class DrawOrderTest : public test::SceneWithClock {
protected:
    DrawOrderTest() {
        engine.RegisterScene("Next", [this](Scene& s) { MakeCanvas(s.CreateObject("NextRoot"), "NextCanvas", 1); });
        Scene& s = engine.ActiveScene();
        a = &MakeCanvas(s.CreateObject("A"), "A", 5);
        b = &MakeCanvas(s.CreateObject("B"), "B", 0);
        holder = &s.CreateObject("Holder");
        c = &MakeCanvas(holder->CreateChild("C"), "C", 5);  // ties with A, after it
        d = &MakeCanvas(s.CreateObject("D"), "D", 5);
        MakeCanvas(c->CreateChild("Inner"), "Inner", 0);  // a canvas inside a canvas
    }
    GameObject& MakeCanvas(GameObject& go, const std::string& label, int order) {
        go.AddComponent<Canvas>([&](Canvas& cv) { cv.sortingOrder = order; });
        go.AddComponent<RectTransform>([](RectTransform& r) {
            r.anchorMin = glm::vec2(0.0f);
            r.anchorMax = glm::vec2(1.0f);
        });
        go.CreateChild(label + "Widget").AddComponent<RectTransform>();
        return go;
    }
    // The order as a search of both scenes finds it.
    std::vector<std::string> Searched() {
        std::vector<Canvas*> found;
        for (Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (Canvas* cv : s->FindObjectsOfType<Canvas>()) found.push_back(cv);
        std::stable_sort(found.begin(), found.end(),
                         [](Canvas* x, Canvas* y) { return x->sortingOrder < y->sortingOrder; });
        std::vector<std::string> out;
        for (Canvas* cv : found)
            if (cv->IsActiveAndEnabled()) out.push_back(cv->gameObject().name);
        return out;
    }
    // The canvases of the drawing order, each once, and every object drawn.
    std::vector<std::string> Drawn(std::vector<std::string>* objects = nullptr) {
        std::vector<std::string> out;
        for (const ui::DrawItem& item : ui::DrawOrder(engine, {1280.0f, 720.0f})) {
            if (objects) objects->push_back(item.object->name);
            const std::string& name = item.canvas->gameObject().name;
            if (out.empty() || out.back() != name) out.push_back(name);
        }
        return out;
    }

    GameObject *a = nullptr, *b = nullptr, *holder = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(DrawOrderTest, FollowsTheSortingOrderThenTheWalkOfTheScenesThroughEveryChange) {
    using Names = std::vector<std::string>;
    // The inner canvas draws its widget, and the outer one draws the inner's objects too.
    std::vector<std::string> objects;
    EXPECT_EQ(Drawn(&objects), (Names{"B", "Inner", "A", "C", "D"}));
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "InnerWidget"), 2);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a canvas turned off", [&] { a->GetComponent<Canvas>()->SetEnabled(false); }},
        {"and on again", [&] { a->GetComponent<Canvas>()->SetEnabled(true); }},
        {"its object hidden", [&] { holder->SetActive(false); }},
        {"and shown", [&] { holder->SetActive(true); }},
        {"a root moved under a later root", [&] { a->SetParent(d); }},
        {"moved back to be a root, now the last", [&] { a->SetParent(nullptr); }},
        {"a new canvas on an early root", [&] { MakeCanvas(b->CreateChild("New"), "New", 5); }},
        {"a sorting order changed", [&] { d->GetComponent<Canvas>()->sortingOrder = -1; }},
        {"a root kept across loads", [&] { engine.DontDestroyOnLoad(*b); }},
        {"a canvas destroyed", [&] { engine.Destroy(*c); }},
        {"another scene loaded", [&] { engine.LoadScene("Next"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        StepFrames(1);  // a destroyed object goes after the frame; a load happens then too
        EXPECT_EQ(Drawn(), Searched());
    }
    EXPECT_EQ(Drawn(), (Names{"B", "NextRoot", "New"}));
}

TEST_F(DrawOrderTest, EveryRectangleIsTheOneItsObjectReportsScalesAndAll) {
    // Panels scaled about their pivots, one mirrored, one without a rectangle of its
    // own in between, and a canvas inside a scaled panel.
    GameObject& panel = *a->FindChild("AWidget");
    panel.GetComponent<RectTransform>()->sizeDelta = {600.0f, 400.0f};
    panel.GetComponent<RectTransform>()->pivot = {0.2f, 0.7f};
    panel.localScale = {0.3f, 0.5f, 1.0f};
    GameObject& plain = panel.CreateChild("NoRect");
    plain.localScale = {4.0f, 4.0f, 1.0f};  // not a rectangle: its scale counts for nothing
    GameObject& row = plain.CreateChild("Row");
    row.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = {0.1f, 0.2f};
        r.anchorMax = {0.9f, 0.4f};
        r.anchoredPosition = {13.0f, -7.0f};
    });
    row.localScale = {-1.5f, 2.0f, 1.0f};
    GameObject& cell = row.CreateChild("Cell");
    cell.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = {1.0f, 0.0f};
        r.sizeDelta = {40.0f, 30.0f};
        r.pivot = {0.0f, 1.0f};
    });
    cell.localScale = {0.7f, 0.7f, 1.0f};
    MakeCanvas(cell.CreateChild("Nested"), "Nested", 9);

    for (const glm::vec2 screen : {glm::vec2(1280.0f, 720.0f), glm::vec2(1920.0f, 800.0f)}) {
        const std::vector<ui::DrawItem> items = ui::DrawOrder(engine, screen);
        ASSERT_GT(items.size(), 10u);
        for (const ui::DrawItem& item : items) {
            SCOPED_TRACE(item.object->name);
            const UiRect want = item.object->GetComponent<RectTransform>()->WorldRect(item.canvas->CanvasSize(screen));
            EXPECT_EQ(item.rect.min, want.min);
            EXPECT_EQ(item.rect.max, want.max);
        }
    }
}

TEST_F(DrawOrderTest, ACanvasMadeOnItsOwnIsNeverDrawn) {
    const Canvas loose;  // a reference for scale sums, on no object
    const size_t before = ui::DrawOrder(engine, {1280.0f, 720.0f}).size();
    EXPECT_EQ(loose.ScaleFactor({640.0f, 360.0f}), 0.5f);
    EXPECT_EQ(ui::DrawOrder(engine, {1280.0f, 720.0f}).size(), before);
}

}  // namespace
}  // namespace hh
