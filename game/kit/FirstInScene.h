#pragma once
// The first behaviour of type T in the active scene that is not on its way out, or null. A walk
// over every behaviour: for set-up and the rare moment (a run's end), never every frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

template <class T>
T* firstInActiveScene(eng::Engine& engine) {
    for (eng::Behaviour* b : engine.behaviours())
        if (auto* t = dynamic_cast<T*>(b);
            t && !t->object().destroyRequested() && &t->object().scene() == &engine.activeScene())
            return t;
    return nullptr;
}

}  // namespace game
