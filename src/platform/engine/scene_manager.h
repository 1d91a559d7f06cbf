#pragma once
// Scenes registered by name and build index, loaded in single mode (replacing every open scene).
#include <any>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/signal.h"

namespace rw {

class SceneObject;
class Engine;

enum class LoadSceneMode { Single };

class Scene {
public:
    Scene(uint32_t handle, std::string name, int buildIndex)
        : handle_(handle), name_(std::move(name)), buildIndex_(buildIndex) {}
    uint32_t handle() const { return handle_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class SceneManager;
    uint32_t handle_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
};

// How a scene is made. prepare runs off the main thread on an asynchronous load (parse files,
// compute layouts); build runs on the main thread and creates the objects from what prepare made.
struct SceneDefinition {
    std::string name;
    std::function<std::any()> prepare;           // optional
    std::function<void(Scene&, std::any&)> build;
};

// Handle of an asynchronous load.
class AsyncOperation {
public:
    float progress() const { return progress_; }   // 0.9 = loaded, waiting for activation
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool prepared_ = false;
    int preparedFrame_ = 0;
    std::any prepared;
    std::future<std::any> work;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Registers a scene; its build index is its position in the order of registration.
    int Register(SceneDefinition definition);
    bool Has(const std::string& name) const { return BuildIndexOf(name) >= 0; }
    int BuildIndexOf(const std::string& name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(definitions_.size()); }

    // Synchronous load: at once outside a frame, else at the end of the current frame. Asked
    // for while a scene activates outside a frame, it follows right after that one.
    // An unknown name logs an error and loads nothing.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    Scene* GetActiveScene() const { return active_.get(); }
    Scene* persistentScene();  // holds the objects that survive loads
    Scene* FindScene(uint32_t handle) const;

    // The scene-loaded notification, after a scene's build (its Awakes and OnEnables included).
    Signal<Scene&, LoadSceneMode> sceneLoaded{"sceneLoaded"};

    // Called by the engine at the end of each frame.
    void ProcessPending();
    bool HasPendingWork() const { return pendingSync_ >= 0 || !async_.empty(); }

private:
    void Activate(int buildIndex, std::any prepared);

    Engine& engine_;
    std::vector<SceneDefinition> definitions_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    uint32_t nextHandle_ = 1;
    int pendingSync_ = -1;
    bool activating_ = false;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace rw
