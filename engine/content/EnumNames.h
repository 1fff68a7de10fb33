#pragma once
// Enumerations as designers write them: by name. An enumeration opts in by specialising EnumNames:
//
//   template <> struct engine::EnumNames<LootType> {
//       static constexpr std::pair<LootType, std::string_view> values[] = {{LootType::Wood, "Wood"}, ...};
//   };

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E> struct EnumNames;

template <class E, class = void> struct HasEnumNames : std::false_type {};
template <class E> struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::values)>> : std::true_type {};

template <class E> std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [value, n] : EnumNames<E>::values) {
        if (n == name) return value;
    }
    return std::nullopt;
}

template <class E> std::string_view EnumToName(E value) {
    for (const auto& [v, n] : EnumNames<E>::values) {
        if (v == value) return n;
    }
    return {};
}

}  // namespace engine
