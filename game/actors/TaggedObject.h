#pragma once
// The object that carries a tag, kept from frame to frame for behaviours that follow "whatever
// is tagged Player" every frame. The kept object is looked up again only once it went, lost the
// tag or went inactive; after a look that found nothing, only once objects came, went or changed
// activity. So a scene is not walked every frame to find what was found before.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace game {

class TaggedObject {
public:
    explicit TaggedObject(std::string tag) : tag_(std::move(tag)) {}

    // The active object with the tag, or null.
    eng::SceneObject* find(eng::Engine& engine);

private:
    std::string tag_;
    eng::Ref<eng::SceneObject> kept_;
    std::uint64_t missStructure_ = ~0ull;  // clocks at the last look that found nothing
    std::uint64_t missState_ = ~0ull;
};

}  // namespace game
