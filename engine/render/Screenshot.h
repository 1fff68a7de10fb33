#pragma once
// Writing captured frames to disk.

#include "engine/render/DrawList2D.h"

#include <string>

namespace engine {

// Writes the image as an RGBA PNG; false (after one error line naming the file) if it cannot.
bool SavePng(const Image2D& image, const std::string& path);

}  // namespace engine
