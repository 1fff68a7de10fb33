#pragma once
// Tags and layers as designers name them. Names are resolved to small ids once (when content loads or on
// first use through a function-local static), so per-frame code compares integers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An interned tag name; Tag{} is "Untagged".
class Tag {
public:
    Tag() = default;
    static Tag Of(std::string_view name);              // interns the name
    static std::optional<Tag> Find(std::string_view name);   // only an already known name
    const std::string& Name() const;
    uint16_t Value() const { return m_value; }
    friend bool operator==(Tag, Tag) = default;

private:
    explicit Tag(uint16_t value) : m_value(value) {}
    uint16_t m_value = 0;
};

constexpr int kLayerCount = 32;

// The 32 named layers and which pairs collide. Content sets the names and the matrix at start-up.
class Layers {
public:
    static int NameToLayer(std::string_view name);     // -1 if no layer has that name
    static const std::string& LayerToName(int layer);   // "" for an unnamed layer
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetName(int layer, std::string name);
    static bool Collide(int a, int b) { return (Matrix()[a] >> b) & 1u; }
    static void SetCollision(int a, int b, bool collide);
    static uint32_t CollisionMask(int layer) { return Matrix()[layer]; }
    static void ResetToDefaults();                      // the built-in names, everything collides

private:
    static std::array<uint32_t, kLayerCount>& Matrix();
};

}  // namespace engine
