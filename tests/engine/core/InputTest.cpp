/*
 * Drives Input as a frame loop does: events are fed in, beginFrame is called, the state is read,
 * and endFrame closes the frame. Keys, touches, the mouse and a pad all go through this cycle. Pad
 * buttons and the stick are read back under key names, so the pad tests compare one string of held
 * keys made by padKeys. Most tests keep one Input over many frames, and what they expect depends
 * on the frames before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Input.h"

namespace eng {
namespace {

TEST(Input, KeysFrameByFrame) {
    Input in;
    // One Input lives through all the rows. The second row feeds nothing and still expects the key
    // held, because the first row put it down.
    struct Step { bool feedDown; bool feedUp; bool held, pressed, released; };
    // down, hold, up, idle; then a tap inside one frame still shows press and release.
    const Step steps[] = {{true, false, true, true, false},
                          {false, false, true, false, false},
                          {false, true, false, false, true},
                          {false, false, false, false, false},
                          {true, true, true, true, true},
                          {false, false, false, false, false}};
    for (const auto& s : steps) {
        // Down is fed before up, so the fifth row is a whole tap ahead of a single beginFrame:
        // held, pressed and released are all true in that frame. The last row checks that nothing
        // of the tap lingers.
        if (s.feedDown) in.setKey("space", true);
        if (s.feedUp) in.setKey("space", false);
        in.beginFrame();
        EXPECT_EQ(in.held("space"), s.held);
        EXPECT_EQ(in.pressed("space"), s.pressed);
        EXPECT_EQ(in.released("space"), s.released);
        in.endFrame();
    }
}

TEST(Input, TouchPhasesAndMouseAxes) {
    Input in;
    in.touchDown(3, {10, 10});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    in.endFrame();
    // The same id 3 continues the touch that began above; its delta is the way moved since the
    // last frame, 15 - 10 = 5.
    in.touchMove(3, {15, 10});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.touches()[0].deltaPosition.x, 5);
    in.endFrame();
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.endFrame();
    // A lifted touch stays listed for one frame as Ended, so readers get to see the end, and is
    // gone in the next.
    in.touchUp(3, {15, 10});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.endFrame();
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0u);
    in.endFrame();

    // This frame only sets the position the next one is measured from. Going from (100, 50) to
    // (110, 40) is +10 and -10, read as 1 and -1, a tenth of the distance; the scroll of 2 reads
    // as 0.2 in the same way.
    in.setMousePosition({100, 50});
    in.beginFrame();
    in.endFrame();
    in.setMousePosition({110, 40});
    in.addScroll(2);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.2f);
    in.endFrame();
}


// Which of the game's keys the pad holds, as one string ("up left escape").
std::string padKeys(const Input& in) {
    std::string out;
    // This list fixes the order of the words, so the result is "up left" whichever key went down
    // first.
    for (const char* k : {"up", "down", "left", "right", "escape", "space", "return"})
        if (in.held(k)) out += (out.empty() ? "" : " ") + std::string(k);
    return out;
}

TEST(Input, PadButtonsHoldTheKeysTheGameReads) {
    struct Case { PadButton button; const char* keys; };
    const Case cases[] = {{PadButton::DpadUp, "up"},          {PadButton::South, "up"},
                          {PadButton::DpadDown, "down"},      {PadButton::West, "down"},
                          {PadButton::DpadLeft, "left"},      {PadButton::LeftShoulder, "left"},
                          {PadButton::DpadRight, "right"},    {PadButton::RightShoulder, "right"},
                          {PadButton::East, "escape"},        {PadButton::Start, "escape"},
                          {PadButton::Back, "escape"},        {PadButton::North, "space"}};
    for (const Case& c : cases) {
        // A fresh Input for each button, so that no key held by an earlier row can hide a missing
        // one. Several buttons share a key.
        Input in;
        in.setPadButton(c.button, true);
        in.beginFrame();
        EXPECT_EQ(padKeys(in), c.keys) << static_cast<int>(c.button);
        // Each row names exactly one key, so the expected string also serves as the key to ask
        // for.
        EXPECT_TRUE(in.pressed(c.keys));
        in.endFrame();
        in.setPadButton(c.button, false);
        in.beginFrame();
        EXPECT_EQ(padKeys(in), "");
        EXPECT_TRUE(in.released(c.keys));
        in.endFrame();
    }
}

TEST(Input, StickSteersPastItsThresholdAndLetsGoBelowTheLowerOne) {
    // The stick's state carries over from row to row: 0.4 reads as "right" only because 0.6 came
    // before it, and "up left" needs the -1 left on the other axis by the row above.
    Input in;
    struct Step { PadAxis axis; float value; const char* keys; };
    const Step steps[] = {
        {PadAxis::LeftX, 0.3f, ""},           // resting thumb
        {PadAxis::LeftX, 0.6f, "right"},
        {PadAxis::LeftX, 0.4f, "right"},      // between the thresholds: still held
        {PadAxis::LeftX, 0.2f, ""},
        {PadAxis::LeftX, -1.0f, "left"},
        {PadAxis::LeftY, 0.9f, "up left"},    // y up, as the screen's
        {PadAxis::LeftX, 0.0f, "up"},
        {PadAxis::LeftY, -0.7f, "down"},
        {PadAxis::LeftY, std::nanf(""), ""},  // a broken reading is a stick at rest
        {PadAxis::LeftX, 1e30f, "right"},     // clamped to a full deflection
        {PadAxis::TriggerRight, 1.0f, "right"},  // triggers hold nothing
    };
    for (const Step& s : steps) {
        in.setPadAxis(s.axis, s.value);
        in.beginFrame();
        EXPECT_EQ(padKeys(in), s.keys) << static_cast<int>(s.axis) << " at " << s.value;
        // The axis follows the held keys and not how far the stick is pushed: 0.6 gives a full 1.
        EXPECT_FLOAT_EQ(in.axis("Horizontal"), in.held("right") ? 1.0f : in.held("left") ? -1.0f : 0.0f);
        in.endFrame();
    }
}

TEST(Input, KeyboardAndPadHoldTogetherAndBothMustLetGo) {
    Input in;
    in.setKey("up", true);
    in.setPadButton(PadButton::South, true);
    // This frame uses up the press, so the checks that follow see only what letting go does.
    in.beginFrame();
    in.endFrame();
    in.setKey("up", false);  // the pad still holds it
    in.beginFrame();
    EXPECT_TRUE(in.held("up"));
    EXPECT_FALSE(in.released("up"));
    in.endFrame();
    in.setPadButton(PadButton::South, false);
    in.beginFrame();
    EXPECT_TRUE(in.released("up"));
    in.endFrame();

    // A press and release of a pad button between two frames is still seen, as a key's tap is.
    in.setPadButton(PadButton::East, true);
    in.setPadButton(PadButton::East, false);
    in.beginFrame();
    EXPECT_TRUE(in.pressed("escape"));
    EXPECT_TRUE(in.released("escape"));
    in.endFrame();

    // A pad that goes away, or a window that loses focus, holds nothing.
    for (bool unplug : {true, false}) {
        // One frame passes with "left" held by the button and "up" by the stick, so an empty
        // string afterwards means that both kinds of hold were dropped. The second round feeds
        // both again, since the first one cleared them.
        in.setPadButton(PadButton::DpadLeft, true);
        in.setPadAxis(PadAxis::LeftY, 1);
        in.beginFrame();
        in.endFrame();
        if (unplug) in.padRemoved();
        else in.releaseAll();
        in.beginFrame();
        EXPECT_EQ(padKeys(in), "") << (unplug ? "unplugged" : "focus lost");
        in.endFrame();
    }

    // Nothing the pad holds gets through a full-screen overlay.
    in.setPadButton(PadButton::North, true);
    // The flag is set after the button went down but before beginFrame, and the key must still not
    // read as held.
    in.setHeldByOverlay(true);
    in.beginFrame();
    EXPECT_FALSE(in.held("space"));
    in.endFrame();
}

}  // namespace
}  // namespace eng
