/*
 * Publishes the UI components to the registry under their scene names, tying each designer field
 * to a member, and puts a UI system into an engine. installUi() is the entry point: it registers
 * the types first and then finds or creates the system.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// The static flag makes this once per process, not per engine, so several engines share the same
// registrations.
void registerUiTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::get();
    // The strings are the names used outside the code, so renaming a member is harmless as long as
    // its string stays, while changing a string changes the scene format.
    r.add<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
    r.add<Canvas>("Canvas")
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortOrder", &Canvas::sortOrder);
    // The registered name and the member differ here: "alpha" is stored in alphaValue, which
    // collectBelow() clamps to 0..1 when it is read.
    r.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alphaValue)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.add<Widget>("Widget").field("colour", &Widget::colour).field("raycastTarget", &Widget::raycastTarget);
    // "Image" names Widget as its base instead of listing colour and raycastTarget again. The fill
    // amount is a property, so reads and writes go through its accessors and not straight to a
    // member.
    r.add<UiImage>("Image")
        .base("Widget")
        .field("picture", &UiImage::picture)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillOrigin", &UiImage::fillOrigin)
        .field("fillClockwise", &UiImage::fillClockwise)
        .property("fillAmount", &UiImage::fillAmount, &UiImage::setFillAmount);
    // SetText is registered as a handler, a method reachable by name, next to the plain fields.
    r.add<Text>("Text")
        .base("Widget")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("font", &Text::font)
        .handler("SetText", &Text::setText);
    // "interactable" maps to the stored flag isInteractable, which is separate from the
    // interactable() call that UiSystem makes when a press arrives.
    r.add<Selectable>("Selectable")
        .field("interactable", &Selectable::isInteractable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColour", &Selectable::normalColour)
        .field("pressedColour", &Selectable::pressedColour)
        .field("disabledColour", &Selectable::disabledColour)
        .field("pressedPicture", &Selectable::pressedPicture)
        .field("disabledPicture", &Selectable::disabledPicture);
    r.add<Button>("Button").base("Selectable").field("onClick", &Button::onClick);
    r.add<HoldButton>("HoldButton").base("Selectable").field("onDown", &HoldButton::onDown).field("onUp", &HoldButton::onUp);
    // The value is written through setValueWithoutNotify, so setting it from scene data takes a
    // different route from a change made by the user.
    r.add<Slider>("Slider")
        .base("Selectable")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify);
    r.add<ScrollList>("ScrollList")
        .field("content", &ScrollList::content)
        .field("spacing", &ScrollList::spacing)
        .field("paddingTop", &ScrollList::paddingTop)
        .field("paddingBottom", &ScrollList::paddingBottom)
        .field("paddingLeft", &ScrollList::paddingLeft)
        .field("paddingRight", &ScrollList::paddingRight)
        .field("wheelStep", &ScrollList::wheelStep)
        .field("scrollable", &ScrollList::scrollable);
}

// Calling this again for the same engine returns the system already there, with its renderer and
// state untouched. A new system is handed to the engine, which owns it; the returned reference
// must not be used after the engine is gone.
UiSystem& installUi(Engine& engine) {
    registerUiTypes();
    if (UiSystem* existing = engine.system<UiSystem>()) return *existing;
    return *engine.addSystem(std::make_unique<UiSystem>(engine));
}

}  // namespace eng
