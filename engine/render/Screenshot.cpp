/*
 * Checks that the pixel buffer matches the stated dimensions before stb_image_write encodes it.
 */
#include "engine/render/Screenshot.h"

#include "engine/log/Log.h"

#include <stb_image_write.h>

namespace engine {

bool SavePng(const Image2D& image, const std::string& path) {
    // The encoder trusts the dimensions and would read past a short buffer; widening to size_t
    // keeps the product from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("render: cannot write {}: the image is empty", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("render: cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
