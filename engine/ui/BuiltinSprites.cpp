/*
 * Describes the stock UI sprites as lists of vector shapes and registers them in the content
 * library. Small helpers fill in the shape structs, and each sprite pairs a pixel size with its
 * shapes and, for the sliced ones, a border.
 */
#include "engine/ui/BuiltinSprites.h"

#include "engine/content/ContentLibrary.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace engine {
namespace {

SpriteShape Shape(SpriteShapeKind kind) {
    SpriteShape s;
    s.shape = kind;
    return s;
}

std::shared_ptr<Sprite> Icon(std::vector<SpriteShape> shapes) {
    return std::make_shared<Sprite>(64, 64, std::move(shapes));
}

SpriteShape Stroke(std::vector<Vector2> points, float thickness) {
    SpriteShape s = Shape(SpriteShapeKind::Polyline);
    s.points.items = std::move(points);
    s.thickness = thickness;
    return s;
}

}  // namespace

// For radius 8 the sprite is 20 pixels wide and the body 18. The border of 10 covers the clear
// pixel, the corner and one straight pixel, so two borders fill the full width.
std::shared_ptr<Sprite> MakeRoundedRectSprite(int radius) {
    // One transparent pixel around the shape keeps its edge smooth when the sprite is drawn scaled.
    const int size = 2 * radius + 4;
    SpriteShape body = Shape(SpriteShapeKind::RoundedRect);
    body.rect = {1.f, 1.f, static_cast<float>(size - 2), static_cast<float>(size - 2)};
    body.radius = static_cast<float>(radius);
    const float border = static_cast<float>(radius + 2);
    return std::make_shared<Sprite>(size, size, std::vector<SpriteShape>{body}, Vector4(border));
}

void AddBuiltinSprites(ContentLibrary& content) {
    for (int radius : {8, 16, 24, 32, 48}) {
        content.Add<Sprite>("ui/rounded_rect_" + std::to_string(radius), MakeRoundedRectSprite(radius));
    }

    SpriteShape disc = Shape(SpriteShapeKind::Circle);
    disc.center = {64.f, 64.f};
    // One clear pixel remains at the edge: 64 - 63 = 1.
    disc.radius = 63.f;
    content.Add<Sprite>("ui/circle", std::make_shared<Sprite>(128, 128, std::vector<SpriteShape>{disc}));

    SpriteShape ring = Shape(SpriteShapeKind::Ring);
    ring.center = {64.f, 64.f};
    // With the stroke centred on the radius, 57 + 6 = 63 matches the disc's outer edge.
    ring.radius = 57.f;
    ring.thickness = 12.f;
    content.Add<Sprite>("ui/ring", std::make_shared<Sprite>(128, 128, std::vector<SpriteShape>{ring}));

    SpriteShape shadow = Shape(SpriteShapeKind::RoundedRect);
    // The margin of 16 equals the softness. The border of 44 exceeds margin plus corner, 16 + 24 =
    // 40, and leaves 96 - 88 = 8 pixels to stretch.
    shadow.rect = {16.f, 16.f, 64.f, 64.f};
    shadow.radius = 24.f;
    shadow.softness = 16.f;
    shadow.color = Color(1.f, 1.f, 1.f, 0.6f);
    content.Add<Sprite>("ui/shadow", std::make_shared<Sprite>(96, 96, std::vector<SpriteShape>{shadow}, Vector4(44.f)));

    content.Add<Sprite>("ui/check", Icon({Stroke({{12.f, 34.f}, {26.f, 48.f}, {52.f, 18.f}}, 9.f)}));
    // Two strokes, since a single polyline would also join the ends of the diagonals.
    content.Add<Sprite>("ui/cross", Icon({Stroke({{16.f, 16.f}, {48.f, 48.f}}, 9.f), Stroke({{48.f, 16.f}, {16.f, 48.f}}, 9.f)}));
    content.Add<Sprite>("ui/arrow", Icon({Stroke({{22.f, 12.f}, {44.f, 32.f}, {22.f, 52.f}}, 9.f)}));
}

}  // namespace engine
