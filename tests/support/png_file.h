// Reads a PNG file's pixels back through libpng, as RGBA rows from the top: the
// pictures the views write. The test program links PNG::PNG.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct PngPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;  // libpng's message when the bytes are no PNG it reads
};

inline PngPicture DecodePng(const void* bytes, std::size_t size) {
  PngPicture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    p.error = image.message;
    return p;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    p.error = image.message;
    png_image_free(&image);
    return p;
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.rgba = std::move(rgba);
  return p;
}

}  // namespace testsupport
