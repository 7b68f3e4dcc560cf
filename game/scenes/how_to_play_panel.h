#pragma once
// The how-to-play overlay as the gameplay screen places it: a full-screen root
// "HelpDialog" carrying HowToPlay, with a board, a side view of a road, the red
// pick-up and green drop-off markers, the trailer and the truck (flat images, their
// wheels turning), the caption, the pictures of the driving controls in the look of
// the on-screen controls, and the buttons "Reset" (replay) and "GotIt" (close).
//
// The truck stands at the right facing right; it backs onto the trailer at the left
// and pulls it to the green marker. Built hidden.

namespace hh {

class GameObject;
class HowToPlay;

GameObject& BuildHowToPlayPanel(GameObject& canvas);

}  // namespace hh
