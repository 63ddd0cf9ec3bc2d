/*
 * Formats identifiers, converts between UTF-8 and wide text without losing stray bytes, and edits
 * triangle and quad meshes. Both text directions share one escape range, which is what makes the
 * round trip exact. Mesh faces refer to vertices by index, so vertices are added before the faces
 * that use them. Face normals run parallel to the faces and have to be computed again after the
 * faces change.
 */
#include "platform/host/on_geometry.h"

#include <cmath>
#include <cstdio>
#include <utility>

std::string ON_UuidToString(const ON_UUID& id) {
  // 32 digits, 4 hyphens and the closing null.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", id.Data1, id.Data2, id.Data3,
                id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

namespace host {
namespace {

// Byte 0xFF becomes U+DCFF. Real text cannot collide with this range, because decode rejects
// surrogates.
constexpr wchar_t kEscapeBase = 0xDC00;  // U+DC80 to U+DCFF carry single bytes

// The code point of the UTF-8 character at text[i] and its length; length 0 when the
// bytes there are no well-formed character.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  std::size_t length;
  char32_t c;
  if (b < 0x80) return {b, 1};
  // 0xC0 and 0xC1 could only begin overlong forms, so they are refused along with stray
  // continuation bytes.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    c = b & 0x07;
  } else {
    return {0, 0};
  }
  if (i + length > text.size()) return {0, 0};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    c = c << 6 | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not characters.
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
    return {0, 0};
  return {c, length};
}

}  // namespace

std::wstring widen(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = decode(text, i);
    if (length == 0) {
      out.push_back(static_cast<wchar_t>(kEscapeBase + static_cast<unsigned char>(text[i])));
      // Only one byte is consumed, so a good character right after a bad byte is still found.
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(c));
      i += length;
    }
  }
  return out;
}

std::string narrow(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t w : text) {
    const auto c = static_cast<char32_t>(w);
    // Tested before the surrogate branch below, which would turn these escapes into question
    // marks.
    if (c >= 0xDC80 && c <= 0xDCFF) {
      out.push_back(static_cast<char>(c - kEscapeBase));
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      if (c >= 0xD800 && c <= 0xDFFF) {  // a lone surrogate has no UTF-8 form
        out.push_back('?');
        continue;
      }
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back('?');
    }
  }
  return out;
}

}  // namespace host

// ---- Meshes

namespace {

struct Vec {
  double x, y, z;
};

Vec point(const ON_3fPoint& p) { return {p.x, p.y, p.z}; }
Vec minus(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

bool is_vertex(const ON_Mesh& mesh, int index) { return index >= 0 && index < mesh.VertexCount(); }

bool face_is_valid(const ON_Mesh& mesh, const ON_MeshFace& f) {
  for (const int v : f.vi)
    if (!is_vertex(mesh, v)) return false;
  return true;
}

}  // namespace

int ON_Mesh::QuadCount() const {
  int n = 0;
  for (const ON_MeshFace& f : m_F) n += f.IsQuad();
  return n;
}

int ON_Mesh::TriangleCount() const { return FaceCount() - QuadCount(); }

int ON_Mesh::AddVertex(float x, float y, float z) {
  m_V.Append({x, y, z});
  return m_V.Count() - 1;
}

// The repeated third index is what marks the face as a triangle.
bool ON_Mesh::AddTriangle(int a, int b, int c) { return AddQuad(a, b, c, c); }

bool ON_Mesh::AddQuad(int a, int b, int c, int d) {
  const ON_MeshFace f{{a, b, c, d}};
  if (!face_is_valid(*this, f)) return false;
  m_F.Append(f);
  return true;
}

bool ON_Mesh::IsValid() const {
  for (const ON_MeshFace& f : m_F)
    if (!face_is_valid(*this, f)) return false;
  return true;
}

bool ON_Mesh::ConvertQuadsToTriangles() {
  if (QuadCount() == 0) return false;
  ON_SimpleArray<ON_MeshFace> faces;
  // Each quad adds one face to the total: 3 triangles and 2 quads make 7 faces.
  faces.Reserve(FaceCount() + QuadCount());
  for (const ON_MeshFace& f : m_F) {
    if (f.IsTriangle()) {
      faces.Append(f);
      continue;
    }
    faces.Append({{f.vi[0], f.vi[1], f.vi[2], f.vi[2]}});
    faces.Append({{f.vi[0], f.vi[2], f.vi[3], f.vi[3]}});
  }
  m_F = faces;
  // Normals are matched to faces by index, and the split has shifted those indices.
  m_FN.Empty();
  return true;
}

bool ON_Mesh::ComputeFaceNormals() {
  m_FN.Empty();
  m_FN.Reserve(FaceCount());
  for (const ON_MeshFace& f : m_F) {
    // A face that gives no normal still appends this zero vector, so m_FN[i] stays with face i.
    ON_3fVector n{};
    if (face_is_valid(*this, f)) {
      const Vec a = point(m_V[f.vi[0]]), b = point(m_V[f.vi[1]]), c = point(m_V[f.vi[2]]), d = point(m_V[f.vi[3]]);
      // A quad uses its diagonals, so all four corners count. The unit square (0,0), (1,0), (1,1),
      // (0,1) gives (1,1,0) x (-1,1,0) = (0,0,2), scaled to (0,0,1).
      const Vec v = f.IsTriangle() ? cross(minus(b, a), minus(c, a)) : cross(minus(c, a), minus(d, b));
      const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      // Degenerate faces and overflowed coordinates keep the zero vector instead of dividing by a
      // useless length.
      if (length > 0 && std::isfinite(length))
        n = {static_cast<float>(v.x / length), static_cast<float>(v.y / length), static_cast<float>(v.z / length)};
    }
    m_FN.Append(n);
  }
  return FaceCount() > 0;
}
