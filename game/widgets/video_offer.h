#pragma once
// A "watch a video" button as the host allows it: where videos can be shown it reads
// its offer and takes presses; where none can (the desktop, or a phone host whose
// video is not ready), it says so up front in the not-available words and fades out
// with its face, so the player never presses a promise the game cannot keep.

namespace hh {

class Button;
class LocalizedLabel;

inline constexpr const char* kNoVideoKey = "video_not_available";
inline constexpr float kUnavailableAlpha = 0.4f;  // the button's opacity without videos

// Sets `button` (may be null) and its words `label` (may be null) for `offers`:
// `offerKey`'s words and full opacity when true, the not-available words faded when false.
void ShowVideoOffer(Button* button, LocalizedLabel* label, const char* offerKey, bool offers);

}  // namespace hh
