#pragma once
// Something whose opacity a tween can fade: widgets implement it. A target that goes away takes
// the tweens still running on it with it.

namespace eng {

class AlphaTarget {
public:
    virtual ~AlphaTarget();
    // 0 = transparent .. 1 = opaque.
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

}  // namespace eng
