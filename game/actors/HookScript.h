#pragma once
// The hook at the end of the fishing wire. A fish it touches stops swimming, hangs on the hook
// (following every move of the wire and the fisherman) and shows its points label. Every fish that
// touches it is taken, so two may hang on it at once.

#include "engine/core/Behaviour.h"

namespace game {

class Point;

class HookScript : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<HookScript>& type);

    // Scene field "Point": the points label of the fish caught last; null before the first catch.
    eng::Ref<Point> point;

    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
