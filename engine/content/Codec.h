/*
 * Converts designer values to and from JSON, with one Codec specialisation chosen at compile time
 * by the value's type. Decode checks the JSON and reports problems through DecodeContext, Encode
 * writes a value for dumps, and kHasRefs says whether a value may hold object references that need
 * Remap. Lists and fixed arrays call the codec of their element, so nested types combine without
 * extra code, and each level adds its index to the error path. Object and asset references depend
 * on hooks in the context and fail when these are not set. Decoders rely on Fail not returning.
 */
#pragma once
// How each kind of designer value is read from content JSON, written back for dumps, copied between instances
// and (for object references) rebound when a template is copied.
//
// Sections: scalars · enums · vectors and rotations · colours, curves and gradients · strings and tags ·
// object references · asset references · lists · nested records (types with a static Describe, in Fields.h).

#include "engine/content/AssetRef.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/EnumNames.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Tags.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// A forward declaration is enough, since the library is only passed on by reference here.
class ContentLibrary;
// Works on a type-erased pointer so that it need not be a template: the caller passes the wanted
// type as a type_index and casts the result back.
std::shared_ptr<const void> ResolveAsset(ContentLibrary& library, std::type_index type, const std::string& name,
                                         DecodeContext& context);

// The second parameter gives partial specialisations room for an enable_if, so one of them can
// cover a whole family such as the integers or the enumerations.
template <class V, class = void> struct Codec;   // a value kind nobody taught the loader is a compile error

// Chosen when the specialisation below does not apply.
template <class T, class = void> struct HasDescribe : std::false_type {};
// Applies when &T::Describe is a valid expression, that is, when T has an accessible, not
// overloaded member of that name.
template <class T> struct HasDescribe<T, std::void_t<decltype(&T::Describe)>> : std::true_type {};

// Lets a container take over the answer of its element type, at any depth of nesting.
template <class V> constexpr bool kCodecHasRefs = Codec<V>::kHasRefs;

// ------------------------------------------------------------------------------------------------ scalars

template <> struct Codec<bool> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, bool& v, DecodeContext& c) {
        // Strict on purpose of type: 0, 1 and "true" are refused.
        if (!j.is_boolean()) c.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Encode(const bool& v) { return v; }
};

// bool counts as an integral type in C++, so it is excluded here to leave it to its own codec.
template <class I> struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, I& v, DecodeContext& c) {
        // Tests how the number is stored, so 5.0 is refused although its value is whole.
        if (j.is_number_integer() || j.is_number_unsigned()) {
            // The parser stores non-negative numbers as unsigned. They are handled first and as
            // uint64_t because the largest ones do not fit int64_t. For a uint8_t, 300 is above
            // 255 and fails.
            if (j.is_number_unsigned()) {
                const auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) c.Fail("expected a whole number in range");
                v = static_cast<I>(u);
                return;
            }
            // Reached by negative numbers, and by positive ones that code stored as signed.
            const auto s = j.get<int64_t>();
            // For an unsigned type the minimum is 0, so -1 fails here. The upper limit is compared
            // as unsigned, and only for positive s, because casting a negative number would turn
            // it into a huge one.
            if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max()))) {
                c.Fail("expected a whole number in range");
            }
            v = static_cast<I>(s);
            return;
        }
        c.Fail("expected a whole number");
    }
    static Json Encode(const I& v) { return v; }
};

// Covers float and double. Whole numbers are accepted as well, so "frequency": 330 needs no
// decimal point.
template <class F> struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, F& v, DecodeContext& c) {
        if (!j.is_number()) c.Fail("expected a number");
        const double d = j.get<double>();
        // Checked as a double, before narrowing: 1e39 is a fine double but lies beyond the largest
        // float, and converting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) {
            c.Fail("expected a finite number");
        }
        v = static_cast<F>(d);
    }
    static Json Encode(const F& v) { return v; }
};

// ------------------------------------------------------------------------------------------------ enums

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Replaces a long template error with a readable one when an enumeration has no name table.
    static_assert(HasEnumNames<E>::value, "give the enumeration an EnumNames specialisation");
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, E& v, DecodeContext& c) {
        if (!j.is_string()) c.Fail("expected the name of a value");
        // Enumerations are read by name alone, so the numeric values can be reordered without
        // touching content.
        const auto value = EnumFromName<E>(j.get_ref<const std::string&>());
        if (!value) {
            std::string names;
            // Lists the names in the order of the table, so a typing error can be corrected from
            // the message alone.
            for (const auto& [e, n] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(n);
            c.Fail("unknown name \"" + j.get<std::string>() + "\", expected one of: " + names);
        }
        v = *value;
    }
    static Json Encode(const E& v) { return std::string(EnumToName(v)); }
};

// ------------------------------------------------------------------------------------------------ vectors

template <int N> struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, V& v, DecodeContext& c) {
        // The length must match exactly; missing components are not filled in.
        if (!j.is_array() || j.size() != N) c.Fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            // Adds the component's index to the path, so a bad second number is reported at /1.
            DecodeContext::Scope s(c, static_cast<size_t>(i));
            Codec<float>::Decode(j[i], v[i], c);
        }
    }
    static Json Encode(const V& v) {
        Json j = Json::array();
        for (int i = 0; i < N; ++i) j.push_back(v[i]);
        return j;
    }
};

// Rotations are written as Euler angles in degrees, as designers see them.
template <> struct Codec<Quaternion> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, Quaternion& q, DecodeContext& c) {
        // Goes through the vector codec, which brings the check for three numbers and the error
        // path with it.
        Vector3 euler;
        Codec<Vector3>::Decode(j, euler, c);
        q = Euler(euler);
    }
    // Several sets of angles describe the same rotation, so a dump may show other angles than the
    // ones written in content.
    static Json Encode(const Quaternion& q) { return Codec<Vector3>::Encode(EulerAngles(q)); }
};

// ------------------------------------------------------------------------------------------------ colours, curves, gradients

// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
template <> struct Codec<Color> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, Color& v, DecodeContext& c);
    static Json Encode(const Color& v) { return v.ToHex(); }
};

// A list of keys [time, value] or [time, value, inTangent, outTangent]; a tangent may be "step".
template <> struct Codec<AnimationCurve> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, AnimationCurve& v, DecodeContext& c);
    static Json Encode(const AnimationCurve& v);
};

// {"colors": [["#hex", time], ...], "alphas": [[alpha, time], ...], "mode": "Blend" | "Fixed"}
template <> struct Codec<Gradient> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, Gradient& v, DecodeContext& c);
    static Json Encode(const Gradient& v);
};

// ------------------------------------------------------------------------------------------------ strings and tags

template <> struct Codec<std::string> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, std::string& v, DecodeContext& c) {
        // Numbers are not turned into text; they must be quoted in content.
        if (!j.is_string()) c.Fail("expected a string");
        v = j.get<std::string>();
    }
    static Json Encode(const std::string& v) { return v; }
};

template <> struct Codec<Tag> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, Tag& v, DecodeContext& c) {
        if (!j.is_string()) c.Fail("expected a tag name");
        v = Tag::Of(j.get_ref<const std::string&>());
    }
    static Json Encode(const Tag& v) { return v.Name(); }
};

// ------------------------------------------------------------------------------------------------ object references

// {"ref": "Body/Hand"} or {"ref": "Body/Hand", "component": "Weapon"}; null for none. The path is taken from the
// root of the template the value is written in.
template <class T> struct Codec<Ref<T>> {
    // The source of every true kHasRefs: containers take it over from here.
    static constexpr bool kHasRefs = true;
    static void Decode(const Json& j, Ref<T>& v, DecodeContext& c) {
        // An explicit null clears a reference that was set before.
        if (j.is_null()) {
            v = {};
            return;
        }
        // The order matters: "ref" is looked up only once the value is known to be an object that
        // contains it.
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
            c.Fail("expected null or an object reference {\"ref\": \"path\"}");
        }
        // Catches misspelt keys; a wrongly spelt "component" would otherwise be dropped and the
        // reference would mean something else.
        for (const auto& [key, value] : j.items()) {
            if (key != "ref" && key != "component") c.Fail("unknown key \"" + key + "\" in an object reference");
        }
        // The hook is what turns a path into an id, so without it there is nothing the path could
        // be resolved against.
        if (!c.requestRef) c.Fail("object references are only allowed inside object templates");
        ObjectRefRequest request;
        request.path = j["ref"].get<std::string>();
        if (j.contains("component")) {
            if (!j["component"].is_string()) c.Fail("expected a component type name");
            request.componentType = j["component"].get<std::string>();
        }
        // The lambda carries T into code that does not know it. The dynamic_cast accepts types
        // derived from T, and also works when T is an interface outside the Object hierarchy.
        request.accepts = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        // Tells a reference to the object itself apart from one to something on it.
        request.wantsGameObject = std::is_same_v<T, GameObject>;
        // The reference stores an id and no pointer. The path goes along so that the request knows
        // which value it belongs to.
        v = Ref<T>::FromId(c.requestRef(request, c.path));
    }
    static Json Encode(const Ref<T>& v) {
        const T* target = v.Get();
        const Object* object = nullptr;
        // When T derives from Object the pointer converts implicitly. Otherwise the cast has to
        // happen at run time, which needs T to be polymorphic.
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);   // an interface a component implements
        }
        // Also covers an empty reference, since a cast from null gives null.
        if (!object) return nullptr;
        // Names the live object by its instance id. This form is for dumps: Decode asks for a
        // "ref" path and does not read it.
        return Json{{"instance", object->InstanceId()}};
    }
    // Passes on only ids with slot1 zero and a nonzero generation. An id of slot1 0 and generation
    // 7 goes through remap, while 3 and 7, or 0 and 0, stay as they are.
    static void Remap(Ref<T>& v, const RefRemap& remap) {
        if (v.Id().slot1 == 0 && v.Id().generation != 0) v = Ref<T>::FromId(remap(v.Id()));
    }
};

// ------------------------------------------------------------------------------------------------ asset references

template <class T> struct Codec<AssetRef<T>> {
    static constexpr bool kHasRefs = false;
    static void Decode(const Json& j, AssetRef<T>& v, DecodeContext& c) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) c.Fail("expected null or an asset name");
        // The library is dereferenced below, so the pointer is checked first.
        if (!c.library) c.Fail("asset references need a content library");
        const std::string name = j.get<std::string>();
        // The static cast is not checked at run time. It is right only because typeid(T) is passed
        // along, so ResolveAsset must return an asset of exactly that type. The cast pointer
        // shares ownership with the one it came from.
        auto asset = std::static_pointer_cast<const T>(ResolveAsset(*c.library, typeid(T), name, c));
        v = AssetRef<T>(name, std::move(asset));
    }
    // Writes the name and not the asset's contents, in the same form that Decode reads.
    static Json Encode(const AssetRef<T>& v) { return v ? Json(v.Name()) : Json(nullptr); }
};

// ------------------------------------------------------------------------------------------------ lists

template <class V> struct Codec<std::vector<V>> {
    static constexpr bool kHasRefs = kCodecHasRefs<V>;
    static void Decode(const Json& j, std::vector<V>& v, DecodeContext& c) {
        if (!j.is_array()) c.Fail("expected a list");
        // Emptied first so that resize builds every element anew. Otherwise old elements would
        // survive, and a field missing from the new JSON would keep its earlier value.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // The index joins the path for one element and is removed before the next.
            DecodeContext::Scope s(c, i);
            Codec<V>::Decode(j[i], v[i], c);
        }
    }
    static Json Encode(const std::vector<V>& v) {
        Json j = Json::array();
        for (const V& e : v) j.push_back(Codec<V>::Encode(e));
        return j;
    }
    static void Remap(std::vector<V>& v, const RefRemap& remap) {
        // Codecs without references have no Remap, so the call must not even be compiled for them.
        // The function itself exists for every element type.
        if constexpr (kHasRefs) {
            for (V& e : v) Codec<V>::Remap(e, remap);
        }
    }
};

// A fixed array takes up to N entries; the rest keep their defaults.
template <class V, size_t N> struct Codec<std::array<V, N>> {
    static constexpr bool kHasRefs = kCodecHasRefs<V>;
    static void Decode(const Json& j, std::array<V, N>& v, DecodeContext& c) {
        // Too many entries is an error instead of a silent cut.
        if (!j.is_array() || j.size() > N) c.Fail("expected a list of at most " + std::to_string(N) + " entries");
        // Runs over the JSON's entries and not over N, and nothing is cleared beforehand, unlike
        // in the vector codec.
        for (size_t i = 0; i < j.size(); ++i) {
            DecodeContext::Scope s(c, i);
            Codec<V>::Decode(j[i], v[i], c);
        }
    }
    // Writes all N entries, including those the content left out, so a dump shows the defaults in
    // use.
    static Json Encode(const std::array<V, N>& v) {
        Json j = Json::array();
        for (const V& e : v) j.push_back(Codec<V>::Encode(e));
        return j;
    }
    static void Remap(std::array<V, N>& v, const RefRemap& remap) {
        // Same guard as for vectors: Remap is called only where the element's codec has one.
        if constexpr (kHasRefs) {
            for (V& e : v) Codec<V>::Remap(e, remap);
        }
    }
};

}  // namespace engine

#include "engine/content/Fields.h"
