#pragma once
// A flat floor with a wall across the middle, and an agent on one side of it.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSystem.h"

namespace eng::test {

struct Yard : ::testing::Test {
    Yard() {
        auto* floor = engine.createObject("Floor")->add<NavMeshSource>();
        floor->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        floor->triangles = {0, 1, 2, 0, 2, 3};
        SceneObject* wallObject = engine.createObject("Wall");
        wallObject->transform().setPosition({0, 1, 0});
        wall = wallObject->add<NavMeshSource>();
        wall->box = {8, 2, 1};
        wall->walkable = false;
        agentObject = engine.createObject("Car");
        agentObject->transform().setPosition({0, 0, -6});
        agent = agentObject->add<NavAgent>();
        engine.frame(0.02f);  // the mesh is built at the start of the first frame
    }
    Vec3 position() const { return agentObject->transform().position(); }
    Engine engine;
    NavMeshSource* wall;
    SceneObject* agentObject;
    NavAgent* agent;
};

}  // namespace eng::test
