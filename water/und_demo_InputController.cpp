/*
 * Copies the keyboard and mouse state into static fields once per frame, so other code can read it
 * without holding a controller object. The values are overwritten rather than added up, so several
 * controllers in a scene do no more than repeat the same writes.
 */
#include "water/und_demo_InputController.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"

namespace water {

// Storage for the class's static members. They read as not held, and the axes as 0, until a
// controller has run its first frame.
bool und_demo_InputController::inputKeyW = false, und_demo_InputController::inputKeyS = false,
     und_demo_InputController::inputKeyA = false, und_demo_InputController::inputKeyD = false,
     und_demo_InputController::inputKeyQ = false, und_demo_InputController::inputKeyE = false;
bool und_demo_InputController::inputMouseKey0 = false, und_demo_InputController::inputMouseKey1 = false;
float und_demo_InputController::inputMouseX = 0, und_demo_InputController::inputMouseY = 0,
      und_demo_InputController::inputMouseWheel = 0;
bool und_demo_InputController::inputKeySHIFTL = false, und_demo_InputController::inputKeySPACE = false,
     und_demo_InputController::inputKeyF = false, und_demo_InputController::inputKeyESC = false;

// Code that runs earlier in the same frame still sees the previous frame's values. A key stays
// true for as long as it is held, so a reader that wants one action per press has to compare with
// the frame before.
void und_demo_InputController::onFrame() {
    const eng::Input& in = engine().input();
    inputKeyW = in.held("w");
    inputKeyS = in.held("s");
    inputKeyA = in.held("a");
    inputKeyD = in.held("d");
    inputKeyQ = in.held("q");
    inputKeyE = in.held("e");
    inputMouseKey0 = in.mouseHeld(0);
    inputMouseKey1 = in.mouseHeld(1);
    inputMouseX = in.axis("Mouse X");
    inputMouseY = in.axis("Mouse Y");
    inputMouseWheel = in.axis("Mouse ScrollWheel");
    inputKeySHIFTL = in.held("left shift");
    inputKeySPACE = in.held("space");
    inputKeyF = in.held("f");
    inputKeyESC = in.held("escape");
}

void und_demo_InputController::describe(eng::TypeBuilder<und_demo_InputController>& type) {
    using C = und_demo_InputController;
    // Registered with global, as static members have plain addresses and belong to no single
    // object.
    type.global("inputKeyW", &C::inputKeyW)
        .global("inputKeyS", &C::inputKeyS)
        .global("inputKeyA", &C::inputKeyA)
        .global("inputKeyD", &C::inputKeyD)
        .global("inputKeyQ", &C::inputKeyQ)
        .global("inputKeyE", &C::inputKeyE)
        .global("inputMouseKey0", &C::inputMouseKey0)
        .global("inputMouseKey1", &C::inputMouseKey1)
        .global("inputMouseX", &C::inputMouseX)
        .global("inputMouseY", &C::inputMouseY)
        .global("inputMouseWheel", &C::inputMouseWheel)
        .global("inputKeySHIFTL", &C::inputKeySHIFTL)
        .global("inputKeySPACE", &C::inputKeySPACE)
        .global("inputKeyF", &C::inputKeyF)
        .global("inputKeyESC", &C::inputKeyESC);
}

}  // namespace water
