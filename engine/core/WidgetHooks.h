#pragma once
// What the headless runner (and tests) need of widgets without knowing the UI layer: something that
// can be pressed and released, something that shows a text, and something that may be interactable.

#include <string>

namespace eng {

class Pressable {
public:
    virtual ~Pressable() = default;
    // A pointer went down on the widget.
    virtual void pointerDown() = 0;
    // The pointer went up; over tells whether it was still over the widget (a click).
    virtual void pointerUp(bool over) = 0;
    virtual bool interactable() const = 0;
};

class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::string shownText() const = 0;
};

}  // namespace eng
