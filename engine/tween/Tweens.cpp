/*
 * Builds tween nodes and hands them to the TweenSystem, which returns the handle the caller keeps.
 * Tweens of engine properties go through one template that pairs a plain getter and setter with a
 * target object. The To overloads go through a second one, which takes std::function accessors and
 * uses the object only as a link. Both look the system up before building a node, so without a
 * system nothing is created. Delayed calls use a node without a property, and sequences come
 * straight from the system.
 */
#include "engine/tween/Tweens.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {
namespace {

// Looks the system up on each call and keeps no pointer, so each tween asked for without a system
// logs its own warning. Callers must check for null.
TweenSystem* System() {
    TweenSystem* system = TweenSystem::Find();
    if (!system) Log::Warning("no TweenSystem in the engine: the tween is ignored");
    return system;
}

// Callers name T and Target explicitly, because a lambda converts to a function pointer only when
// the types need no deducing. The casts down from Object are unchecked: they hold as long as the
// node passes back the object it was built with.
template <class T, class Target>
Tween Make(Object& target, T (*get)(Target&), void (*set)(Target&, const T&), const T& to, float duration) {
    TweenSystem* system = System();
    if (!system) return {};
    auto node = std::make_unique<PropertyNode<T>>(
        target, [get](Object& o) { return get(static_cast<Target&>(o)); },
        [set](Object& o, const T& v) { set(static_cast<Target&>(o), v); }, to);
    // A negative length becomes 0, so -0.5 gives a tween of no length.
    node->duration = std::max(duration, 0.f);
    return system->Add(std::move(node));
}

// Like Make, but the value lives wherever the two functions reach, and the object serves only as
// the link.
template <class T>
Tween MakeFree(const Object& link, std::function<T()> get, std::function<void(T)> set, const T& to, float duration) {
    TweenSystem* system = System();
    if (!system) return {};
    // The node's constructor wants a mutable Object, hence the cast. Neither wrapper touches the
    // object it is handed, so this code changes nothing through the const link.
    auto node = std::make_unique<PropertyNode<T>>(
        const_cast<Object&>(link), [get = std::move(get)](Object&) { return get(); },
        [set = std::move(set)](Object&, const T& v) { set(v); }, to);
    node->duration = std::max(duration, 0.f);
    return system->Add(std::move(node));
}

Transform& TransformOf(GameObject& o) { return o.GetTransform(); }

}  // namespace

// The target is the GameObject, and its transform is fetched at each read and write instead of
// being captured. The lambdas must stay captureless to fit Make's function pointers.
Tween Move(Transform& transform, const Vector3& to, float duration) {
    return Make<Vector3, GameObject>(
        transform.GetGameObject(), [](GameObject& o) { return TransformOf(o).Position(); },
        [](GameObject& o, const Vector3& v) { TransformOf(o).SetPosition(v); }, to, duration);
}

Tween LocalMove(Transform& transform, const Vector3& to, float duration) {
    return Make<Vector3, GameObject>(
        transform.GetGameObject(), [](GameObject& o) { return TransformOf(o).LocalPosition(); },
        [](GameObject& o, const Vector3& v) { TransformOf(o).SetLocalPosition(v); }, to, duration);
}

Tween Scale(Transform& transform, const Vector3& to, float duration) {
    return Make<Vector3, GameObject>(
        transform.GetGameObject(), [](GameObject& o) { return TransformOf(o).LocalScale(); },
        [](GameObject& o, const Vector3& v) { TransformOf(o).SetLocalScale(v); }, to, duration);
}

Tween Scale(Transform& transform, float to, float duration) { return Scale(transform, Vector3(to), duration); }

// The mode decides which type is interpolated. From 0 to 360 degrees about one axis, Euler sees a
// distance of 360 and makes a full turn, while Shortest compares two equal orientations and shows
// no turn.
Tween Rotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode) {
    if (mode == RotateMode::Euler) {
        // The getter derives the angles from the current rotation, so the start is the triple
        // EulerAngles yields, which may differ from the angles once passed in.
        return Make<Vector3, GameObject>(
            transform.GetGameObject(), [](GameObject& o) { return EulerAngles(TransformOf(o).Rotation()); },
            [](GameObject& o, const Vector3& v) { TransformOf(o).SetRotation(Euler(v)); }, euler, duration);
    }
    return Make<Quaternion, GameObject>(
        transform.GetGameObject(), [](GameObject& o) { return TransformOf(o).Rotation(); },
        [](GameObject& o, const Quaternion& q) { TransformOf(o).SetRotation(q); }, Euler(euler), duration);
}

// Makes the same choice as Rotate, but reads and writes the rotation relative to the parent.
Tween LocalRotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode) {
    if (mode == RotateMode::Euler) {
        return Make<Vector3, GameObject>(
            transform.GetGameObject(), [](GameObject& o) { return EulerAngles(TransformOf(o).LocalRotation()); },
            [](GameObject& o, const Vector3& v) { TransformOf(o).SetLocalRotation(Euler(v)); }, euler, duration);
    }
    return Make<Quaternion, GameObject>(
        transform.GetGameObject(), [](GameObject& o) { return TransformOf(o).LocalRotation(); },
        [](GameObject& o, const Quaternion& q) { TransformOf(o).SetLocalRotation(q); }, Euler(euler), duration);
}

Tween AnchorMove(RectTransform& rect, Vector2 to, float duration) {
    return Make<Vector2, RectTransform>(
        rect, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween Size(RectTransform& rect, Vector2 to, float duration) {
    return Make<Vector2, RectTransform>(
        rect, [](RectTransform& r) { return r.m_sizeDelta; },
        [](RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); }, to, duration);
}

// Tweens the whole colour, alpha included, so a Fade running on the same graphic would write alpha
// as well.
Tween ColorTo(Graphic& graphic, const Color& to, float duration) {
    return Make<Color, Graphic>(
        graphic, [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, const Color& c) { g.SetColor(c); }, to,
        duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return Make<float, Graphic>(
        graphic, [](Graphic& g) { return g.GetColor().a; }, [](Graphic& g, const float& a) { g.SetAlpha(a); },
        alpha, duration);
}

// Changes only the group's alpha. At 0 the interactable and raycast flags keep their values, so a
// caller who wants a hidden panel to ignore the pointer must set them too.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return Make<float, CanvasGroup>(
        group, [](CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, const float& a) { g.SetAlpha(a); },
        alpha, duration);
}

Tween Fill(Image& image, float amount, float duration) {
    return Make<float, Image>(
        image, [](Image& i) { return i.FillAmount(); }, [](Image& i, const float& a) { i.SetFillAmount(a); },
        amount, duration);
}

// The tween is tied to the link alone, so whatever else the functions capture must live at least
// as long as it.
Tween To(const Object& link, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return MakeFree<float>(link, std::move(get), std::move(set), to, duration);
}

Tween To(const Object& link, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
         float duration) {
    return MakeFree<Vector2>(link, std::move(get), std::move(set), to, duration);
}

Tween To(const Object& link, std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to,
         float duration) {
    return MakeFree<Vector3>(link, std::move(get), std::move(set), to, duration);
}

Tween To(const Object& link, std::function<Color()> get, std::function<void(Color)> set, const Color& to,
         float duration) {
    return MakeFree<Color>(link, std::move(get), std::move(set), to, duration);
}

// No object is linked here, so what the callback captures must stay valid until the delay has run
// out.
Tween DelayedCall(float seconds, std::function<void()> callback) {
    TweenSystem* system = System();
    if (!system) return {};
    auto node = std::make_unique<IntervalNode>();
    node->duration = std::max(seconds, 0.f);
    node->ease = Ease::Linear;
    node->onComplete = std::move(callback);
    return system->Add(std::move(node));
}

// Without a system the caller gets a default-constructed Sequence.
Sequence NewSequence() {
    TweenSystem* system = System();
    return system ? system->NewSequence() : Sequence();
}

}  // namespace engine::Tweens
