#pragma once
// The driving read-outs of the gameplay screen, on a canvas of their own under the
// panels (1280×720 canvas units):
//
//   bottom centre  the speedometer ("Speed", km/h) and the gear ("Gear": D, R or N)
//   top, right of the countdown
//                  "GoalArrow", turned towards the next goal as seen from the camera:
//                  the nearest waiting trailer before a hitch, the delivery zone after;
//                  its distance below it ("GoalDistance")
//   centre         "HitchedBanner": "Trailer hitched" for bannerTime seconds after each
//                  hitch, with the coupling sound; "ResetTruck", shown while the truck
//                  is offered a reset (the R key presses it too)
//   left           "KeysCard": the keyboard's keys, shown for keysCardTime seconds from
//                  the scene's start and whenever H (or F1) is pressed
//
// While the truck reverses or the view looks back over the hitch, the boxes along the
// top (the countdown's plate and the goal) fade to lookBackAlpha, shrink to lookBackScale
// and slide apart, the countdown to the left and the goal to the right: the trailer
// being backed onto stands just there on the screen, with its beacon and reward label,
// and the middle of the screen above the horizon is left clear.
//
// Texts come from the localisation tables in the current language. The hitch is seen
// by GameManager's isTrailerAttach turning on; the truck, the mission and the zone are
// read through the scene's GameHandler, found once and kept (found again after a
// restart or whenever it is gone).

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/found.h"
#include "engine/core/handle.h"
#include "game/gameplay/parking_point.h"

namespace hh {

class AudioSource;
class FollowCamera;
class GameHandler;
class Text;
class TruckRecovery;

class DrivingHud : public Component {
public:
    float bannerTime = 2.5f;     // s
    float keysCardTime = 12.0f;  // s from the start
    float lookBackAlpha = 0.25f; // opacity of the top boxes while reversing, 0..1
    float fadeRate = 4.0f;       // 1/s: opacity change of the top boxes a second
    float lookBackScale = 0.7f;  // size of the top boxes while reversing
    glm::vec2 lookBackTimeSlide{-270.0f, 14.0f};  // canvas units the countdown's plate moves
    glm::vec2 lookBackGoalSlide{0.0f, 16.0f};     // and the goal (it shrinks towards its right end)
    AudioClipRef hitchSound;     // the coupling's clunk
    Handle<TruckRecovery> recovery;

    // Read-outs for tests.
    std::string SpeedShown() const;
    std::string GearShown() const;
    bool BannerShown() const;
    bool ResetShown() const;
    // What the reset prompt says: in the words of the controls last used ("Press R to
    // reset" on the keyboard, the pad's Y button, a tap on a touch screen).
    std::string ResetPrompt() const;
    bool KeysCardShown() const;
    // Degrees the goal arrow is turned, + clockwise from straight up.
    float GoalArrowAngle() const { return arrowAngle_; }
    bool GoalArrowShown() const;
    // Opacity of the boxes along the top (countdown and goal), 0..1.
    float TopBoxesAlpha() const { return topAlpha_; }

    // Shows or hides the keys card.
    void ToggleKeysCard();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;  // the goal arrow, once the camera has moved

private:
    void Build();
    void FadeTopBoxes(bool lookingBack, float dt);

    Handle<GameObject> canvas_, banner_, reset_, keysCard_, arrow_;
    // The controls the player used last, for the words of the reset prompt.
    enum class Device { Keys, Pad, Touch };
    Device device_ = Device::Keys;

    Handle<Text> speed_, gear_, distance_, resetLabel_;
    Handle<AudioSource> sound_;
    Found<GameHandler> handler_;
    Found<FollowCamera> camera_;
    FoundNamed zone_{ParkingPoint::kObjectName};
    bool wasHitched_ = false;
    float bannerLeft_ = 0.0f;
    float keysLeft_ = 0.0f;
    float arrowAngle_ = 0.0f;
    float topAlpha_ = 1.0f;
    // Where the top boxes stand when not moved aside (their layout's places).
    glm::vec2 timeHome_{0.0f}, goalHome_{0.0f};
    bool homesKept_ = false;
};

}  // namespace hh
