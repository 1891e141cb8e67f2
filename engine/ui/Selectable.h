#pragma once
// Something the player presses: buttons, hold buttons and sliders. It shows its state (normal,
// pressed, not interactable) on a target image by a colour tint and optionally a picture swap.
//
// The pointer reaches it through the UI system's hit test (the top-most graphic under the pointer,
// then the nearest enabled selectable on that object or above it); the headless runner presses it
// directly through Pressable. Either way a selectable that is not interactable ignores the press.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/core/WidgetHooks.h"

namespace eng {

class UiImage;
class Picture;

class Selectable : public Behaviour, public Pressable {
public:
    ENG_COMPONENT_KIND(Selectable);

    enum class State { Normal, Pressed, Disabled };

    bool isInteractable = true;  // the designer's switch (scene field "interactable")
    Ref<UiImage> targetGraphic;  // image showing the state; null: the image on this object
    Colour normalColour{1, 1, 1, 1};
    Colour pressedColour{0.78f, 0.78f, 0.78f, 1};
    Colour disabledColour{0.78f, 0.78f, 0.78f, 0.5f};
    std::shared_ptr<Picture> pressedPicture;  // shown while pressed; null keeps the image's own
    std::shared_ptr<Picture> disabledPicture;  // shown while not interactable; null keeps it

    void setInteractable(bool on) { isInteractable = on; }
    // The switch, the object being active, the behaviour enabled and no canvas group above
    // forbidding it.
    bool interactable() const override;
    bool pressed() const { return pressed_; }
    State state() const;
    // The tint and picture for an image this selectable shows its state on (null: none).
    const Colour& stateColour() const;
    const std::shared_ptr<Picture>* statePicture() const;
    // True when this selectable shows its state on the given image.
    bool drivesImage(const UiImage& image) const;

    // The pointer is now at these pixels (from the bottom left) while it holds this selectable.
    virtual void pointerAt(const Vec2& /*pixels*/) {}

protected:
    void onAttached() override;
    void onDetached() override;
    void onDisabled() override;
    // A press that ends without a release: the object went inactive or the behaviour off.
    virtual void cancelPress() { pressed_ = false; }
    bool pressed_ = false;
};

}  // namespace eng
