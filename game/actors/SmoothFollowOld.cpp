/*
 * An orbit camera steered by dragging. The mouse and touch handlers turn pointer movement into a
 * yaw offset, touch also into a lift, and set the damping rates; the late-frame handler then eases
 * the camera towards the place these give around the object tagged "Pivot". touch1 and touch2 hold
 * the last recorded pointer, so each step measures only the movement since then.
 */
#include "game/actors/SmoothFollowOld.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Gui.h"

namespace game {

namespace {

// Damping rates are multiplied by the frame time: 6 at 0.02 s closes 12% of the remaining gap in a
// frame, 2 closes 4%.
constexpr float kDragDamping = 6;
constexpr float kAfterDragRotationDamping = 2;
constexpr float kAfterDragHeight = 2;
constexpr float kHeightCreep = 0.01f;  // added to height every frame

// Whole pixels, so that sub-pixel jitter never turns the orbit.
int whole(float v) { return static_cast<int>(v); }

}  // namespace

void SmoothFollowOld::onFirstFrame() {
    platform = engine().input().platform() == eng::Platform::Desktop ? kDesktopPlayer : kPhone;
    // Computed once from the screen size at start. The rectangle runs past the right and bottom
    // edges of the 800 by 480 layout (10 + 900 and 280 + 300), so it covers the lower part of the
    // screen.
    rect1 = {getX(10), getY(280), getX(900), getY(300)};
}

float SmoothFollowOld::getX(float valX) const {
    // Scales from a layout 800 wide: on a 1600 pixel screen 10 becomes 20. The two hundreds cancel
    // out.
    return valX / 800 * 100 / 100 * static_cast<float>(engine().input().screenWidth());
}

float SmoothFollowOld::getY(float valY) const {
    return valY / 480 * 100 / 100 * static_cast<float>(engine().input().screenHeight());
}

// Expects y measured from the top, as the GUI rectangles are; callers flip the pointer's y first.
bool SmoothFollowOld::inFreeArea(const eng::Vec2& p) const {
    return rect1.contains(p) || rect2.contains(p) || rect3.contains(p);
}

// Starts the new view straight behind the target, with the current height as its lift.
void SmoothFollowOld::SetTarget(eng::SceneObject* obj) {
    target = obj;
    angle_offsetX = 0;
    height_offsetY = height;
}

// ---- Input ------------------------------------------------------------------------------------
// Input inside a free rectangle is ignored entirely, the remembered pointer included: a drag that
// comes out of one turns the orbit by the distance from the last point recorded outside it.

void SmoothFollowOld::onFrame() {
    // onLateFrame does not read height; it becomes the camera's lift only when SetTarget copies it
    // to height_offsetY.
    height += kHeightCreep;
    if (platform == kDesktopPlayer || platform == kDesktopEditor) mouseInput();
    else touchInput();
}

void SmoothFollowOld::mouseInput() {
    const eng::Input& in = engine().input();
    const eng::Vec2 pointer = in.mousePosition();
    if (inFreeArea({pointer.x, static_cast<float>(in.screenHeight()) - pointer.y})) return;
    // Recording the press point makes the first held step zero instead of a jump from where the
    // last drag ended.
    if (in.mousePressed(0)) touch1 = touch2 = eng::Vec3(pointer, 0);
    if (in.mouseHeld(0)) {
        // Integer division drops the odd pixel: a move of 7 pixels turns the orbit 3 degrees, a
        // move of 1 turns it none.
        angle_offsetX += static_cast<float>((whole(pointer.x) - whole(touch1.x)) / 2);
        heightDamping = kDragDamping;
        rotationDamping = kDragDamping;
        touch1 = touch2 = eng::Vec3(pointer, 0);
    }
    if (in.mouseReleased(0)) {
        rotationDamping = kAfterDragRotationDamping;
        height = kAfterDragHeight;
    }
}

void SmoothFollowOld::touchInput() {
    const eng::Input& in = engine().input();
    const auto& touches = in.touches();
    // Only a single finger orbits: a second one stops all orbit input.
    for (size_t i = 0; i < touches.size() && touches.size() == 1; ++i) {
        const eng::Touch& t = touches[i];
        if (inFreeArea({t.position.x, static_cast<float>(in.screenHeight()) - t.position.y})) continue;
        switch (t.phase) {
            case eng::TouchPhase::Began:
                touch1 = touch2 = eng::Vec3(t.position, 0);
                break;
            case eng::TouchPhase::Moved: {
                // With one finger down the platform's pointer is that finger.
                const eng::Vec2 pointer = touches.front().position;
                angle_offsetX += static_cast<float>((whole(pointer.x) - whole(touch1.x)) / 2);
                // Twenty pixels of upward drag add 1 to the lift.
                height_offsetY += static_cast<float>(whole(pointer.y) - whole(touch2.y)) / 20.0f;
                // Written as a negated test so that NaN also becomes 0.
                if (!(height_offsetY >= 0)) height_offsetY = 0;
                if (height_offsetY > kLiftLimit) height_offsetY = kLiftLimit;
                touch1 = touch2 = eng::Vec3(t.position, 0);
                heightDamping = kDragDamping;
                rotationDamping = kDragDamping;
                break;
            }
            case eng::TouchPhase::Ended:
                rotationDamping = kAfterDragRotationDamping;
                height = kAfterDragHeight;
                break;
            default:
                break;
        }
    }
}

// ---- Follow -----------------------------------------------------------------------------------

void SmoothFollowOld::onLateFrame() {
    // Looked up anew each frame, so this tag decides what is followed; without such an object the
    // camera stays where it is.
    target = engine().findWithTag("Pivot");
    if (!target) return;
    eng::Transform& cam = transform();
    const eng::Transform& pivot = target->transform();
    const float dt = engine().time().frameDuration();

    wantedRotationAngle = pivot.eulerAngles().y + angle_offsetX;
    wantedHeight = pivot.position().y + height_offsetY + FirstHeightVal + 0.5f;
    currentRotationAngle = eng::lerpAngle(cam.eulerAngles().y, wantedRotationAngle, rotationDamping * dt);
    currentHeight = eng::lerp(cam.position().y, wantedHeight, heightDamping * dt);
    currentRotation = eng::angleAxis(currentRotationAngle, eng::axis::up);

    // The offset is turned by the eased yaw, not the wanted one, so the camera swings round the
    // pivot in an arc. With distance 10 it sits 9.7 behind.
    eng::Vec3 place = pivot.position() + currentRotation * eng::Vec3(0, 0, 0.3f - distance);
    // Replaces the pivot's own height with the eased one; this must come before lookAt, which aims
    // from the camera's final place.
    place.y = currentHeight;
    cam.setPosition(place);
    cam.lookAt(pivot.position(), eng::axis::up);
}

// Draws two of the three rectangles in which dragging is ignored; rect1 has no box.
void SmoothFollowOld::onGuiPass() {
    eng::Gui::box(rect2);
    eng::Gui::box(rect3);
}

void SmoothFollowOld::describe(eng::TypeBuilder<SmoothFollowOld>& type) {
    type.field("target", &SmoothFollowOld::target)
        .field("distance", &SmoothFollowOld::distance)
        .field("height", &SmoothFollowOld::height)
        .field("heightDamping", &SmoothFollowOld::heightDamping)
        .field("rotationDamping", &SmoothFollowOld::rotationDamping)
        .field("angle_offsetX", &SmoothFollowOld::angle_offsetX)
        .field("FirstHeightVal", &SmoothFollowOld::FirstHeightVal)
        .field("platform", &SmoothFollowOld::platform)
        .field("rect1", &SmoothFollowOld::rect1)
        .field("rect2", &SmoothFollowOld::rect2)
        .field("rect3", &SmoothFollowOld::rect3)
        .handler("SetTarget", &SmoothFollowOld::SetTarget);
}

}  // namespace game
