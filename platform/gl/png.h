// A PNG file of an RGBA picture (8 bits a channel, rows from the top), written by
// libpng (compressed, in one IDAT chunk): pictures of views for tests and scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gl {

// The PNG file's bytes; empty when a side is not positive or the pixels are fewer
// than width * height * 4.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes the file; false (nothing left behind) when it cannot be written.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace gl
