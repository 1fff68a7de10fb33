/*
 * Interns tag names as 16-bit ids and keeps the layer names with their collision matrix. Tag::Of
 * hands out a name's index in the table, so equal names get equal ids, and Name reads the same
 * index back. Layers use one array of names and one of bit rows. Both sit in function-local
 * statics, so the state is shared by the whole process and built on first use.
 */
#include "engine/scene/Tags.h"

#include <cassert>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// ids maps each name to its index in names. Entries are only appended, so an id stays valid once
// given out.
struct TagTable {
    std::vector<std::string> names{"Untagged"};
    std::unordered_map<std::string, uint16_t> ids{{"Untagged", 0}};
};

TagTable& Tags() {
    static TagTable table;
    return table;
}

std::array<std::string, kLayerCount> DefaultLayerNames() {
    std::array<std::string, kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, kLayerCount>& LayerNames() {
    static std::array<std::string, kLayerCount> names = DefaultLayerNames();
    return names;
}

}  // namespace

Tag Tag::Of(std::string_view name) {
    TagTable& table = Tags();
    if (auto it = table.ids.find(std::string(name)); it != table.ids.end()) return Tag(it->second);
    // The new id is the next index: the first new name gets 1, since "Untagged" holds 0.
    assert(table.names.size() < 0xFFFF);
    const auto value = static_cast<uint16_t>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), value);
    return Tag(value);
}

std::optional<Tag> Tag::Find(std::string_view name) {
    TagTable& table = Tags();
    if (auto it = table.ids.find(std::string(name)); it != table.ids.end()) return Tag(it->second);
    return std::nullopt;
}

const std::string& Tag::Name() const { return Tags().names[m_value]; }

std::array<uint32_t, kLayerCount>& Layers::Matrix() {
    static std::array<uint32_t, kLayerCount> matrix = [] {
        std::array<uint32_t, kLayerCount> m;
        m.fill(0xFFFFFFFFu);
        return m;
    }();
    return matrix;
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i) {
        // Unnamed layers hold an empty string, so an empty name must not match one of them.
        if (!names[i].empty() && names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? LayerNames()[layer] : none;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        // Unknown names add no bit. {"Default", "UI"} gives 1 | 32 = 33.
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Layers::SetName(int layer, std::string name) { LayerNames().at(layer) = std::move(name); }

// Both rows change together, so Collide(a, b) equals Collide(b, a). Switching off 4 and 5 clears
// bit 5 of row 4 and bit 4 of row 5. Both layers must lie in 0 to 31.
void Layers::SetCollision(int a, int b, bool collide) {
    auto& m = Matrix();
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

void Layers::ResetToDefaults() {
    LayerNames() = DefaultLayerNames();
    Matrix().fill(0xFFFFFFFFu);
}

}  // namespace engine
