#pragma once
// One moving icon on a slot machine's reel: an image that carries an item, moved along its reel's column.

#include "engine/math/Math.h"

#include <cstdint>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class ISlotItem;

enum class SlotState : int32_t { Spinning = 0, Stopping = 1, Stopped = 2 };

class Slot {
public:
    Slot(engine::Image& image, int columnIndex);

    const ISlotItem* Item() const { return m_item; }
    // Also shows the item's icon.
    void SetItem(const ISlotItem* item);
    int ColumnIndex() const { return m_columnIndex; }

    float PositionY() const;
    float LastPositionY() const { return m_lastPosition.y; }
    // Moves along the reel, remembering where it was.
    void Move(float deltaY);
    // Puts it on a line without a move of its own (the last position follows).
    void JumpTo(float y);

    SlotState State = SlotState::Spinning;
    bool StopAtCenter = false;

private:
    engine::Image* m_image;
    engine::RectTransform* m_rectTransform;
    const ISlotItem* m_item = nullptr;
    int m_columnIndex;
    engine::Vector2 m_lastPosition;
};

}  // namespace game
