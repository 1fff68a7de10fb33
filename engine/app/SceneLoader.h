#pragma once
// Scenes of the build: content lists them in "settings/scenes"; a scene is built from its template. Loading
// replaces the active scene (objects marked to survive stay) at the end of the frame, so the component that
// asks for it finishes its frame first. A background load waits at 90 % until activation is allowed.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/World.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ContentLibrary;
class Template;

struct SceneList {
    static void Describe(Fields<SceneList>& f);
    std::vector<AssetRef<Template>> scenes;   // build index → scene template
};

struct SceneLoadOperation {
    float progress = 0;                // 0.9 while waiting for activation, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneLoader {
public:
    SceneLoader(World& world, ContentLibrary& content) : m_world(world), m_content(content) {}

    int SceneCount() const;
    // False (and an error line) for an index the build does not have.
    bool LoadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Builds the scene at once: for the first scene, outside any frame.
    bool LoadSceneNow(int buildIndex);
    void EndFrame();   // advances a background load

private:
    const SceneList* Scenes() const;

    World& m_world;
    ContentLibrary& m_content;
    std::shared_ptr<SceneLoadOperation> m_pending;
    int m_pendingIndex = -1;
};

}  // namespace engine
