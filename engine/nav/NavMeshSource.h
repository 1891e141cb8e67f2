#pragma once
// Static geometry that goes into the scene's navigation mesh: triangles given in the object's own
// space, and/or a box centred on the object. The mesh is built from every source of the active
// scene when the scene has loaded (and again at the next frame after sources come or go).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace eng {

struct NavGeometry;

class NavMeshSource : public Component {
public:
    // ---- Designer fields ------------------------------------------------------------------
    std::vector<Vec3> vertices;  // local units
    std::vector<int> triangles;  // three vertex indices per triangle, either winding
    Vec3 box{0, 0, 0};           // local units; a box of this size centred on the object (0 = none)
    bool walkable = true;        // false: an obstacle, never floor

    // Appends this source's triangles, placed in the world.
    void gather(NavGeometry& out) const;

protected:
    void onAttached() override;
    void onDetached() override;
};

}  // namespace eng
