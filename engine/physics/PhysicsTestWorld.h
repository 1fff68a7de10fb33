#pragma once
// Test fixture for the physics module: a headless engine with a PhysicsSystem, one physics step per frame
// (0.02 s), the physics components registered for content, and helpers that build ground and bodies.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Writes every contact callback it gets into a journal ("TriggerEnter:Other"); consecutive stays with the same
// other object are kept once, so a journal reads as the sequence of what happened.
class ContactRecorder final : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other, m_enters); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other, m_stays); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other, m_exits); }
    void OnCollisionEnter(const Collision& c) override {
        m_lastCollision = c;
        m_lastContacts.assign(c.contacts.begin(), c.contacts.end());
        Note("CollisionEnter", *c.collider, m_enters);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider, m_stays); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider, m_exits); }

    std::vector<std::string> m_journal;
    // Also written here, so a test can read it after the recorder is gone.
    std::shared_ptr<std::vector<std::string>> m_echo;
    int m_enters = 0, m_stays = 0, m_exits = 0;
    Collision m_lastCollision;                 // of the last enter; its pointers are only for comparing
    std::vector<ContactPoint> m_lastContacts;  // of the last enter

private:
    void Note(const char* what, Collider& other, int& counter) {
        ++counter;
        const std::string line = std::string(what) + ":" + other.GetGameObject().Name();
        for (std::vector<std::string>* journal : {&m_journal, m_echo.get()}) {
            if (!journal) continue;
            if (line.find("Stay") != std::string::npos && !journal->empty() && journal->back() == line) continue;
            journal->push_back(line);
        }
    }
};

class PhysicsTestWorld : public TestWorld {
protected:
    PhysicsTestWorld() : TestWorld(EngineOptions{true, 0.02f, 0.02f, 1}) {
        m_physics = &GetEngine().AddSystem(std::make_unique<PhysicsSystem>(GetEngine()));
        RegisterPhysicsComponents(Content().Components());
    }

    PhysicsSystem& Physics() { return *m_physics; }
    void Steps(int count) { Frames(count); }

    GameObject& Place(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject& object = Create(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }

    // A flat square of two triangles at height y, centred on the origin.
    MeshCollider& GroundMesh(float halfSize, float y = 0.f, const std::string& name = "Ground") {
        GameObject& ground = Place(name, {0, y, 0});
        auto& mesh = ground.AddComponent<MeshCollider>();
        const float h = halfSize;
        mesh.SetMesh({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
        return mesh;
    }

    BoxCollider& StaticBox(const std::string& name, const Vector3& position, const Vector3& size,
                           bool trigger = false) {
        GameObject& object = Place(name, position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }

    Rigidbody& DynamicBox(const std::string& name, const Vector3& position, const Vector3& size, float mass = 1.f) {
        GameObject& object = Place(name, position);
        auto& body = object.AddComponent<Rigidbody>();
        body.SetMass(mass);
        object.AddComponent<BoxCollider>().SetSize(size);
        return body;
    }

    PhysicsSystem* m_physics = nullptr;
};

}  // namespace engine
