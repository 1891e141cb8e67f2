/*
 * Works out whether a widget can be pressed and which colour and picture show that. The state is
 * derived from interactable and pressed_ on every query, so a changed switch or canvas group takes
 * effect without any notification. Attaching and detaching keep the UI system's tracking in step.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace eng {

bool Selectable::interactable() const {
    if (!isInteractable || !isActiveAndEnabled()) return false;
    // The walk starts at the object itself, so a group on the same object counts too, and one
    // enabled group that forbids interaction is enough.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const CanvasGroup* g : o->getAll<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

Selectable::State Selectable::state() const {
    // Tested before pressed_, so a widget that is held while it stops being interactable shows as
    // disabled.
    if (!interactable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

const Colour& Selectable::stateColour() const {
    switch (state()) {
        case State::Pressed: return pressedColour;
        case State::Disabled: return disabledColour;
        case State::Normal: break;
    }
    return normalColour;
}

const std::shared_ptr<Picture>* Selectable::statePicture() const {
    switch (state()) {
        case State::Pressed: return pressedPicture ? &pressedPicture : nullptr;
        case State::Disabled: return disabledPicture ? &disabledPicture : nullptr;
        case State::Normal: break;
    }
    return nullptr;
}

bool Selectable::drivesImage(const UiImage& image) const {
    if (targetGraphic) return targetGraphic == &image;
    return &image.object() == &object() && object().get<UiImage>() == &image;
}

void Selectable::onAttached() {
    if (auto* ui = engine().system<UiSystem>()) ui->track(*this);
}

void Selectable::onDetached() {
    if (auto* ui = engine().system<UiSystem>()) ui->untrack(*this);
}

void Selectable::onDisabled() {
    // The call is virtual, which lets HoldButton send its up calls here instead of only clearing
    // the flag.
    if (pressed_) cancelPress();
}

}  // namespace eng
