/*
 * Runs a scrolling list whose content panel is moved by three sources: an animation to a chosen
 * element, a pull towards the nearest one, and the velocity left by a flick. Pointer handlers move
 * the content directly or set that velocity; Update picks one source per frame, lets the velocity
 * decay, restyles the elements and raises the centre events. These movements pass through
 * SetContentPosition, which clamps them and stops the velocity at an edge. Elements and their
 * layout positions sit in two vectors that must stay in step, index for index.
 */
#include "ui/framework/UIScrollView.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cassert>
#include <cmath>

namespace game {
namespace {

constexpr engine::Vector2 kReferenceResolution {1920.f, 1080.f};

// Nearest integer, halves to the even one.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

engine::Vector2 Lerp01(engine::Vector2 from, engine::Vector2 to, float t) {
    return from + (to - from) * engine::Clamp01(t);
}

double RealNow() { return engine::Time::Current().UnscaledTime(); }

}  // namespace

void UIScrollView::Describe(engine::Fields<UIScrollView>& f) {
    using S = UIScrollView;
    f("m_elementPrefab", &S::m_elementPrefab)("m_maxHorizontalElements", &S::m_maxHorizontalElements)(
        "m_offsetBetween", &S::m_offsetBetween)("m_topLeftOffset", &S::m_topLeftOffset)(
        "m_scrollSpeed", &S::m_scrollSpeed)("m_scrollSpeedDecreaseTime", &S::m_scrollSpeedDecreaseTime)(
        "m_dragSpeed", &S::m_dragSpeed)("m_endDragSpeed", &S::m_endDragSpeed)(
        "m_endDragMaxDeltaMagnitude", &S::m_endDragMaxDeltaMagnitude)(
        "m_endDragMaxTimeToAddForce", &S::m_endDragMaxTimeToAddForce)(
        "m_dragHorizontalThreshold", &S::m_dragHorizontalThreshold)(
        "m_dragVerticalThreshold", &S::m_dragVerticalThreshold)("m_snapEnabled", &S::m_snapEnabled)(
        "m_snapMaxScrollVelocity", &S::m_snapMaxScrollVelocity)("m_snapSpeed", &S::m_snapSpeed)(
        "m_scaleElements", &S::m_scaleElements)("m_elementScaleMin", &S::m_elementScaleMin)(
        "m_elementScaleMax", &S::m_elementScaleMax)(
        "m_elementScaleOffsetMaxDistance", &S::m_elementScaleOffsetMaxDistance)(
        "m_offsetElements", &S::m_offsetElements)("m_offsetMin", &S::m_offsetMin)("m_offsetMax", &S::m_offsetMax)(
        "m_animationEndConditionEpsilon", &S::m_animationEndConditionEpsilon);
}

void UIScrollView::Awake() { Init(); }

// AddElement calls this too, so a list can be filled before Awake has run. No element size is
// known yet, so the step between elements is only m_offsetBetween until the first one arrives.
void UIScrollView::Init() {
    if (m_initialized) return;
    m_initialized = true;
    m_view = &engine::RectTransform::Require(GetGameObject());
    assert(GetComponent<engine::Image>() && GetComponent<engine::Image>()->m_raycastTarget &&
           "a scroll view needs an image that takes the pointer");
    engine::GameObject& content = GetWorld().CreateGameObject("Content", &GetTransform());
    engine::RectTransform& rect = engine::RectTransform::Require(content);
    rect.Place({0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, ViewSize());
    m_content = &rect;
    m_contentSize = ViewSize();
    m_calculatedOffsetBetween = m_elementSize + m_offsetBetween;
    RefreshResolutionFactor();
    Interactable = true;
}

engine::Vector2 UIScrollView::ViewSize() const {
    const engine::RectTransform* view = m_view.Get();
    if (!view) return {0.f, 0.f};
    // Until the first layout the size comes from m_sizeDelta, so the content can be set up at
    // once.
    return view->IsLaidOut() ? view->Size() : view->m_sizeDelta;
}

void UIScrollView::RefreshResolutionFactor() {
    const engine::UISystem* ui = engine::UISystem::Find();
    const engine::Vector2 screen = ui ? ui->ScreenSize() : engine::Vector2(kReferenceResolution);
    if (screen == m_factorScreen || screen.x <= 0.f || screen.y <= 0.f) return;
    m_factorScreen = screen;
    // Turns pixels into canvas units: a 960 by 540 screen gives a factor of 2 on both axes.
    m_resolutionFactor = kReferenceResolution / screen;
}

// ---------------------------------------------------------------------------------------------- elements

engine::Vector2 UIScrollView::GetOffsetByIndex(int index) const {
    // Three per row puts index 4 in column 1, row 1; with steps of 200 and 125 and an offset of
    // (150, -150) that is (350, -275). A single column negates the row, so the y step keeps its
    // sign: a step of -120 puts index 2 at 240 below the first.
    int column = index, row = 0;
    if (m_maxHorizontalElements == -1) {
        column = 0;
        row = -index;
    } else if (m_maxHorizontalElements > 0) {
        column = index % m_maxHorizontalElements;
        row = index / m_maxHorizontalElements;
    }
    return {static_cast<float>(column) * m_calculatedOffsetBetween.x + m_topLeftOffset.x,
            -static_cast<float>(row) * m_calculatedOffsetBetween.y + m_topLeftOffset.y};
}

engine::GameObject* UIScrollView::AddElement(const engine::Template* override) {
    Init();
    const engine::Template* source = override ? override : m_elementPrefab.Get();
    if (!source) {
        engine::Log::Error("UIScrollView {}: no element template", GetGameObject().Name());
        return nullptr;
    }
    engine::GameObject& element = engine::Instantiate(*source, &m_content->GetTransform());
    engine::RectTransform& rect = engine::RectTransform::Require(element);
    if (m_elements.empty()) {
        m_elementSize = rect.m_sizeDelta;
        m_calculatedOffsetBetween = m_elementSize + m_offsetBetween;
    }
    [[maybe_unused]] const engine::Vector2 difference = rect.m_sizeDelta - m_elementSize;
    assert(glm::dot(difference, difference) < 1e-10f && "every element of a scroll view has one size");
    // Must be computed before the element is appended, while the count still equals the new index.
    const engine::Vector2 position = GetOffsetByIndex(NumElements());
    rect.Place({0.f, 1.f}, {0.5f, 0.5f}, position, m_elementSize);
    GrowContentFor(position);
    m_elements.emplace_back(&element);
    m_elementOriginalPositions.push_back(position);
    return &element;
}

void UIScrollView::GrowContentFor(engine::Vector2 p) {
    // Leaves the same margin behind the last element as m_topLeftOffset leaves before the first: a
    // centre at x 550 with an offset of 150 needs a width of 700. The size never shrinks here.
    m_contentSize.x = std::max(m_contentSize.x, p.x + m_topLeftOffset.x);
    m_contentSize.y = std::max(m_contentSize.y, std::fabs(p.y + m_topLeftOffset.y));
    ApplyContentSize();
}

void UIScrollView::ApplyContentSize() {
    if (engine::RectTransform* content = m_content.Get()) content->SetSizeDelta(m_contentSize);
}

// The content keeps its size: the list may grow back, and the view must not jump under the player's finger.
void UIScrollView::RemoveElement(int index) {
    if (index < 0 || index >= NumElements()) return;
    if (engine::GameObject* element = m_elements[index].Get()) GetWorld().Destroy(*element);
    m_elements.erase(m_elements.begin() + index);
    m_elementOriginalPositions.erase(m_elementOriginalPositions.begin() + index);
    for (int i = index; i < NumElements(); ++i) {
        m_elementOriginalPositions[i] = GetOffsetByIndex(i);
        if (engine::GameObject* element = m_elements[i].Get()) {
            engine::RectTransform::Require(*element).SetAnchoredPosition(m_elementOriginalPositions[i]);
        }
    }
    // The loop put the later elements on their plain layout places, so scale and shift must be
    // applied again.
    UpdateElementLooks();
}

void UIScrollView::RemoveAllElements() {
    for (const engine::Ref<engine::GameObject>& element : m_elements) {
        if (engine::GameObject* e = element.Get()) GetWorld().Destroy(*e);
    }
    m_elements.clear();
    m_elementOriginalPositions.clear();
    // Unlike RemoveElement, this takes the content back to the view's size; the next Update clamps
    // the position to the new range.
    m_contentSize = ViewSize();
    ApplyContentSize();
}

engine::GameObject* UIScrollView::GetElement(int index) const {
    return index >= 0 && index < NumElements() ? m_elements[index].Get() : nullptr;
}

// ---------------------------------------------------------------------------------------------- moving the content

engine::Vector2 UIScrollView::CalculateTargetPos(int h, int v) const {
    // The exact place for an index, without clamping. With a positive y step lower rows have a
    // negative v: a step of 125 and a v of -2 give y 250.
    return {-static_cast<float>(h) * m_calculatedOffsetBetween.x, -static_cast<float>(v) * m_calculatedOffsetBetween.y};
}

int UIScrollView::ElementIndexHorizontalCenter() const {
    const float step = m_calculatedOffsetBetween.x;
    // The inverse of CalculateTargetPos: x -430 with a step of 200 is -2.15, which rounds to -2
    // and gives index 2. m_topLeftOffset plays no part, so the element sits exactly at the centre
    // when that offset's x is half the view's width.
    return step != 0.f ? -RoundHalfEven(ContentPosition().x / step) : 0;
}

int UIScrollView::ElementIndexVerticalCenter() const {
    const float step = m_calculatedOffsetBetween.y;
    return step != 0.f ? -RoundHalfEven(ContentPosition().y / step) : 0;
}

engine::Vector2 UIScrollView::ContentPosition() const {
    const engine::RectTransform* content = m_content.Get();
    return content ? content->AnchoredPosition() : engine::Vector2(0.f);
}

// The order of the tests matters: content narrower than the view ends up against its left edge.
void UIScrollView::SetContentPosition(engine::Vector2 p) {
    engine::RectTransform* content = m_content.Get();
    if (!content) return;
    const engine::Vector2 view = ViewSize();
    // A view of 1000 and content of 1600 allow x from -600 to 0, so -700 becomes -600. Hitting an
    // edge clears the velocity on that axis, or the flick would keep pushing against it and hold
    // off snapping.
    if (p.x + m_contentSize.x < view.x) {
        p.x = view.x - m_contentSize.x;
        m_scrollVelocity.x = 0.f;
    }
    if (p.x > 0.f) {
        p.x = 0.f;
        m_scrollVelocity.x = 0.f;
    }
    if (p.y < 0.f) {
        p.y = 0.f;
        m_scrollVelocity.y = 0.f;
    }
    if (p.y - m_contentSize.y > -view.y) {
        p.y = m_contentSize.y - view.y;
        m_scrollVelocity.y = 0.f;
    }
    content->SetAnchoredPosition(p);
}

engine::Vector2 UIScrollView::NormalizedInvertedContentPosition() const {
    const engine::Vector2 p = ContentPosition();
    return {m_contentSize.x != 0.f ? -p.x / m_contentSize.x : 0.f, m_contentSize.y != 0.f ? -p.y / m_contentSize.y : 0.f};
}

void UIScrollView::SetTargetPositionByIndex(int h, int v, bool animate) {
    const engine::Vector2 target = CalculateTargetPos(h, v);
    if (animate) {
        m_animationContentTargetPosition = target;
        m_isAnimating = true;
    } else {
        SetContentPosition(target);
    }
}

// ---------------------------------------------------------------------------------------------- frame and pointer

void UIScrollView::OnEnable() {
    m_scrollVelocity = {0.f, 0.f};
    // With the indices back at 0, a list resting on another element raises its centre events at
    // the next Update.
    m_elementIndexAtHorizontalCenter = 0;
    m_elementIndexAtVerticalCenter = 0;
    m_isDragging = false;
}

void UIScrollView::Update() {
    RefreshResolutionFactor();
    if (!Interactable) m_isDragging = false;
    const float dt = engine::Time::Current().UnscaledDeltaTime();
    const engine::Vector2 content = ContentPosition();
    if (m_isAnimating) {
        const engine::Vector2 target = m_animationContentTargetPosition;
        // Covers a share of the remaining distance each frame, 10 percent at a speed of 5 and 0.02
        // seconds, so it slows near the target and needs an epsilon to finish.
        SetContentPosition(Lerp01(content, target, dt * m_snapSpeed));
        const engine::Vector2 now = ContentPosition();
        if (std::fabs(now.x - target.x) <= m_animationEndConditionEpsilon &&
            std::fabs(now.y - target.y) <= m_animationEndConditionEpsilon) {
            m_isAnimating = false;
        }
    } else if (m_snapEnabled && !m_isDragging && glm::length(m_scrollVelocity) < m_snapMaxScrollVelocity) {
        const engine::Vector2 target = CalculateTargetPos(ElementIndexHorizontalCenter(), ElementIndexVerticalCenter());
        SetContentPosition(Lerp01(content, target, dt * m_snapSpeed));
    } else {
        // During a drag the velocity is zero, so this leaves the content where OnDrag put it.
        SetContentPosition(content + m_scrollVelocity * m_scrollSpeed * dt);
    }
    // A rate of 5 over 0.02 seconds takes a velocity of 100 down to 90. The clamp stops a frame
    // longer than 0.2 seconds from reversing the direction.
    m_scrollVelocity += (engine::Vector2(0.f) - m_scrollVelocity) * engine::Clamp01(m_scrollSpeedDecreaseTime * dt);
    UpdateElementLooks();

    const int h = ElementIndexHorizontalCenter();
    if (h != m_elementIndexAtHorizontalCenter) {
        m_elementIndexAtHorizontalCenter = h;
        OnElementAtHorizontalCenterChangedEvent();
    }
    const int v = ElementIndexVerticalCenter();
    if (v != m_elementIndexAtVerticalCenter) {
        m_elementIndexAtVerticalCenter = v;
        OnElementAtVerticalCenterChangedEvent();
    }
}

// Distances are measured in the view's own units: an element's layout place moved with the content, against the
// view's centre.
void UIScrollView::UpdateElementLooks() {
    if (!m_scaleElements && !m_offsetElements) return;
    const engine::Vector2 view = ViewSize();
    const engine::Vector2 centre {view.x * 0.5f, -view.y * 0.5f};
    const engine::Vector2 content = ContentPosition();
    // A distance of zero or less falls back to 1 to keep the division valid.
    const float reach = m_elementScaleOffsetMaxDistance > 0.f ? m_elementScaleOffsetMaxDistance : 1.f;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        engine::GameObject* element = m_elements[i].Get();
        if (!element) continue;
        // 0 at the centre, 1 at the reach and beyond: 150 of 300 units gives 0.5 and, with the
        // default scales, a scale of 0.875. It uses the layout position, since the shifted one
        // would feed the shift back into the next frame's distance.
        const float t = engine::Clamp01(glm::length(content + m_elementOriginalPositions[i] - centre) / reach);
        if (m_scaleElements) {
            const float s = m_elementScaleMax + (m_elementScaleMin - m_elementScaleMax) * t;
            element->GetTransform().SetLocalScale({s, s, 1.f});
        }
        if (m_offsetElements) {
            engine::RectTransform::Require(*element).SetAnchoredPosition(
                m_elementOriginalPositions[i] + m_offsetMin + (m_offsetMax - m_offsetMin) * t);
        }
    }
}

void UIScrollView::OnPointerDown(const engine::PointerEventData&) {
    if (Interactable) m_scrollVelocity = {0.f, 0.f};
}

void UIScrollView::OnBeginDrag(const engine::PointerEventData& event) {
    if (!Interactable) return;
    m_beginDragPos = event.position;
    m_beginDragTime = m_lastDragTime = RealNow();
    m_isDragging = true;
    m_thresholdDisabled = false;
    m_scrollVelocity = {0.f, 0.f};
}

void UIScrollView::OnDrag(const engine::PointerEventData& event) {
    if (!Interactable || m_isAnimating) return;
    // Both thresholds must be reached (not passed), so that with thresholds of 0 a straight drag moves at once.
    const engine::Vector2 moved = event.position - event.pressPosition;
    // Once the thresholds are met they stay off for the rest of the drag, so coming back near the
    // press point does not stall the content.
    if (!m_thresholdDisabled) {
        if (std::fabs(moved.x) < m_dragHorizontalThreshold || std::fabs(moved.y) < m_dragVerticalThreshold) return;
        m_thresholdDisabled = true;
    }
    // Screen y grows downwards, canvas y upwards.
    const engine::Vector2 delta = engine::Vector2(event.delta.x, -event.delta.y) * m_dragSpeed * m_resolutionFactor;
    engine::Vector2 step {0.f, 0.f};
    if (m_maxHorizontalElements > 1) {
        // A grid moves along one axis per event, the one with the larger change; a tie goes
        // vertical.
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            step.x = delta.x;
        } else {
            step.y = delta.y;
        }
    } else if (m_maxHorizontalElements == -1 || m_maxHorizontalElements == 1) {
        step.y = delta.y;
    } else {
        step.x = delta.x;
    }
    SetContentPosition(ContentPosition() + step);
    m_lastDragTime = RealNow();
    // Once the drag has lasted longer than the limit, each event moves the flick's start to the
    // pointer, so a release counts only the travel since the last drag event.
    if (m_lastDragTime - m_beginDragTime > m_endDragMaxTimeToAddForce) m_beginDragPos = event.position;
}

void UIScrollView::OnEndDrag(const engine::PointerEventData& event) {
    if (!Interactable) return;
    m_isDragging = false;
    // A pointer that rested too long before the release leaves no flick.
    if (RealNow() - m_lastDragTime > m_endDragMaxTimeToAddForce || m_isAnimating) return;
    engine::Vector2 flick = (event.position - m_beginDragPos) * m_resolutionFactor;
    flick.y = -flick.y;
    const float length = glm::length(flick);
    // Shortens a long flick but keeps its direction: (600, 800) has length 1000 and becomes (300,
    // 400) at a limit of 500. m_endDragSpeed is applied afterwards, so the limit does not cap the
    // final velocity.
    if (length > m_endDragMaxDeltaMagnitude && length > 0.f) flick *= m_endDragMaxDeltaMagnitude / length;
    flick *= m_endDragSpeed;
    if (std::fabs(flick.x) > std::fabs(flick.y)) {
        m_scrollVelocity.x += flick.x;
    } else if (m_maxHorizontalElements > 0) {
        m_scrollVelocity.y += flick.y;
    }
}

}  // namespace game
