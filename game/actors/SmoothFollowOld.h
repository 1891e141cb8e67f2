#pragma once
// An orbit camera about the craft's "Pivot": it glides behind the pivot like the play camera, and
// the player drags on the screen to swing it round (horizontal drags) and raise it (vertical
// touch drags), except inside three rectangles kept free for the buttons. The orbit stays where
// the player left it between drags.

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/ui/ScreenRect.h"

namespace eng {
class SceneObject;
}

namespace game {

class SmoothFollowOld : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<SmoothFollowOld>& type);

    // Platform codes: desktops use the mouse, everything else the touches.
    static constexpr int kDesktopPlayer = 0;
    static constexpr int kDesktopEditor = 7;
    static constexpr int kPhone = 1;
    static constexpr float kLiftLimit = 1.2f;  // metres the vertical drags may raise the orbit

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> target;  // the object followed; the "Pivot" object every frame
    float distance = 10;                 // metres behind the pivot (the camera sits at 0.3 − distance)
    float height = 5;                    // grows 0.01 a frame, 2 after a drag; only SetTarget reads it
    float heightDamping = 2;             // height follow rate per second; 6 while dragging
    float rotationDamping = 3;           // yaw follow rate per second; 6 while dragging, 2 after
    float angle_offsetX = 0;             // degrees of yaw the horizontal drags added
    float FirstHeightVal = 0;            // metres above the pivot
    int platform = kDesktopPlayer;       // platform code of the device, found at set-up
    eng::ScreenRect rect1;               // pointer-free areas, GUI pixels from the top left;
    eng::ScreenRect rect2;               // rect1 is laid out at set-up for an 800 × 480 design,
    eng::ScreenRect rect3;               // rect2 and rect3 come from the scene

    void onFirstFrame() override;
    void onFrame() override;
    void onLateFrame() override;
    void onGuiPass() override;

    // Follows obj with the drags forgotten and the lift set to the current height.
    void SetTarget(eng::SceneObject* obj);
    // A position on an 800 × 480 design scaled to the real screen.
    float getX(float valX) const;
    float getY(float valY) const;

    float heightOffset() const { return height_offsetY; }

private:
    bool inFreeArea(const eng::Vec2& guiPoint) const;
    void mouseInput();
    void touchInput();

    float wantedRotationAngle = 0;
    float wantedHeight = 0;
    eng::Quat currentRotation{1, 0, 0, 0};
    float currentRotationAngle = 0;
    float currentHeight = 0;
    float height_offsetY = 0;
    eng::Vec3 touch1{0, 0, 0};
    eng::Vec3 touch2{0, 0, 0};
};

}  // namespace game
