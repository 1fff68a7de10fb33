/*
 * Ties an item to the image that shows it and tracks the image's position before and after a step
 * along the reel.
 */
#include "ui/framework/Slot.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/ISlotItem.h"

namespace game {

Slot::Slot(engine::Image& image, int columnIndex)
    : m_image(&image),
      m_rectTransform(&engine::RectTransform::Require(image.GetGameObject())),
      m_columnIndex(columnIndex),
      m_lastPosition(m_rectTransform->AnchoredPosition()) {}

void Slot::SetItem(const ISlotItem* item) {
    m_item = item;
    // A null item clears the sprite.
    m_image->SetSprite(item ? item->GetIcon() : engine::AssetRef<engine::Sprite>());
}

float Slot::PositionY() const { return m_rectTransform->AnchoredPosition().y; }

void Slot::Move(float deltaY) {
    // Stored before the step, so LastPositionY and PositionY span the distance just moved.
    m_lastPosition = m_rectTransform->AnchoredPosition();
    m_rectTransform->SetAnchoredPosition({m_lastPosition.x, m_lastPosition.y + deltaY});
}

void Slot::JumpTo(float y) {
    const engine::Vector2 position = m_rectTransform->AnchoredPosition();
    m_rectTransform->SetAnchoredPosition({position.x, y});
    // Both positions are made equal, so a jump doesn't look like travel.
    m_lastPosition = {position.x, y};
}

}  // namespace game
