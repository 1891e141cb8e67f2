/*
 * Builds a one-line message from nested objects and removes it after a fixed time. show destroys
 * the toast found under the root name, then creates a canvas with a box and its text, and attaches
 * a Toast to the root last; onFrame then counts down and destroys that root.
 */
#include "game/kit/Toast.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {

void Toast::show(eng::Engine& engine, const std::string& line) {
    if (eng::SceneObject* old = engine.find(kRootName)) old->destroy();
    eng::SceneObject* root = engine.createObject(kRootName);
    auto* canvas = root->add<eng::Canvas>();
    canvas->sortOrder = 900;  // over the screens' own canvases
    root->add<eng::UiRect>();
    eng::SceneObject* box = engine.createObject("Box", root);
    auto* rect = box->add<eng::UiRect>();
    // Anchor and pivot both sit at the bottom centre, so the 44-high box spans 24 to 68 above the
    // edge.
    rect->anchorMin = rect->anchorMax = {0.5f, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, 24};
    rect->sizeDelta = {560, 44};
    auto* back = box->add<eng::UiImage>();
    back->colour = eng::Colour(0.05f, 0.08f, 0.15f, 0.85f);
    back->raycastTarget = false;  // it does not take the taps meant for what lies beneath
    eng::SceneObject* textObject = engine.createObject("Line", box);
    auto* textRect = textObject->add<eng::UiRect>();
    textRect->anchorMin = {0, 0};
    textRect->anchorMax = {1, 1};
    textRect->sizeDelta = {0, 0};
    auto* text = textObject->add<eng::Text>();
    text->text = line;
    text->fontSize = 18;
    text->alignment = eng::TextAlign::MiddleCenter;
    text->wrap = false;
    text->raycastTarget = false;
    root->add<Toast>();
}

void Toast::onFrame() {
    // Unscaled, so a toast also goes while the time scale is 0.
    left_ -= engine().time().unscaledFrameDuration();
    if (left_ <= 0) object().destroy();
}

void Toast::describe(eng::TypeBuilder<Toast>&) {}

}  // namespace game
