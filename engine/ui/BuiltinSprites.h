#pragma once
// Sprites every UI can use, drawn in code and added to the content library under "ui/...":
//   ui/rounded_rect_8, _16, _24, _32, _48   white rounded rectangles, sliced (the border is the corner)
//   ui/circle, ui/ring                       white disc and ring, 128 pixels
//   ui/shadow                                soft rounded shadow, sliced
//   ui/check, ui/cross, ui/arrow             white icons, 64 pixels (the arrow points right)

#include <memory>

namespace engine {

class ContentLibrary;
struct Sprite;

std::shared_ptr<Sprite> MakeRoundedRectSprite(int radius);
void AddBuiltinSprites(ContentLibrary& content);

}  // namespace engine
