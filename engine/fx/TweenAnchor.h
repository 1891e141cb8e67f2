#pragma once
// Put on an object while tweens run on it, so that they end when the object or the anchor goes.
// The tween system adds it; nothing else needs to.

#include "engine/core/Component.h"

namespace eng {

class TweenAnchor : public Component {
protected:
    void onDetached() override;
};

}  // namespace eng
