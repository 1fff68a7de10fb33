#pragma once
// The shape builders behind ArtMeshRecipe: each adds one part's facets in the part's own space (the builder holds
// the part's transform). `lowDetail` halves the corners around and drops one subdivision, for far-away draws.

#include "engine/artkit/ArtMeshRecipe.h"
#include "engine/artkit/FacetBuilder.h"

namespace engine {

struct ArtShapeInput {
    const ArtPart& part;
    const std::vector<Color>& palette;
    Random& random;
    bool lowDetail;

    const Color& PieceColor(size_t piece) const {
        return palette[static_cast<size_t>(part.colors.empty() ? part.color
                                                                : part.colors[piece % part.colors.size()])];
    }
    int Corners() const { return lowDetail ? std::max(3, part.segments / 2) : part.segments; }
    int Detail() const { return lowDetail ? std::max(0, part.detail - 1) : part.detail; }
    void UseColor(FacetBuilder& b, size_t piece) const { b.SetColor(PieceColor(piece), part.shade, random); }
};

void BuildArtShape(FacetBuilder& builder, const ArtShapeInput& in, const Matrix4& partTransform);

}  // namespace engine
