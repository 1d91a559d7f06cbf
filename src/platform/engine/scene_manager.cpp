/*
 * Keeps one active scene plus a persistent one and swaps the active one by build index. A
 * synchronous request goes into pendingSync_ and is served by LoadScene's own loop or, inside a
 * frame, by ProcessPending; an asynchronous one waits in async_ while its prepare runs on another
 * thread. Both end in Activate, which unloads the old scene, builds the new one and then raises
 * sceneLoaded. Handles come from one rising counter, so a replaced scene's handle no longer finds
 * anything.
 */
#include "platform/engine/scene_manager.h"

#include "platform/engine/engine.h"

namespace rw {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // Objects made before any load live in an untitled scene, which the first load replaces.
    active_ = std::make_unique<Scene>(nextHandle_++, "Untitled", -1);
    active_->loaded_ = true;
}

SceneManager::~SceneManager() {
    // Blocks until running prepare functions return, so none goes on in another thread after the
    // manager is gone.
    for (auto& op : async_) {
        if (op->work.valid()) op->work.wait();
    }
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& o : Engine::Current().objects()) {
        if (!o->transform().parent() && o->scene() == this) roots.push_back(o.get());
    }
    return roots;
}

int SceneManager::Register(SceneDefinition definition) {
    int existing = BuildIndexOf(definition.name);
    // A known name is replaced in place, so build indices already handed out or queued stay valid.
    if (existing >= 0) {
        definitions_[existing] = std::move(definition);
        return existing;
    }
    definitions_.push_back(std::move(definition));
    return static_cast<int>(definitions_.size()) - 1;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < definitions_.size(); ++i) {
        if (definitions_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

Scene* SceneManager::FindScene(uint32_t handle) const {
    if (active_ && active_->handle() == handle) return active_.get();
    if (persistent_ && persistent_->handle() == handle) return persistent_.get();
    return nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    LoadScene(index);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    // Asked for while a scene activates (its build, an Awake, a loaded callback): that scene
    // finishes first, so no code of it runs on after its objects are gone.
    if (engine_.inFrame() || activating_) {
        pendingSync_ = buildIndex;  // the last request of a frame wins
        return;
    }
    pendingSync_ = buildIndex;
    // A build that calls LoadScene sees activating_ set and only fills pendingSync_, which this
    // loop then picks up: LoadScene(2) whose build asks for 5 activates 2, then 5. Clearing the
    // field first keeps the new request apart from the running one.
    while (pendingSync_ >= 0) {
        const int index = pendingSync_;
        pendingSync_ = -1;
        std::any prepared;
        auto& def = definitions_[index];
        // If prepare throws, prepared stays empty and build still runs, so build must cope with an
        // empty value.
        if (def.prepare) Engine::SafeCall("prepare scene", nullptr, [&] { prepared = def.prepare(); });
        Activate(index, std::move(prepared));
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    auto prepare = definitions_[buildIndex].prepare;
    if (prepare) op->work = std::async(std::launch::async, prepare);
    async_.push_back(op);
    return op;
}

void SceneManager::ProcessPending() {
    if (pendingSync_ >= 0) {
        int index = pendingSync_;
        pendingSync_ = -1;
        std::any prepared;
        auto& def = definitions_[index];
        if (def.prepare) Engine::SafeCall("prepare scene", nullptr, [&] { prepared = def.prepare(); });
        Activate(index, std::move(prepared));
    }
    // Loads finish preparing in the frame they were asked for (reported as 0.9) and activate,
    // one at a time and in order, at the end of a later frame that allows it.
    for (auto& op : async_) {
        if (op->prepared_) continue;
        if (op->work.valid()) {
            // get() blocks the frame until the worker is done and rethrows what prepare threw,
            // here inside SafeCall.
            Engine::SafeCall("prepare scene", nullptr, [&] { op->prepared = op->work.get(); });
        }
        op->prepared_ = true;
        op->progress_ = 0.9f;
        op->preparedFrame_ = engine_.time().frameCount;
    }
    if (!async_.empty()) {
        // Only the front load is looked at, so one with allowSceneActivation off holds back those
        // behind it. A load asked for in frame 20 is prepared at the end of 20 and activates at
        // the end of 21 at the earliest.
        auto op = async_.front();
        if (op->allowSceneActivation && op->preparedFrame_ < engine_.time().frameCount) {
            // Removed before activation, as the build may itself append to async_.
            async_.erase(async_.begin());
            Activate(op->buildIndex_, std::move(op->prepared));
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
}

void SceneManager::Activate(int buildIndex, std::any prepared) {
    struct Activating {
        bool& flag;
        explicit Activating(bool& f) : flag(f) { flag = true; }
        ~Activating() { flag = false; }
    } activating(activating_);
    if (!persistent_) persistentScene();
    if (active_) {
        // The old Scene stays in active_ during the unload, so its objects can still look it up,
        // with isLoaded() already false.
        active_->loaded_ = false;
        engine_.UnloadScene(active_->handle());
    }
    auto& def = definitions_[buildIndex];
    active_ = std::make_unique<Scene>(nextHandle_++, def.name, buildIndex);
    active_->loaded_ = true;
    {
        // This scope closes before sceneLoaded, so Awakes held back by the batch have run when
        // listeners are called.
        AwakeBatch batch(engine_);
        Engine::SafeCall("build scene", nullptr, [&] { def.build(*active_, prepared); });
    }
    sceneLoaded.Invoke(*active_, LoadSceneMode::Single);
}

Scene* SceneManager::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>(nextHandle_++, "DontDestroyOnLoad", -1);
        persistent_->loaded_ = true;
    }
    return persistent_.get();
}

}  // namespace rw
