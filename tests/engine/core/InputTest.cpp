#include <gtest/gtest.h>

#include "engine/core/Input.h"

namespace eng {
namespace {

TEST(Input, KeysFrameByFrame) {
    Input in;
    struct Step { bool feedDown; bool feedUp; bool held, pressed, released; };
    // down, hold, up, idle; then a tap inside one frame still shows press and release.
    const Step steps[] = {{true, false, true, true, false},
                          {false, false, true, false, false},
                          {false, true, false, false, true},
                          {false, false, false, false, false},
                          {true, true, true, true, true},
                          {false, false, false, false, false}};
    for (const auto& s : steps) {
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
    in.touchMove(3, {15, 10});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.touches()[0].deltaPosition.x, 5);
    in.endFrame();
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.endFrame();
    in.touchUp(3, {15, 10});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.endFrame();
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0u);
    in.endFrame();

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

}  // namespace
}  // namespace eng
