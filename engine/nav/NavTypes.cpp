/*
 * Ties the text names of fields and handlers to member pointers of the two navigation components,
 * one registry chain for each type. The strings are what data refers to, so renaming a C++ member
 * is harmless while changing its string breaks the data that uses it.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace eng {

void registerNavTypes() {
    Registry::get()
        .add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("autoBraking", &NavAgent::autoBraking)
        .field("updateRotation", &NavAgent::updateRotation)
        .handler("ResetPath", &NavAgent::resetPath);
    Registry::get()
        .add<NavMeshSource>("NavMeshSource")
        .field("vertices", &NavMeshSource::vertices)
        .field("triangles", &NavMeshSource::triangles)
        .field("box", &NavMeshSource::box)
        .field("walkable", &NavMeshSource::walkable);
}

}  // namespace eng
