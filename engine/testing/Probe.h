#pragma once
// A component that writes every hook it receives into a shared journal ("<object>:<hook>"), for tests of the
// object model's call order. ProbeUpdating also overrides the per-frame hooks.

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace engine {

std::vector<std::string>& ProbeJournal();

class Probe : public Component {
public:
    static void Describe(Fields<Probe>& f);
    int m_value = 0;
    Ref<GameObject> m_target;
    Ref<Probe> m_peer;
    std::vector<Ref<Probe>> m_peers;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void Note(const char* hook) { ProbeJournal().push_back(GetGameObject().Name() + ":" + hook); }
};

class ProbeUpdating : public Probe {
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

void RegisterProbes(ComponentRegistry& registry);

}  // namespace engine
