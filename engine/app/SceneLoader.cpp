/*
 * Turns a build index into a running scene: the index picks a template from the content's scene
 * list, the world switches to that scene and the template is instantiated. Requests made during a
 * frame are parked in a single pending slot, and EndFrame carries them out. The shared operation
 * shows the caller how far its request has come.
 */
#include "engine/app/SceneLoader.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"

namespace engine {

void SceneList::Describe(Fields<SceneList>& f) { f("scenes", &SceneList::scenes); }

const SceneList* SceneLoader::Scenes() const { return m_content.Find<SceneList>("settings/scenes").get(); }

int SceneLoader::SceneCount() const {
    const SceneList* list = Scenes();
    return list ? static_cast<int>(list->scenes.size()) : 0;
}

bool SceneLoader::LoadScene(int buildIndex) { return LoadSceneAsync(buildIndex) != nullptr; }

bool SceneLoader::LoadSceneNow(int buildIndex) {
    const SceneList* list = Scenes();
    if (!list || buildIndex < 0 || buildIndex >= static_cast<int>(list->scenes.size())) {
        Log::Error("Scene with build index {} couldn't be loaded because it is not in the build", buildIndex);
        return false;
    }
    const AssetRef<Template>& scene = list->scenes[buildIndex];
    m_world.LoadScene(scene.Name());
    Instantiate(*scene);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        LoadSceneNow(buildIndex);   // logs the error
        return nullptr;
    }
    // One slot: a later request before EndFrame takes the place of this one.
    m_pending = std::make_shared<SceneLoadOperation>();
    m_pendingIndex = buildIndex;
    return m_pending;
}

void SceneLoader::EndFrame() {
    if (!m_pending) return;
    if (!m_pending->allowSceneActivation) {
        m_pending->progress = 0.9f;
        return;
    }
    // Emptied before the build, so a load requested while the scene is instantiated waits for the
    // next EndFrame.
    auto operation = std::move(m_pending);
    LoadSceneNow(m_pendingIndex);
    operation->progress = 1;
    operation->isDone = true;
}

}  // namespace engine
