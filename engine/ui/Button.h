#pragma once
// A push button. A click is a press and a release over the same button while it is
// interactable: dragging off before letting go, or a button turned non-interactable meanwhile,
// clicks nothing. A click calls the designer's bindings, then the listeners code added.

#include <functional>
#include <vector>

#include "engine/ui/HandlerBinding.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable {
public:
    std::vector<HandlerBinding> onClick;  // called in order on every click

    void addClickListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllClickListeners() { listeners_.clear(); }
    // Clicks as the player would, if the button is interactable.
    void click();

    void pointerDown() override;
    void pointerUp(bool over) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace eng
