#pragma once
// Input from SDL2: keyboard, mouse (as finger 0), touch screens, the first connected
// game controller and the device's accelerometer where it has one.
//
// The window's owner feeds every event it polls to HandleEvent before Engine::Step;
// events that are not about input are ignored. Sticks, triggers and the accelerometer
// are read at the start of each frame. Positions are in window coordinates (the units
// of SDL's mouse events), turned to y upward.

#include <SDL.h>

#include <map>

#include "engine/input/input.h"

namespace hh {

class SdlInput : public Input {
public:
    // Opens SDL's game controller and sensor subsystems (SDL counts the inits, so this
    // is safe next to the window's own SDL_Init). Without them the game still runs on
    // keys and touch.
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void HandleEvent(const SDL_Event& event);
    // The window's size in window coordinates; also taken from SDL's resize events.
    void SetWindowSize(int width, int height);

    // Key code to game key (Key::Other for keys the game does not name).
    static Key MapKey(SDL_Keycode code);
    // The tilt (Input::TiltAngle, degrees) an accelerometer reading in device axes (x
    // right, y up in the device's natural orientation, m/s²) shows for the way the
    // display is turned; false when the device lies too flat to tell.
    static bool TiltFromAccelerometer(glm::vec3 reading, SDL_DisplayOrientation orientation, float& degrees);

protected:
    void Poll(Engine& engine) override;

private:
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    glm::vec2 FromWindow(float x, float y) const;
    int FingerIndex(SDL_FingerID id, bool create);

    Uint32 subsystems_ = 0;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controllerId_ = -1;
    SDL_Sensor* accelerometer_ = nullptr;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> touchFingers_;  // SDL finger id -> our finger index
    float smoothedTilt_ = 0.0f;
};

}  // namespace hh
