// The UI keeps what lies below its canvases between frames; each row changes the scene in one of
// the ways a game does and checks that the next frames draw, and take the pointer on, exactly
// what is there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// One row: build makes the scene, a frame is drawn, change alters it, and onTop() is asked before
// and after. A case with onTopAfter false must also leave no draw command of the object.
struct ChangeCase {
    const char* name;
    // Builds the scene; returns the object whose image should be on top at (125, 125).
    std::function<SceneObject*(UiTest&)> build;
    std::function<void(UiTest&, SceneObject&)> change;
    bool onTopBefore;
    bool onTopAfter;
};

// On top at (125, 125): drawn, and the graphic that takes the pointer there.
bool onTop(UiTest& t, std::uint64_t objectId) {
    // Compares by id, since the object may be destroyed by then and a pointer to it would dangle.
    Widget* w = t.ui->graphicAt({125, 125});
    const bool top = w && w->object().id() == objectId;
    if (top) {
        EXPECT_FALSE(t.ui->drawList().byObject(objectId).empty()) << "takes the pointer but is not drawn";
    }
    return top;
}

TEST(UiSceneChanges, WhatIsDrawnFollowsTheScene) {
    // A 50 × 50 image from (100, 100), so the probed point (125, 125) is its middle.
    auto image = [](UiTest& t, SceneObject* parent = nullptr) {
        SceneObject* o = t.place("Image", 100, 100, 50, 50, parent);
        o->add<UiImage>();
        return o;
    };
    const std::vector<ChangeCase> cases = {
        {"an image added to an object", [](UiTest& t) { return t.place("Bare", 100, 100, 50, 50); },
         [](UiTest&, SceneObject& o) { o.add<UiImage>(); }, false, true},
        {"its image destroyed", [&](UiTest& t) { return image(t); },
         [](UiTest& t, SceneObject& o) { t.engine->destroy(*o.get<UiImage>()); }, true, false},
        {"its object destroyed", [&](UiTest& t) { return image(t); },
         [](UiTest& t, SceneObject& o) { t.engine->destroy(o); }, true, false},
        {"the canvas switched on",
         [&](UiTest& t) {
             // Off before the first frame, so that frame has to pass the image by and the later
             // one has to find it.
             t.canvas->setEnabled(false);
             return image(t);
         },
         [](UiTest& t, SceneObject&) { t.canvas->setEnabled(true); }, false, true},
        {"a hidden panel shown",
         [&](UiTest& t) {
             SceneObject* panel = t.place("Panel", 0, 0, 800, 480);
             panel->setActive(false);
             return image(t, panel);
         },
         [](UiTest&, SceneObject& o) { o.parent()->setActive(true); }, false, true},
        {"an object moved under the canvas",
         [](UiTest& t) {
             SceneObject* o = t.place("Image", 100, 100, 50, 50);
             o->add<UiImage>();
             // Taken out from under the canvas, so nothing draws it until change puts it back.
             o->setParent(nullptr, false);
             return o;
         },
         [](UiTest& t, SceneObject& o) { o.setParent(t.canvasObject, false); }, false, true},
        {"an inner canvas, alone while the outer one is off, switched off",
         [&](UiTest& t) {
             SceneObject* inner = t.place("Inner", 0, 0, 800, 480);
             inner->add<Canvas>();
             // The inner canvas must go on drawing by itself with the outer one off, hence true
             // before the change.
             t.canvas->setEnabled(false);
             return image(t, inner);
         },
         [](UiTest&, SceneObject& o) { o.parent()->get<Canvas>()->setEnabled(false); }, true, false},
        {"the canvas kept across scenes, after another of the same sort order",
         [&](UiTest& t) {
             SceneObject* o = image(t);
             // Made later with the same sort order, this canvas covers the image at first; keeping
             // the other across scenes must bring that one to the front.
             SceneObject* front = t.engine->createObject("Front");
             front->add<Canvas>();
             t.place("Cover", 100, 100, 50, 50, front)->add<UiImage>();
             return o;
         },
         [](UiTest& t, SceneObject&) { t.engine->keepAcrossScenes(*t.canvasObject); }, false, true},
        {"the canvas kept across a scene change",
         [&](UiTest& t) {
             // The new scene builds nothing, so an image found after the load can come only from
             // the kept canvas.
             t.engine->addToBuildList({"Next", "", [](Engine&) {}});
             return image(t);
         },
         [](UiTest& t, SceneObject&) {
             t.engine->keepAcrossScenes(*t.canvasObject);
             // A failed ASSERT leaves only this lambda; the loop below goes on with its checks.
             ASSERT_TRUE(t.engine->loadSceneNow("Next"));
         },
         true, true},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row, so no change reaches the next one; gtest does not call
        // SetUp() on an object made by hand.
        UiTest t;
        SceneObject* o = c.build(t);
        t.frame();
        // Read before the change, which may destroy o.
        const std::uint64_t id = o->id();
        EXPECT_EQ(onTop(t, id), c.onTopBefore);
        c.change(t, *o);
        t.frame();
        t.frame();  // what was destroyed in the first is gone
        EXPECT_EQ(onTop(t, id), c.onTopAfter);
        if (!c.onTopAfter) {
            EXPECT_TRUE(t.ui->drawList().byObject(id).empty());
        }
    }
}

}  // namespace
}  // namespace eng::test
