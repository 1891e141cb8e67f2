#pragma once
// Fades and switches a whole branch of the UI at once: its alpha multiplies into every graphic
// below it, and it can make everything below it non-interactable or transparent to the pointer.

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/ui/Widget.h"

namespace eng {

class CanvasGroup : public Behaviour, public AlphaTarget {
public:
    ENG_COMPONENT_KIND(CanvasGroup);

    float alphaValue = 1;  // 0..1, multiplied into every graphic below (scene field "alpha")
    bool interactable = true;  // false: no selectable below can be pressed
    bool blocksRaycasts = true;  // false: graphics below let the pointer through

    float alpha() const override { return alphaValue; }
    void setAlpha(float a) override { alphaValue = clamp01(a); }
};

}  // namespace eng
