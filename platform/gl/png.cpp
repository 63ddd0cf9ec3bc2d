/*
 * Turns RGBA rows into PNG bytes in memory and, on request, stores them in a file. encode_png()
 * checks the input and builds everything that has a destructor, then encode_rows() makes the
 * libpng calls that may jump out. write_png() opens its file only after encoding has succeeded, so
 * bad input never touches the path.
 */
#include "platform/gl/png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace gl {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Given a null flush function, libpng would use its own, which treats the io pointer as a FILE.
void no_flush(png_structp) {}

// Owns libpng's write structures.
struct PngWriter {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// libpng's errors leave by longjmp: no object with a destructor may live between the
// setjmp and the calls that may fail.
bool encode_rows(PngWriter& w, int width, int height, png_bytepp rows, std::vector<std::uint8_t>& out,
                 std::size_t rawSize) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, &out, append_bytes, no_flush);
  // One IDAT chunk: the buffer holds the whole compressed stream.
  png_set_compression_buffer_size(w.png, rawSize + rawSize / 8 + 1024);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_image(w.png, rows);
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // Surplus bytes are accepted and ignored.
  if (rgba.size() < row * static_cast<std::size_t>(height)) return {};
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(rgba.data() + row * y);
  PngWriter writer;
  if (!writer.info) return {};
  std::vector<std::uint8_t> out;
  // Each row gains one filter byte: 100 x 50 pixels give 401 * 50 = 20050 raw bytes, and so a
  // buffer of 20050 + 2506 + 1024 = 23580.
  if (!encode_rows(writer, width, height, rows.data(), out, (row + 1) * rows.size())) return {};
  return out;
}

bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::vector<std::uint8_t> bytes = encode_png(width, height, rgba);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write; it can itself fail when the
  // last buffered bytes go out.
  if (std::fclose(f) != 0 || !written) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace gl
