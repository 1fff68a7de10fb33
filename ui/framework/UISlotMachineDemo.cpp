/*
 * Wraps the configured sprites in items once, in Awake, and then deals pointers into that list by
 * seeded random draws. The pointers stay valid because m_items is not resized after Awake. A pick
 * is logged and accepted without conditions.
 */
#include "ui/framework/UISlotMachineDemo.h"

#include "engine/content/Fields.h"
#include "engine/log/Log.h"

namespace game {

void UISlotMachineDemo::Describe(engine::Fields<UISlotMachineDemo>& f) {
    DescribeSlotMachine(f);
    f("m_icons", &UISlotMachineDemo::m_icons)("m_seed", &UISlotMachineDemo::m_seed);
}

void UISlotMachineDemo::Awake() {
    // The items first: the machine's own set-up deals them out.
    m_random.Seed(m_seed);
    m_items.reserve(m_icons.size());
    for (const engine::AssetRef<engine::Sprite>& icon : m_icons) m_items.emplace_back(icon);
    UISlotMachine::Awake();
}

const ISlotItem* UISlotMachineDemo::GetRandomSlotItem() {
    if (m_items.empty()) return nullptr;
    // An index equal to the size would be out of bounds, so this relies on Range leaving out its
    // upper bound.
    return &m_items[static_cast<size_t>(m_random.Range(0, static_cast<int>(m_items.size())))];
}

bool UISlotMachineDemo::ChooseSlotItem(const ISlotItem& item) {
    engine::Log::Info("slot machine: picked {}", item.GetIcon().Name());
    return true;
}

std::string UISlotMachineDemo::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UISlotMachine::TemplateProblem(source, node); !problem.empty()) return problem;
    return m_icons.empty() ? "m_icons is empty" : "";
}

}  // namespace game
