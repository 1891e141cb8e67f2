// Press, drag and release frame by frame against the headless UI: clicks, hold buttons, what
// blocks the pointer, and the runner's direct presses.

#include <functional>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Builds in code what the loader would read from a scene file. The argument comes back in the
// recorded call, so say(r, "A") is seen as "say A" and tells which button or event fired.
HandlerBinding say(UiRecorder& r, const std::string& what) {
    HandlerBinding b;
    b.target = &r.object();
    b.typeName = "UiRecorder";
    b.handler = "Say";
    b.arg = what;
    return b;
}

// The list is not emptied between steps, so expected strings grow: "say down" becomes "say
// down|say up".
std::string joined() {
    std::string s;
    for (const auto& c : UiRecorder::calls()) s += (s.empty() ? "" : "|") + c;
    return s;
}

// Held sends no button event and only moves the pointer, whether or not the button is down. Tap
// sends both the press and the release ahead of a single frame.
enum class Mouse { Down, Up, Held, Tap };

struct Step {
    float x, y;
    Mouse mouse;
    std::string expect;  // every call so far, joined by '|'
    // Runs ahead of the step's pointer events; rows that leave it out get an empty function, which
    // the loop skips. The word class also declares ButtonScene, which is defined only further
    // down.
    std::function<void(class ButtonScene&)> before = {};
};

// Button A at (100, 100)-(300, 200); B, added later and so on top, at (250, 150)-(450, 250).
class ButtonScene : public UiTest {
public:
    ButtonScene() {
        a = makeButton("A", 100, 100);
        b = makeButton("B", 250, 150);
    }
    // The name doubles as the argument of the click binding, so a click on A is recorded as "say
    // A".
    Button* makeButton(const std::string& name, float x, float y) {
        SceneObject* o = place(name, x, y, 200, 100);
        o->add<UiImage>();
        Button* btn = o->add<Button>();
        btn->onClick.push_back(say(*recorder, name));
        return btn;
    }
    // Covers A's left half with an image that is not a button.
    UiImage* cover() { return place("Cover", 100, 100, 100, 100)->add<UiImage>(); }
    Button* a = nullptr;
    Button* b = nullptr;
};

struct ClickCase {
    const char* name;
    std::vector<Step> steps;
};

TEST(ButtonClicks, FrameByFrame) {
    // The points follow from the rectangles: (150, 120) is on A alone, (400, 220) on B alone,
    // (260, 160) on both, and (600, 400) on neither. The cover ends at x = 200, so (250, 120) is
    // still free on A, and it lies below B's lower edge at y = 150. Moving a button means checking
    // all these points again.
    const std::vector<ClickCase> cases = {
        {"press and release over the button clicks on the release",
         {{150, 120, Mouse::Down, ""}, {150, 120, Mouse::Held, ""}, {150, 120, Mouse::Up, "say A"}}},
        {"a press and release between two frames still clicks", {{150, 120, Mouse::Tap, "say A"}}},
        {"dragging off before the release clicks nothing",
         {{150, 120, Mouse::Down, ""}, {600, 400, Mouse::Held, ""}, {600, 400, Mouse::Up, ""}}},
        {"dragging off and back clicks",
         {{150, 120, Mouse::Down, ""}, {600, 400, Mouse::Held, ""}, {160, 130, Mouse::Held, ""},
          {160, 130, Mouse::Up, "say A"}}},
        {"releasing over another button clicks neither",
         {{150, 120, Mouse::Down, ""}, {400, 220, Mouse::Held, ""}, {400, 220, Mouse::Up, ""}}},
        {"the later button is on top where they overlap", {{260, 160, Mouse::Tap, "say B"}}},
        {"a press that starts off every button and ends on one clicks nothing",
         {{600, 400, Mouse::Down, ""}, {150, 120, Mouse::Held, ""}, {150, 120, Mouse::Up, ""}}},
        {"a button that is not interactable takes no press",
         {{150, 120, Mouse::Tap, "", [](ButtonScene& s) { s.a->setInteractable(false); }}}},
        {"turned non-interactable while held: no click",
         {{150, 120, Mouse::Down, ""},
          {150, 120, Mouse::Up, "", [](ButtonScene& s) { s.a->setInteractable(false); }}}},
        {"a disabled button component takes no press",
         {{150, 120, Mouse::Tap, "", [](ButtonScene& s) { s.a->setEnabled(false); }}}},
        {"an inactive button is not hit",
         {{150, 120, Mouse::Tap, "", [](ButtonScene& s) { s.a->object().setActive(false); }}}},
        {"a canvas group that is not interactable stops its buttons",
         {{150, 120, Mouse::Tap, "",
           [](ButtonScene& s) { s.canvasObject->add<CanvasGroup>()->interactable = false; }}}},
        {"an image on top blocks the button beneath",
         {{150, 120, Mouse::Tap, "", [](ButtonScene& s) { s.cover(); }}}},
        {"the blocking image covers only its own rectangle",
         {{250, 120, Mouse::Tap, "say A", [](ButtonScene& s) { s.cover(); }}}},
        {"an image that does not catch the pointer lets it through",
         {{150, 120, Mouse::Tap, "say A", [](ButtonScene& s) { s.cover()->raycastTarget = false; }}}},
        {"an image faded out completely lets it through",
         {{150, 120, Mouse::Tap, "say A", [](ButtonScene& s) { s.cover()->setAlpha(0); }}}},
        {"a canvas group that does not block lets the pointer through its images",
         {{150, 120, Mouse::Tap, "say A",
           [](ButtonScene& s) { s.cover()->object().add<CanvasGroup>()->blocksRaycasts = false; }}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases switch off buttons and add covers, so each needs a scene of its own. The call list
        // is reached through the class and not through the scene, yet the first expectations
        // assume it starts out empty with every new scene.
        ButtonScene s;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& st = c.steps[i];
            // This has to come before the pointer events: in the case turned non-interactable
            // while held, the button was pressed in the first step and must already be off when
            // the release of the second arrives.
            if (st.before) st.before(s);
            s.mouseTo(st.x, st.y);
            switch (st.mouse) {
                case Mouse::Down: s.mouseButton(true); break;
                case Mouse::Up: s.mouseButton(false); break;
                case Mouse::Held: break;
                // Both events are in before the frame runs. Looking only at the button's state
                // during the frame would show it up and miss the click.
                case Mouse::Tap: s.mouseButton(true); s.mouseButton(false); break;
            }
            s.frame();
            EXPECT_EQ(joined(), st.expect) << "after step " << i;
        }
    }
}

class HoldButtons : public UiTest {
protected:
    HoldButtons() {
        SceneObject* o = place("Hold", 100, 100, 100, 100);
        o->add<UiImage>();
        hold = o->add<HoldButton>();
        // Two different texts make a missing, doubled or swapped event visible in the joined
        // string.
        hold->onDown.push_back(say(*recorder, "down"));
        hold->onUp.push_back(say(*recorder, "up"));
    }
    HoldButton* hold = nullptr;
};

TEST_F(HoldButtons, DownOnPressUpOnReleaseWherever) {
    mouseTo(150, 150);
    mouseButton(true);
    frame();
    EXPECT_EQ(joined(), "say down");
    EXPECT_TRUE(hold->pressed());
    // An ordinary button would lose its click this way; a hold button keeps its press and sends
    // its up event wherever the pointer is released.
    mouseTo(600, 400);  // slid off: still held
    frame();
    EXPECT_EQ(joined(), "say down");
    mouseButton(false);
    frame();
    EXPECT_EQ(joined(), "say down|say up");
    // An idle frame after the release shows that the up event is not sent again.
    frame();
    EXPECT_EQ(joined(), "say down|say up");
}

TEST_F(HoldButtons, HidingAHeldButtonLetsGo) {
    mouseTo(150, 150);
    mouseButton(true);
    frame();
    // The up event must come from within this call, as no frame runs before the check. Otherwise
    // whatever the button holds on would stay on while it is hidden.
    hold->object().setActive(false);
    EXPECT_EQ(joined(), "say down|say up");
    mouseButton(false);
    frame();
    EXPECT_EQ(joined(), "say down|say up");  // no second up
}

TEST_F(HoldButtons, NotInteractableSendsNothing) {
    hold->setInteractable(false);
    mouseTo(150, 150);
    mouseButton(true);
    frame();
    mouseButton(false);
    frame();
    EXPECT_EQ(joined(), "");
}

TEST_F(HoldButtons, TwoFingersHoldTwoButtons) {
    // Covers (300, 100)-(400, 200), clear of Hold, which ends at x = 200, so each finger lands on
    // one button only.
    SceneObject* o = place("Other", 300, 100, 100, 100);
    o->add<UiImage>();
    auto* other = o->add<HoldButton>();
    other->onDown.push_back(say(*recorder, "other down"));
    other->onUp.push_back(say(*recorder, "other up"));
    engine->input().touchDown(0, {150, 150});
    engine->input().touchDown(1, {350, 150});
    frame();
    EXPECT_TRUE(hold->pressed());
    EXPECT_TRUE(other->pressed());
    // The second finger lifts first, so the releases do not follow the order of the presses. A
    // single press shared by all fingers would let go of the wrong button or of both.
    engine->input().touchUp(1, {350, 150});
    frame();
    EXPECT_TRUE(hold->pressed());
    EXPECT_FALSE(other->pressed());
    engine->input().touchUp(0, {150, 150});
    frame();
    EXPECT_EQ(joined(), "say down|say other down|say other up|say up");
}

// The headless runner presses through Pressable without a pointer; the same rules hold.
TEST(RunnerPresses, FollowTheSameRules) {
    ButtonScene s;
    // The calls go through the base type, as the runner's do. No frame is run in this test, so the
    // click has to happen inside pointerUp.
    Pressable& a = *s.a;
    a.pointerDown();
    // The argument decides whether the release counts as a click: false stands for letting go
    // elsewhere, true for letting go on the button.
    a.pointerUp(false);
    EXPECT_EQ(joined(), "");
    a.pointerDown();
    a.pointerUp(true);
    EXPECT_EQ(joined(), "say A");
    s.a->setInteractable(false);
    EXPECT_FALSE(a.interactable());
    a.pointerDown();
    a.pointerUp(true);
    // The string is the same as before the button was switched off, so the second press and
    // release added nothing.
    EXPECT_EQ(joined(), "say A");
}

TEST(ClickHandlers, TargetGoneIsOneLogLine) {
    ButtonScene s;
    s.recorder->object().destroy();
    s.frame();  // the recorder is removed at the end of this frame
    // Starts after the frame that removes the recorder, so the line counted below comes from the
    // click.
    LogCapture log;
    s.a->click();
    EXPECT_EQ(log.count("UI: the object of handler 'UiRecorder.Say' is gone"), 1);
}

TEST(ClickHandlers, TargetOnItsWayOutIsQuietlySkipped) {
    ButtonScene s;
    // No frame follows, unlike in the test above, so the object is marked for removal but still
    // there when the click comes. The handler must then be skipped without a call and without the
    // log line.
    s.recorder->object().destroy();  // as a scene change does to everything in the scene
    LogCapture log;
    s.a->click();
    EXPECT_EQ(joined(), "");
    EXPECT_EQ(log.count("UI: the object of handler 'UiRecorder.Say' is gone"), 0);
}

}  // namespace
}  // namespace eng::test
