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

namespace hh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class DrawOrderTest : public ::testing::Test {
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

    Engine engine;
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
        engine.Step(kFrame);  // a destroyed object goes after the frame; a load happens then too
        EXPECT_EQ(Drawn(), Searched());
    }
    EXPECT_EQ(Drawn(), (Names{"B", "NextRoot", "New"}));
}

TEST_F(DrawOrderTest, ACanvasMadeOnItsOwnIsNeverDrawn) {
    const Canvas loose;  // a reference for scale sums, on no object
    const size_t before = ui::DrawOrder(engine, {1280.0f, 720.0f}).size();
    EXPECT_EQ(loose.ScaleFactor({640.0f, 360.0f}), 0.5f);
    EXPECT_EQ(ui::DrawOrder(engine, {1280.0f, 720.0f}).size(), before);
}

}  // namespace
}  // namespace hh
