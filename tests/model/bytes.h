// Expected byte streams written out by hand: hex text and little-endian numbers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace testbytes {

// "AB 3412" -> the bytes 0xAB 0x34 0x12; blanks are ignored.
inline std::string hex(std::string_view text) {
  std::string out;
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else
      continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string le(std::uint64_t v, int size) {
  std::string out;
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}
inline std::string le16(std::uint16_t v) { return le(v, 2); }
inline std::string le32(std::uint32_t v) { return le(v, 4); }
inline std::string f32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return le(bits, 4);
}
inline std::string f64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return le(bits, 8);
}

// The tag of a class met for the first time in an archive: 0xFFFF, schema, name.
inline std::string new_class(std::string_view name, std::uint16_t schema = 1) {
  return le16(0xFFFF) + le16(schema) + le16(static_cast<std::uint16_t>(name.size())) + std::string(name);
}

}  // namespace testbytes
