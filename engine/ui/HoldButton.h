#pragma once
// A button that reports both ends of a press: onDown when the pointer goes down on it, onUp when
// that pointer is released, wherever it is by then (a steering button held and slid off still
// lets go). A press that gets its down always gets its up, also when the button is turned off or
// hidden while held, so that held flags in game code never stick.

#include <functional>
#include <vector>

#include "engine/ui/HandlerBinding.h"
#include "engine/ui/Selectable.h"

namespace eng {

class HoldButton : public Selectable {
public:
    std::vector<HandlerBinding> onDown;  // called when a press starts
    std::vector<HandlerBinding> onUp;  // called when that press ends

    void addDownListener(std::function<void()> l) { downListeners_.push_back(std::move(l)); }
    void addUpListener(std::function<void()> l) { upListeners_.push_back(std::move(l)); }

    void pointerDown() override;
    void pointerUp(bool over) override;

protected:
    void cancelPress() override;

private:
    void release();
    std::vector<std::function<void()>> downListeners_;
    std::vector<std::function<void()>> upListeners_;
};

}  // namespace eng
