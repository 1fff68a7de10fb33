#pragma once
// The slot machine as the UI gallery shows it: its reels carry the icons of m_icons, and a pick is logged and
// taken, which closes the window.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/math/Random.h"
#include "ui/framework/UISlotMachine.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class UISlotMachineDemo final : public UISlotMachine {
public:
    static void Describe(engine::Fields<UISlotMachineDemo>& f);
    std::vector<engine::AssetRef<engine::Sprite>> m_icons;
    uint32_t m_seed = 1;

    void Awake() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

protected:
    const ISlotItem* GetRandomSlotItem() override;
    bool ChooseSlotItem(const ISlotItem& item) override;

private:
    struct IconItem final : ISlotItem {
        explicit IconItem(engine::AssetRef<engine::Sprite> icon) : icon(std::move(icon)) {}
        engine::AssetRef<engine::Sprite> icon;
        engine::AssetRef<engine::Sprite> GetIcon() const override { return icon; }
    };
    std::vector<IconItem> m_items;
    engine::Random m_random;
};

}  // namespace game
