#pragma once
// A scrolling list for touch screens: elements of one size in rows and columns on a content panel the player
// drags; a release flicks the content on with a decaying velocity; once slow it snaps so that an element sits at
// the view's centre; elements near the centre grow (and may move); code can move the content to an element,
// animated or at once. Positions are canvas units with y up; the content hangs from the view's top-left corner,
// so its x runs from 0 to (view width - content width) and its y from 0 to (content height - view height).
//
// Sections: designer values · elements · moving the content · frame and pointer.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Template;
}  // namespace engine

namespace game {

class UIScrollView final : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    static void Describe(engine::Fields<UIScrollView>& f);
    engine::AssetRef<engine::Template> m_elementPrefab;   // centred pivot; every element has its size
    int m_maxHorizontalElements = 0;                      // per row; 0: one row, -1: one column
    engine::Vector2 m_offsetBetween {100.f, 25.f};        // canvas units between two elements
    engine::Vector2 m_topLeftOffset {150.f, -150.f};      // the first element from the content's top-left
    float m_scrollSpeed = 10.f;
    float m_scrollSpeedDecreaseTime = 5.f;                // 1/s, how fast the velocity decays
    float m_dragSpeed = 1.f;
    float m_endDragSpeed = 1.f;
    float m_endDragMaxDeltaMagnitude = 500.f;             // canvas units, the longest flick
    float m_endDragMaxTimeToAddForce = 0.2f;              // seconds: a release later than this does not flick
    float m_dragHorizontalThreshold = 0.f;                // pixels
    float m_dragVerticalThreshold = 0.f;                  // pixels
    bool m_snapEnabled = true;
    float m_snapMaxScrollVelocity = 50.f;
    float m_snapSpeed = 5.f;                              // 1/s
    bool m_scaleElements = true;
    float m_elementScaleMin = 0.5f;
    float m_elementScaleMax = 1.25f;
    float m_elementScaleOffsetMaxDistance = 300.f;        // canvas units from the centre to the smallest scale
    bool m_offsetElements = false;
    engine::Vector2 m_offsetMin {0.f, 0.f};
    engine::Vector2 m_offsetMax {0.f, 0.f};
    float m_animationEndConditionEpsilon = 10.f;          // canvas units

    engine::Event<> OnElementAtHorizontalCenterChangedEvent;
    engine::Event<> OnElementAtVerticalCenterChangedEvent;

    // Idempotent; also run when the component is created.
    void Init();

    // --- elements
    // An override template must have the element template's size.
    engine::GameObject* AddElement(const engine::Template* override = nullptr);
    void RemoveElement(int index);
    void RemoveAllElements();
    engine::GameObject* GetElement(int index) const;
    int NumElements() const { return static_cast<int>(m_elements.size()); }

    // --- moving the content
    void SetTargetPositionByIndex(int horizontalElementIndex, int verticalElementIndex, bool animate);
    engine::Vector2 CalculateTargetPos(int h, int v) const;
    int ElementIndexHorizontalCenter() const;
    int ElementIndexVerticalCenter() const;
    engine::Vector2 ContentPosition() const;
    void SetContentPosition(engine::Vector2 position);   // clamped to the content's range
    engine::Vector2 ContentSize() const { return m_contentSize; }
    engine::Vector2 NormalizedInvertedContentPosition() const;
    engine::Vector2 ScrollVelocity() const { return m_scrollVelocity; }
    engine::RectTransform* Content() const { return m_content.Get(); }

    bool Interactable = true;
    bool IsDragging() const { return m_isDragging; }
    bool IsAnimating() const { return m_isAnimating; }

    // --- frame and pointer
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

private:
    engine::Vector2 GetOffsetByIndex(int index) const;
    engine::Vector2 ViewSize() const;
    void RefreshResolutionFactor();
    void GrowContentFor(engine::Vector2 layoutPosition);
    void ApplyContentSize();
    void UpdateElementLooks();

    engine::Ref<engine::RectTransform> m_view;
    engine::Ref<engine::RectTransform> m_content;
    std::vector<engine::Ref<engine::GameObject>> m_elements;
    std::vector<engine::Vector2> m_elementOriginalPositions;
    engine::Vector2 m_elementSize {0.f, 0.f};
    engine::Vector2 m_contentSize {0.f, 0.f};
    engine::Vector2 m_scrollVelocity {0.f, 0.f};
    engine::Vector2 m_beginDragPos {0.f, 0.f};
    double m_beginDragTime = 0;
    double m_lastDragTime = 0;
    engine::Vector2 m_calculatedOffsetBetween {0.f, 0.f};
    engine::Vector2 m_resolutionFactor {1.f, 1.f};
    engine::Vector2 m_factorScreen {0.f, 0.f};   // the screen size the factor was computed for
    engine::Vector2 m_animationContentTargetPosition {0.f, 0.f};
    int m_elementIndexAtHorizontalCenter = 0;
    int m_elementIndexAtVerticalCenter = 0;
    bool m_initialized = false;
    bool m_thresholdDisabled = false;
    bool m_isDragging = false;
    bool m_isAnimating = false;
};

}  // namespace game
