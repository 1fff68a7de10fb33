#pragma once
// Making tweens. Each returns a handle (Tween.h) of a tween that starts this frame; without a TweenSystem in the
// engine they log a warning and return an inactive handle. Durations are seconds; the default ease is OutQuad.
//
//   Sequence open = Tweens::NewSequence();
//   open.Append(Tweens::Fade(group, 1.f, 0.2f)).Join(Tweens::Scale(panel, 1.f, 0.3f).From().SetEase(Ease::OutBack))
//       .AppendCallback([this] { m_ready = true; });
//   open.SetUpdate(TweenTime::Unscaled);

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Object;
class RectTransform;
class Transform;

enum class RotateMode {
    Shortest,   // the short way round between the two rotations
    Euler,      // each Euler angle in turn, so 0 -> 360 spins once
};

namespace Tweens {

Tween Move(Transform& transform, const Vector3& to, float duration);        // world position
Tween LocalMove(Transform& transform, const Vector3& to, float duration);
Tween Scale(Transform& transform, const Vector3& to, float duration);       // local scale
Tween Scale(Transform& transform, float to, float duration);
Tween Rotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& transform, const Vector3& euler, float duration,
                  RotateMode mode = RotateMode::Shortest);

Tween AnchorMove(RectTransform& rect, Vector2 to, float duration);   // anchored position, canvas units
Tween Size(RectTransform& rect, Vector2 to, float duration);         // size delta, canvas units
Tween ColorTo(Graphic& graphic, const Color& to, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fill(Image& image, float amount, float duration);

// Any value, read and written through functions; the tween dies with `link`.
Tween To(const Object& link, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(const Object& link, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
         float duration);
Tween To(const Object& link, std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to,
         float duration);
Tween To(const Object& link, std::function<Color()> get, std::function<void(Color)> set, const Color& to,
         float duration);

// Calls back after a delay (an empty tween of that length with the call as its OnComplete).
Tween DelayedCall(float seconds, std::function<void()> callback);
Sequence NewSequence();

}  // namespace Tweens
}  // namespace engine
