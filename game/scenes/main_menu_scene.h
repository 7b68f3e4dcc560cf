#pragma once
// The main menu scene "MainMenu", laid out for the 1280×720 canvas:
//
//   world        a plaza with a round podium; the truck on display stands on it at
//                "DisplayPoint" (vehicleSpwanPosition); the garage camera "Main Camera"
//                orbits "CameraTarget" above it under the finger; a sun, the sky
//   main screen  "MainBackGround" (a dim veil over the view), "MenuButtons" with the
//                title "Hitch & Haul", "Play" and "Exit"
//   garage       "BusSelection": "Back", the balance, "LastBus" / "NextBus" arrows,
//                the truck's name, its price, "BuyBus", "SelectBus" and the locked
//                marker "LockedLabel"; hidden at start
//   levels       "LevelSelection": fifteen buttons "Level1".."Level15" in a 5×3 grid,
//                each with a "Locked" child, and "Back"; hidden at start
//   loading      "LoadingScreen" (opacity 0); hidden at start
//   overlays     "NoMoneyPanl" ("MoneyYes", "MoneyNo"), "BlackImage" (alpha 0) and
//                "ExitDialog" (its backdrop "ExitBackground" inside it, its panel
//                "BackGround" with "Yes", "No", "RateUs"), all hidden at start
//
// Prices and names of the trucks come from assets/trucks.json (TruckCatalogError on a
// bad file). Texts follow the interface language.

namespace hh {

class Scene;

void BuildMainMenuScene(Scene& scene);

}  // namespace hh
