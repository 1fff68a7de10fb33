/*
 * Checks a prop recipe and builds it into a mesh that carries its own low-detail version. The
 * checked Build goes through the palette and then the parts, opening a DecodeContext scope for
 * each field or index so that an error says where it lies, and then calls the unchecked Build.
 * That one runs BuildDetail twice, and each run feeds all parts into a single FacetBuilder.
 */
#include "engine/artkit/ArtMeshRecipe.h"

#include "engine/artkit/ArtShapes.h"
#include "engine/artkit/FacetBuilder.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <sstream>

namespace engine {
namespace {

// Bounds that keep a recipe's mesh small whatever the file says: 64 parts of 64 × 64 corners at most.
constexpr size_t kMaxArtParts = 64;
// Limits the palette and also the length of a part's own "colors" list.
constexpr size_t kMaxPaletteColors = 64;

// A stream prints the number briefly, 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Found(float value) {
    std::ostringstream s;
    s << " (found " << value << ")";
    return s.str();
}

// Returns on the good case, so NaN, which fails every comparison, is refused as well.
void RequirePositive(DecodeContext& c, std::string_view field, float value) {
    if (value > 0.f) return;
    DecodeContext::Scope scope(c, field);
    c.Fail("expected a " + std::string(field) + " above 0" + Found(value));
}

// Both ends are allowed and NaN is refused. Whole numbers come in as floats, exact at these sizes:
// 2 segments give "expected segments from 3 to 64 (found 2)".
void RequireRange(DecodeContext& c, std::string_view field, float value, float min, float max) {
    if (value >= min && value <= max) return;
    DecodeContext::Scope scope(c, field);
    std::ostringstream s;
    s << "expected " << field << " from " << min << " to " << max;
    c.Fail(s.str() + Found(value));
}

// The caller opens the scope, because this serves both "color" and the entries of "colors". With a
// palette of two, index 2 gives "from 0 to 1 (found 2)".
void RequirePaletteIndex(DecodeContext& c, int index, size_t paletteSize) {
    if (index >= 0 && static_cast<size_t>(index) < paletteSize) return;
    c.Fail("expected a palette index from 0 to " + std::to_string(paletteSize - 1) + Found(static_cast<float>(index)));
}

// Checks every value whatever the shape, so a Box with a radius of 0 is refused though it never
// reads the radius.
void CheckPart(DecodeContext& c, const ArtPart& p, size_t paletteSize) {
    RequirePositive(c, "radius", p.radius);
    RequirePositive(c, "height", p.height);
    {
        DecodeContext::Scope scope(c, "size");
        // Negating the whole test makes a NaN on any axis fail too.
        if (!(p.size.x > 0.f && p.size.y > 0.f && p.size.z > 0.f)) c.Fail("expected a size above 0 on every axis");
    }
    {
        DecodeContext::Scope scope(c, "scale");
        // Negative scales are let through; 0 would flatten the part along that axis.
        if (p.scale.x == 0.f || p.scale.y == 0.f || p.scale.z == 0.f) c.Fail("expected a scale other than 0 on every axis");
    }
    RequireRange(c, "segments", static_cast<float>(p.segments), 3, 64);
    RequireRange(c, "layers", static_cast<float>(p.layers), 1, 32);
    RequireRange(c, "detail", static_cast<float>(p.detail), 0, 4);
    RequireRange(c, "count", static_cast<float>(p.count), 1, 64);
    RequireRange(c, "noise", p.noise, 0, 1);
    RequireRange(c, "taper", p.taper, 0, 1);
    RequireRange(c, "shade", p.shade, 0, 1);
    {
        DecodeContext::Scope scope(c, "color");
        RequirePaletteIndex(c, p.color, paletteSize);
    }
    DecodeContext::Scope colors(c, "colors");
    if (p.colors.size() > kMaxPaletteColors) c.Fail("expected at most " + std::to_string(kMaxPaletteColors) + " colours");
    for (size_t i = 0; i < p.colors.size(); ++i) {
        DecodeContext::Scope scope(c, i);
        RequirePaletteIndex(c, p.colors[i], paletteSize);
    }
}

// Each part draws from its own sequence, from the recipe's seed and the part's place in the list.
uint32_t PartSeed(int seed, size_t index) {
    // The + 1 keeps the first part's term from being 0: with seed 0, part 0 still gets 0x85ebca6b.
    // Unsigned arithmetic wraps, so negative seeds work. Moving a part in the list changes its
    // sequence.
    return static_cast<uint32_t>(seed) * 0x9e3779b9u ^ static_cast<uint32_t>(index + 1) * 0x85ebca6bu;
}

Mesh BuildDetail(const ArtMeshRecipe& recipe, bool lowDetail) {
    FacetBuilder builder;
    for (size_t i = 0; i < recipe.parts.size(); ++i) {
        const ArtPart& part = recipe.parts[i];
        // Seeded afresh in each run, so the low-detail version of a part starts from the same
        // random numbers as the full one.
        Random random(PartSeed(recipe.seed, i));
        // Applied right to left: scale, rotation, then position. Without rotation, a corner at (1,
        // 0, 0) with scale 2 and position (0, 3, 0) lands at (2, 3, 0).
        const Matrix4 transform = glm::translate(Matrix4(1.f), part.position) * glm::mat4_cast(part.rotation) *
                                  glm::scale(Matrix4(1.f), part.scale);
        builder.SetTransform(transform);
        BuildArtShape(builder, ArtShapeInput{part, recipe.palette, random, lowDetail}, transform);
    }
    return builder.Finish();
}

}  // namespace

// These names are the keys used in content files, so renaming one breaks the recipes that use it.
void ArtPart::Describe(Fields<ArtPart>& f) {
    f("shape", &ArtPart::shape)("position", &ArtPart::position)("rotation", &ArtPart::rotation)(
        "scale", &ArtPart::scale)("color", &ArtPart::color)("colors", &ArtPart::colors)("shade", &ArtPart::shade)(
        "radius", &ArtPart::radius)("height", &ArtPart::height)("size", &ArtPart::size)(
        "segments", &ArtPart::segments)("layers", &ArtPart::layers)("detail", &ArtPart::detail)(
        "count", &ArtPart::count)("noise", &ArtPart::noise)("taper", &ArtPart::taper)("pointed", &ArtPart::pointed);
}

void ArtMeshRecipe::Describe(Fields<ArtMeshRecipe>& f) {
    f("seed", &ArtMeshRecipe::seed)("palette", &ArtMeshRecipe::palette)("parts", &ArtMeshRecipe::parts);
}

// The palette is checked before the parts because their colour indices are measured against its
// size.
Mesh ArtMeshRecipe::Build(DecodeContext& context) const {
    {
        DecodeContext::Scope scope(context, "palette");
        if (palette.empty()) context.Fail("expected at least one colour");
        if (palette.size() > kMaxPaletteColors) context.Fail("expected at most " + std::to_string(kMaxPaletteColors) + " colours");
    }
    DecodeContext::Scope scope(context, "parts");
    if (parts.empty()) context.Fail("expected at least one part");
    if (parts.size() > kMaxArtParts) context.Fail("expected at most " + std::to_string(kMaxArtParts) + " parts");
    for (size_t i = 0; i < parts.size(); ++i) {
        DecodeContext::Scope part(context, i);
        CheckPart(context, parts[i], palette.size());
    }
    return Build();
}

Mesh ArtMeshRecipe::Build() const {
    Mesh mesh = BuildDetail(*this, false);
    // Built from the same parts and seeds, and held by the full mesh as a shared, constant one. It
    // gets no low-detail version of its own.
    mesh.SetLowDetail(std::make_shared<const Mesh>(BuildDetail(*this, true)));
    return mesh;
}

}  // namespace engine
