#pragma once
// Position, rotation and scale of a game object relative to its parent, and the parent/child tree.
// World values (matrix, rotation, inverse) are computed on demand and cached; any change marks the subtree dirty
// and "changed". A system that follows moves (physics) watches a transform: the first change after each look puts
// its object on the world's list of moved objects, once.

#include "engine/math/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return m_owner; }

    const Vector3& LocalPosition() const { return m_localPosition; }
    const Quaternion& LocalRotation() const { return m_localRotation; }
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Position() const { return Vector3(WorldMatrix()[3]); }
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    const Matrix4& WorldMatrix() const;
    const Matrix4& WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;   // rotation and scale, no translation

    Transform* Parent() const { return m_parent; }
    // With worldPositionStays the object keeps its world position, rotation and (as far as possible) scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    const std::vector<Transform*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const { return m_children.at(index); }
    Transform* Find(std::string_view path) const;   // "A/B/C" down from here
    bool IsChildOf(const Transform& ancestor) const;   // true for itself too
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    bool HasChanged() const { return m_hasChanged; }
    void ClearChanged() { m_hasChanged = false; }

    // Watchers are counted: the transform is listed while at least one watches it.
    void AddMoveWatcher() { ++m_moveWatchers; }
    void RemoveMoveWatcher() { --m_moveWatchers; }

private:
    friend class World;
    friend class GameObject;
    void MarkDirty();
    void NoteWatchedChange();
    void UpdateWorld() const;
    std::vector<Transform*>& Siblings() const;

    GameObject& m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{0.f};
    Quaternion m_localRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 m_localScale{1.f};
    mutable Matrix4 m_world{1.f};
    mutable Matrix4 m_worldInverse{1.f};
    mutable Quaternion m_worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable bool m_worldDirty = true;
    mutable bool m_inverseDirty = true;
    bool m_hasChanged = true;
    bool m_moveListed = false;    // on the world's moved list since the watchers last looked
    uint16_t m_moveWatchers = 0;
};

}  // namespace engine
