/*
 * The longer decoders and encoders declared in Codec.h: colours, animation curves and gradients.
 * Each decoder checks the shape of the JSON, opens a DecodeContext::Scope for the element it
 * enters so that an error carries its path, and leaves single numbers to Codec<float>. Curves and
 * gradients are gathered in local lists and assigned at the end. The code after a call to Fail
 * relies on Fail not returning.
 */
#include "engine/content/Codec.h"

namespace engine {
namespace {

// An infinite tangent stands for a step. Codec<float> refuses infinite numbers, so the word "step"
// is the one way to get it.
float DecodeTangent(const Json& j, DecodeContext& c) {
    if (j.is_string() && j.get_ref<const std::string&>() == "step") return kInfinity;
    float tangent = 0;
    Codec<float>::Decode(j, tangent, c);
    return tangent;
}

// JSON has no way to write infinity, so a tangent that is not finite becomes the word that
// DecodeTangent reads back.
Json EncodeTangent(float tangent) { return std::isfinite(tangent) ? Json(tangent) : Json("step"); }

}  // namespace

void Codec<Color>::Decode(const Json& j, Color& v, DecodeContext& c) {
    if (j.is_string()) {
        const auto color = Color::FromHex(j.get_ref<const std::string&>());
        if (!color) c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = *color;
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) c.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
    // Alpha starts at 1, so [r, g, b] gives an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        DecodeContext::Scope s(c, i);
        Codec<float>::Decode(j[i], channels[i], c);
        // Checked while the scope is still open, so the error points at the channel and not at the
        // whole colour.
        if (channels[i] < 0 || channels[i] > 1) c.Fail("expected a channel in 0..1");
    }
    v = Color(channels[0], channels[1], channels[2], channels[3]);
}

void Codec<AnimationCurve>::Decode(const Json& j, AnimationCurve& v, DecodeContext& c) {
    if (!j.is_array()) c.Fail("expected a list of curve keys");
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        DecodeContext::Scope s(c, i);
        const Json& key = j[i];
        if (!key.is_array() || (key.size() != 2 && key.size() != 4)) {
            c.Fail("expected a key [time, value] or [time, value, inTangent, outTangent]");
        }
        // A key of two numbers leaves the tangents at Keyframe's defaults.
        Keyframe k;
        {
            // The block closes the path scope before the value opens its own, so the value's path
            // does not nest under the time's.
            DecodeContext::Scope e(c, size_t{0});
            Codec<float>::Decode(key[0], k.time, c);
        }
        {
            DecodeContext::Scope e(c, size_t{1});
            Codec<float>::Decode(key[1], k.value, c);
        }
        if (key.size() == 4) {
            DecodeContext::Scope e(c, size_t{2});
            k.inTangent = DecodeTangent(key[2], c);
            DecodeContext::Scope f(c, size_t{3});
            k.outTangent = DecodeTangent(key[3], c);
        }
        keys.push_back(k);
    }
    v = AnimationCurve(std::move(keys));
}

Json Codec<AnimationCurve>::Encode(const AnimationCurve& v) {
    Json j = Json::array();
    // Writes the four-element form even for keys read from two numbers, so the tangents in use
    // show in a dump.
    for (const Keyframe& k : v.Keys()) j.push_back({k.time, k.value, EncodeTangent(k.inTangent), EncodeTangent(k.outTangent)});
    return j;
}

void Codec<Gradient>::Decode(const Json& j, Gradient& v, DecodeContext& c) {
    if (!j.is_object()) c.Fail("expected a gradient {\"colors\": [...], \"alphas\": [...]}");
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // The result for a missing "mode"; missing "colors" or "alphas" likewise leave an empty list.
    GradientMode mode = GradientMode::Blend;
    for (const auto& [key, value] : j.items()) {
        DecodeContext::Scope s(c, key);
        if (key == "mode") {
            // Comparing JSON of another type with a string is simply false, so a number here ends
            // in the error below.
            if (value == "Blend") {
                mode = GradientMode::Blend;
            } else if (value == "Fixed") {
                mode = GradientMode::Fixed;
            } else {
                c.Fail("expected \"Blend\" or \"Fixed\"");
            }
            continue;
        }
        // Refuses misspelt keys, which would otherwise be ignored without notice.
        if (key != "colors" && key != "alphas") c.Fail("unknown key");
        if (!value.is_array()) c.Fail("expected a list of [value, time] keys");
        for (size_t i = 0; i < value.size(); ++i) {
            DecodeContext::Scope k(c, i);
            if (!value[i].is_array() || value[i].size() != 2) c.Fail("expected a key [value, time]");
            float time = 0;
            {
                // Time is read before the value because both kinds of key need it. Its scope ends
                // with the block, so the path for the value starts again from the key.
                DecodeContext::Scope t(c, size_t{1});
                Codec<float>::Decode(value[i][1], time, c);
                if (time < 0 || time > 1) c.Fail("expected a time in 0..1");
            }
            DecodeContext::Scope t(c, size_t{0});
            if (key == "colors") {
                Color color;
                // Uses the colour codec, so a key takes a hex string or a list of channels.
                Codec<Color>::Decode(value[i][0], color, c);
                colors.push_back({color, time});
            } else {
                float alpha = 1;
                Codec<float>::Decode(value[i][0], alpha, c);
                if (alpha < 0 || alpha > 1) c.Fail("expected an alpha in 0..1");
                alphas.push_back({alpha, time});
            }
        }
    }
    v = Gradient(std::move(colors), std::move(alphas), mode);
}

Json Codec<Gradient>::Encode(const Gradient& v) {
    // Starts as an explicit array so that an empty list is written as [] and not as null, which
    // Decode would refuse.
    Json colors = Json::array();
    for (const auto& k : v.ColorKeys()) colors.push_back({k.color.ToHex(), k.time});
    Json alphas = Json::array();
    for (const auto& k : v.AlphaKeys()) alphas.push_back({k.alpha, k.time});
    // Mode is written even when it is the default Blend.
    return {{"colors", colors}, {"alphas", alphas}, {"mode", v.Mode() == GradientMode::Fixed ? "Fixed" : "Blend"}};
}

}  // namespace engine
