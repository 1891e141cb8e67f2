#pragma once
// The engine: owns the scenes, the frame, time, the systems and the services that outlive a scene.
//
// Section index
//   1. Construction and services
//   2. Objects: create, find, instantiate, destroy, keep across scenes
//   3. Scene flow: build list, load by name or index, reload, quit
//   4. The frame
//
// The frame, in order:
//   input gathered → first-frame moments of behaviours not yet started → physics steps at the fixed
//   step (each: physics-step moments, then the systems' step with trigger and collision moments) →
//   every-frame moments → delayed calls, then staged routines → late moments → rendering (render
//   hooks) → GUI pass → destroyed objects removed → preferences committed → a requested scene
//   change takes effect.
// Behaviours are called in the order they were created. One created during a frame first runs in
// the next frame; one disabled or destroyed during a frame gets no further moment in it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

class Behaviour;

struct EngineConfig {
    std::string dataFolder = "assets";  // shipped data: scenes, shaders, meshes, presets
    std::vector<std::string> extraDataFolders;  // searched after it (generated assets)
    std::string buildList = "scenes/build.json";  // relative to the data folder
    bool headless = true;
    std::uint32_t seed = 12345;
};

// One entry of the build list: a scene name and its file (or a function that builds it).
struct SceneEntry {
    std::string name;
    std::string file;  // relative to the data folder
    std::function<void(Engine&)> build;  // used instead of a file when set
};

class Engine {
public:
    // ---- 1. Construction and services --------------------------------------------------------
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The most recently constructed engine still alive (for code without an object at hand).
    static Engine* current();

    const EngineConfig& config() const { return config_; }
    // The device's per-user writable folder (caches, downloads); empty when the run keeps nothing
    // on disk.
    const std::string& persistentFolder() const { return persistentFolder_; }
    void setPersistentFolder(std::string folder) { persistentFolder_ = std::move(folder); }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return Random::shared(); }
    AssetLibrary& assets() { return assets_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return calls_; }
    // The preferences store; in memory until a persistent one is installed.
    Preferences& prefs() { return *prefs_; }
    void setPreferences(std::unique_ptr<Preferences> p);

    template <class T>
    T* addSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        addSystemErased(typeid(T), std::move(system));
        return raw;
    }
    template <class T>
    T* system() const { return static_cast<T*>(systemErased(typeid(T))); }
    void removeSystem(EngineSystem* system);

    // ---- 2. Objects --------------------------------------------------------------------------
    Scene& activeScene() { return *scene_; }
    // Holds the objects kept across scene loads.
    Scene& persistentScene() { return *persistent_; }
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Searches the active scene, then the objects kept across loads; null when absent.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* findPath(std::string_view path) const;
    // A copy of the tree with its components and their field values; references into the tree
    // point into the copy. Placed under parent (null: a root of the active scene).
    SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // The root of this object moves to the persistent scene and survives scene loads.
    void keepAcrossScenes(SceneObject& object);
    // Goes up whenever an object or a component comes or goes (or is asked to go), or an object
    // moves to another parent: a cache of what sits where is good while this stays the same.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // ---- 3. Scene flow -----------------------------------------------------------------------
    // Reads the build list file; false (with a log line) when it is missing or bad.
    bool loadBuildList();
    void addToBuildList(SceneEntry entry);
    const std::vector<SceneEntry>& buildList() const { return build_; }
    int buildIndexOf(std::string_view name) const;
    // Requests a change; it takes effect after the current frame. False for an unknown scene.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    void reloadScene();
    bool sceneChangePending() const { return pendingScene_.has_value(); }
    // Loads at once, outside a frame (start-up, runner, tests). False when refused.
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);
    // A scene made from a file outside the build list (tests, tools).
    bool loadSceneFileNow(const std::string& file, const std::string& name = "");
    void quit();
    bool quitRequested() const { return quit_; }

    // ---- 4. The frame ------------------------------------------------------------------------
    // Runs one frame of the given real duration in seconds.
    void frame(float unscaledSeconds);
    // Calls the application-quit moments (once).
    void sendQuit();
    // The frame phase the engine is in, for misuse checks.
    bool inFrame() const { return inFrame_; }

    // ---- Internal: used by scene objects, behaviours and the loader --------------------------
    void behaviourAdded(Behaviour& b);
    void componentRemoved(Component& c);
    void objectDestroyRequested(SceneObject& o);
    std::uint64_t nextObjectId() { return ++objectIds_; }
    void structureChanged() { ++structureVersion_; }
    // While a scene is being built, attaching components sends no moments.
    bool building() const { return building_ > 0; }
    // Sends creation and enabled moments to everything under the object (after a build).
    void wake(SceneObject& object);
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    void addSystemErased(std::type_index type, std::unique_ptr<EngineSystem> system);
    EngineSystem* systemErased(std::type_index type) const;
    template <class F>
    void eachSystem(F&& f);
    void runFirstFrames();
    void removeDestroyed();
    void applySceneChange();
    bool switchTo(const SceneEntry& entry, int index);
    void sendDisabledBelow(SceneObject& o);
    void unload(Scene& scene);
    SceneObject* instantiateCopy(const SceneObject& original, SceneObject* parent);
    SceneObject* instantiateTree(const SceneObject& original, SceneObject* parent,
                                 std::vector<std::pair<const SceneObject*, SceneObject*>>& map);

    EngineConfig config_;
    std::string persistentFolder_;
    Time time_;
    Input input_;
    AssetLibrary assets_;
    RoutineScheduler routines_;
    DelayedCalls calls_;
    std::unique_ptr<Preferences> prefs_;
    struct SystemSlot { std::type_index type; std::unique_ptr<EngineSystem> system; };
    std::vector<SystemSlot> systems_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::vector<SceneEntry> build_;
    std::optional<int> pendingScene_;  // build index
    SceneEntry currentEntry_;
    Scene* buildTarget_ = nullptr;  // where new root objects go while a scene is built
    std::vector<Behaviour*> behaviours_;  // every behaviour, in creation order
    // Behaviours per per-frame moment, in creation order, holding only types that have the moment.
    std::vector<Behaviour*> physicsList_, frameList_, lateList_, guiList_;
    std::vector<Behaviour*> unstarted_;  // not yet given their first-frame moment
    std::vector<Behaviour*> removed_;    // gone this frame; their pointers leave the lists
    void compactLists();
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool behavioursDirty_ = false;
    bool inFrame_ = false;
    bool quit_ = false;
    bool quitSent_ = false;
    int building_ = 0;
    std::uint64_t objectIds_ = 0;
    std::uint64_t structureVersion_ = 0;
    friend class SceneLoader;
};

}  // namespace eng
