#pragma once
// Behaviours that only hold data for others to read:
//   fx_soundModule     on "_sound_effects": the water's sounds, read by the water module at start
//   fx_waveInfluencer  marks a spot where waves run inwards or outwards (scene data, no behaviour)
//   utility_SaveMesh   tool settings for saving a generated mesh (no behaviour in a running game)

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class AudioClip;
}

namespace water {

class fx_soundModule : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<fx_soundModule>& type);

    int maxSounds = 10;  // splash voices at once, >= 1
    std::shared_ptr<eng::AudioClip> abovewaterSound;  // ambience above the surface
    std::shared_ptr<eng::AudioClip> underwaterSound;  // ambience below it
    std::vector<std::shared_ptr<eng::AudioClip>> defaultSplashSound;  // splashes, one picked at random
};

enum class Undalia_FX_FlowType { inward = 0, outward = 1 };

class fx_waveInfluencer : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<fx_waveInfluencer>& type);

    Undalia_FX_FlowType FlowType = Undalia_FX_FlowType::inward;
};

class utility_SaveMesh : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<utility_SaveMesh>& type);

    bool saveAsset = false;
    std::string useName;
};

}  // namespace water
