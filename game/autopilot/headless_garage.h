#pragma once
// The garage played headless, as a player presses its buttons: the program's
// "--headless --buy N" and "--select N" (trucks numbered 1 to 6, as their lock keys
// Voltrak1..Voltrak6). The main menu starts as usual (coin floor, first-run set-up),
// Play opens the garage, NextBus / LastBus step to the truck, and BuyBus or SelectBus
// is pressed. The durability test uses it to cut purchases and selections short.

#include <string>

namespace hh {

// Buys truck `buyTruck` (0: none), then selects truck `selectTruck` (0: none). Prints
// one line per step and the progress values; returns 0 when every step was taken,
// 1 when one was refused (not enough coins, a truck already owned or still for sale).
// An empty `dataDir` keeps progress in memory.
int RunGarage(int buyTruck, int selectTruck, const std::string& dataDir);

}  // namespace hh
