// The window's input from made-up SDL events: the game controller's buttons and stick as the
// engine's keys, and a controller that goes away letting go of what it held.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/SdlInput.h"
#include "engine/core/Input.h"

namespace app {
namespace {

// The event is zeroed first, so fields left unset, such as the controller's id, are 0 and not
// garbage. Both type and state tell a press from a release, as in a real SDL event.
SDL_Event button(Uint8 which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = which;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event axis(Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    eng::Input input;
    SdlInput sdl{nullptr, input};  // no window: the screen size stays as it was

    // Runs one event through a whole frame: it goes in before beginFrame(), and the key is asked
    // for before endFrame(). What input holds carries over to the next call, so a press lasts
    // until something lets it go.
    bool heldAfter(const SDL_Event& e, const char* key) {
        sdl.handle(e);
        input.beginFrame();
        const bool held = input.held(key);
        input.endFrame();
        return held;
    }
};

TEST_F(SdlInputTest, ControllerButtonsDriveGoBackViewAndSteering) {
    struct Case { Uint8 button; const char* key; };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "up"},         {SDL_CONTROLLER_BUTTON_X, "down"},
                          {SDL_CONTROLLER_BUTTON_B, "escape"},     {SDL_CONTROLLER_BUTTON_START, "escape"},
                          {SDL_CONTROLLER_BUTTON_Y, "space"},      {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
                          {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
                          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "left"},
                          {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "right"}};
    // Each button is let go before the next is pressed, because several share a key: with A still
    // down, "up" would be held whatever DPAD_UP did.
    for (const Case& c : cases) {
        EXPECT_TRUE(heldAfter(button(c.button, true), c.key)) << int(c.button);
        EXPECT_FALSE(heldAfter(button(c.button, false), c.key)) << int(c.button);
    }
    // Buttons the game has no use for hold nothing.
    EXPECT_EQ(padButton(SDL_CONTROLLER_BUTTON_GUIDE), eng::PadButton::Count);
    EXPECT_EQ(padButton(SDL_CONTROLLER_BUTTON_LEFTSTICK), eng::PadButton::Count);
    EXPECT_EQ(padAxis(SDL_CONTROLLER_AXIS_RIGHTX), eng::PadAxis::Count);
}

TEST_F(SdlInputTest, StickYGrowsDownwardsInSdlAndUpwardsInTheGame) {
    EXPECT_TRUE(heldAfter(axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), "up"));
    EXPECT_FALSE(input.held("down"));
    EXPECT_TRUE(heldAfter(axis(SDL_CONTROLLER_AXIS_LEFTY, 32767), "down"));
    // About 0.61 of full travel to the left, enough to hold the key; the 5000 that follows is
    // about 0.15 and must let it go.
    EXPECT_TRUE(heldAfter(axis(SDL_CONTROLLER_AXIS_LEFTX, -20000), "left"));
    EXPECT_FALSE(heldAfter(axis(SDL_CONTROLLER_AXIS_LEFTX, 5000), "left"));  // inside the dead zone
    // The raw range is lopsided, -32768 to 32767, yet both ends must come out as exactly 1 in
    // size: -32768 / 32767 would give -1.00003, outside what EXPECT_FLOAT_EQ allows.
    EXPECT_FLOAT_EQ(padAxisValue(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1.0f);
    EXPECT_FLOAT_EQ(padAxisValue(SDL_CONTROLLER_AXIS_LEFTY, -32768), 1.0f);
    EXPECT_FLOAT_EQ(padAxisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 1.0f);
}

TEST_F(SdlInputTest, AControllerUnpluggedMidPressLetsGo) {
    ASSERT_TRUE(heldAfter(button(SDL_CONTROLLER_BUTTON_A, true), "up"));
    ASSERT_TRUE(heldAfter(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), "right"));
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 7;  // never opened here: still every held key goes
    sdl.handle(gone);
    // The frame is opened by hand, not through heldAfter(), because several keys and the release
    // must all be looked at before endFrame().
    input.beginFrame();
    EXPECT_FALSE(input.held("up"));
    EXPECT_FALSE(input.held("right"));
    EXPECT_TRUE(input.released("up"));
    input.endFrame();
}

}  // namespace
}  // namespace app
