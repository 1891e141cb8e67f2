#pragma once
// A behaviour that records every moment it gets, with its object's name, into one shared table.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace eng::test {

struct MomentLog {
    std::vector<std::string> lines;
    void add(const std::string& moment, const SceneObject& o) { lines.push_back(moment + " " + o.name()); }
    void clear() { lines.clear(); }
};

inline MomentLog& moments() {
    static MomentLog log;
    return log;
}

class Probe : public Behaviour {
public:
    int counter = 0;           // designer field, counted up by the Tick handler
    Ref<SceneObject> other;
    std::function<void(Probe&, const std::string&)> hook;  // runs after each recorded moment

    void onCreate() override { rec("create"); }
    void onEnabled() override { rec("enabled"); }
    void onFirstFrame() override { rec("first"); }
    void onPhysicsStep() override { rec("physics"); }
    void onFrame() override { rec("frame"); }
    void onLateFrame() override { rec("late"); }
    void onGuiPass() override { rec("gui"); }
    void onDisabled() override { rec("disabled"); }
    void onQuit() override { rec("quit"); }
    void Tick() { ++counter; rec("tick"); }
    void Add(int n) { counter += n; }

private:
    void rec(const std::string& m) {
        moments().add(m, object());
        if (hook) hook(*this, m);
    }
};

inline void registerProbe() {
    Registry::get().add<Probe>("Probe").field("counter", &Probe::counter).field("other", &Probe::other)
        .handler("Tick", &Probe::Tick).handler("Add", &Probe::Add);
}

}  // namespace eng::test
