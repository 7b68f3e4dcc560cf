#include "game/menu/title_card.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/widgets/menu_widgets.h"

namespace hh {
namespace {

bool g_wanted = false;

}  // namespace

void TitleCard::AddTo(GameObject& canvas) {
    if (!g_wanted) return;
    g_wanted = false;
    using namespace menu_widgets;
    using namespace menu_widgets::palette;
    // Opaque and square-cornered: nothing beneath it is drawn while it shows.
    GameObject& card = Fill(canvas, kObjectName);
    Paint(card, {0.03f, 0.05f, 0.10f, 1.0f}, 0.0f, false);
    Text& title = Label(card, "Title", {0.5f, 0.5f}, {800, 110}, {0, 140}, "Hitch & Haul", 72.0f);
    title.color = kGold;
    title.bold = true;
    card.AddComponent<TitleCard>();
}

void TitleCard::ShowBeforeTheFirstMenu() { g_wanted = true; }

void TitleCard::Update() {
    // The first update comes before the first frame; the second, after it.
    if (++updates_ >= 2) gameObject().SetActive(false);
}

}  // namespace hh
