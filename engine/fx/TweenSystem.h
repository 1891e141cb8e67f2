#pragma once
// Tweening: a value goes from where it is to a target over a time, after a delay, along an easing
// curve. Fades of a widget's alpha, scaling of an object, or any float through a getter and a
// setter. Tweens run in scaled time unless told otherwise, so a paused game holds them; the
// starting value is read when the delay is over. A tween whose object or target goes away ends
// quietly. Several tweens may run on one target; each writes its own value every frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Maths.h"
#include "engine/fx/Ease.h"

namespace eng {

class AlphaTarget;
class SceneObject;

using TweenId = std::uint64_t;  // 0 = no tween

struct TweenOptions {
    float delay = 0;                  // seconds before the tween starts, >= 0
    Ease ease = Ease::Linear;         // curve of the progress
    bool unscaledTime = false;        // true: runs on while the game is paused (time scale 0)
    std::function<void()> onComplete;  // called once after the final value was written
};

class TweenSystem : public EngineSystem {
public:
    // Adds the system on the first call.
    static TweenSystem& install(Engine& engine);
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    // alpha to `to` (0..1) over `seconds`.
    TweenId fadeAlpha(AlphaTarget& target, float to, float seconds, TweenOptions options = {});
    // The object's local scale to `to` over `seconds`.
    TweenId scaleTo(SceneObject& object, const Vec3& to, float seconds, TweenOptions options = {});
    // The object's local position to `to` over `seconds`.
    TweenId moveTo(SceneObject& object, const Vec3& to, float seconds, TweenOptions options = {});
    // Any float; with an owner the tween ends when that object goes.
    TweenId tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                       TweenOptions options = {}, SceneObject* owner = nullptr);

    // Stops where it is; the value keeps what was last written.
    void cancel(TweenId id);
    void cancelAll(SceneObject& object);
    void cancelAll(AlphaTarget& target);
    bool running(TweenId id) const;
    std::size_t count() const;

    void render(Engine& engine) override;
    // Before the drawing systems.
    int order() const override { return -90; }

    // Ends the tweens of a target in every live system (an alpha target going away).
    static void forgetEverywhere(const AlphaTarget* target);

private:
    struct Tween {
        TweenId id = 0;
        std::function<Vec3()> get;
        std::function<void(const Vec3&)> set;
        Vec3 from{0, 0, 0};
        Vec3 to{0, 0, 0};
        float seconds = 0;
        double startTime = 0;
        TweenOptions options;
        SceneObject* object = nullptr;
        const AlphaTarget* alpha = nullptr;
        bool begun = false;
        bool dead = false;
    };
    TweenId add(Tween t);
    double now(const Tween& t) const;

    Engine* engine_;
    std::vector<Tween> tweens_;
    std::vector<Tween> pending_;  // made during a pass
    TweenId nextId_ = 0;
    bool updating_ = false;
};

}  // namespace eng
