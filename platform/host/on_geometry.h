// The host's geometry library, the part of it that plug-ins use: identifiers, wide
// texts, arrays, single-precision points and meshes, unit systems and tolerances.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/export.h"

// ---- Identifiers

struct ON_UUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  friend bool operator==(const ON_UUID&, const ON_UUID&) = default;
};

inline constexpr ON_UUID ON_nil_uuid{};

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower case.
KTHOST_API std::string ON_UuidToString(const ON_UUID& id);

// ---- Wide texts

class ON_wString {
 public:
  ON_wString() = default;
  ON_wString(const wchar_t* text) : text_(text ? text : L"") {}
  ON_wString(std::wstring text) : text_(std::move(text)) {}

  const wchar_t* Array() const { return text_.c_str(); }
  operator const wchar_t*() const { return text_.c_str(); }
  int Length() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  const std::wstring& str() const { return text_; }
  friend bool operator==(const ON_wString&, const ON_wString&) = default;

 private:
  std::wstring text_;
};

namespace host {
// Narrow texts are UTF-8. A byte that is not part of a UTF-8 character becomes
// U+DC80 + byte on the way in and the byte again on the way out, so every file path
// survives both conversions unchanged.
KTHOST_API std::wstring widen(std::string_view text);
KTHOST_API std::string narrow(std::wstring_view text);
}  // namespace host

// ---- Arrays

template <class T>
class ON_SimpleArray {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Append(const T& item) { items_.push_back(item); }
  void Reserve(int count) { items_.reserve(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  void Empty() { items_.clear(); }
  T& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
  const T& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
  T* Array() { return items_.data(); }
  const T* Array() const { return items_.data(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T> items_;
};

// An array of objects with their own copy and destruction (here the same storage).
template <class T>
class ON_ClassArray : public ON_SimpleArray<T> {};

// ---- Points and meshes

struct ON_3fPoint {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const ON_3fPoint&, const ON_3fPoint&) = default;
};

struct ON_3fVector {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const ON_3fVector&, const ON_3fVector&) = default;
};

// Four vertex indices; a triangle repeats its third index as the fourth.
struct ON_MeshFace {
  int vi[4] = {0, 0, 0, 0};
  bool IsTriangle() const { return vi[2] == vi[3]; }
  bool IsQuad() const { return vi[2] != vi[3]; }
};

class KTHOST_API ON_Mesh {
 public:
  int VertexCount() const { return m_V.Count(); }
  int FaceCount() const { return m_F.Count(); }
  int QuadCount() const;
  int TriangleCount() const;
  // The vertex's index.
  int AddVertex(float x, float y, float z);
  // False (nothing added) when an index is not a vertex of the mesh.
  bool AddTriangle(int a, int b, int c);
  bool AddQuad(int a, int b, int c, int d);
  // Every face's indices name vertices of the mesh.
  bool IsValid() const;
  // Each quad a b c d becomes the triangles a b c and a c d, in its place in the face
  // order; triangles stay as they are. The face normals are dropped. False when the
  // mesh held no quad.
  bool ConvertQuadsToTriangles();
  // One unit normal per face, m_FN[i] for face i: (b - a) x (c - a) for a triangle,
  // (c - a) x (d - b) for a quad; (0, 0, 0) for a face without area or with an index
  // that is not a vertex. False when the mesh has no face.
  bool ComputeFaceNormals();
  bool HasFaceNormals() const { return m_F.Count() > 0 && m_FN.Count() == m_F.Count(); }

  ON_SimpleArray<ON_3fPoint> m_V;    // vertices
  ON_SimpleArray<ON_MeshFace> m_F;   // faces
  ON_SimpleArray<ON_3fVector> m_FN;  // face normals, when computed
};

// ---- Units and tolerances

class ON {
 public:
  // Unit systems of a document.
  enum unit_system : int {
    no_unit_system = 0,
    millimeters = 2,
    centimeters = 3,
    meters = 4,
    inches = 8,
    feet = 9,
  };
  // Kinds of objects, as bits of a geometry filter.
  enum object_type : unsigned {
    point_object = 0x1,
    curve_object = 0x4,
    surface_object = 0x8,
    mesh_object = 0x20,
    polysurface_object = 0x1000,
    extrusion_object = 0x200000,  // a polysurface kept as a profile and a height
  };
};

// A document's units and tolerances; the unit system comes first.
struct ON_3dmUnitsAndTolerances {
  ON::unit_system m_unit_system = ON::millimeters;
  double m_absolute_tolerance = 0.01;
  double m_angle_tolerance = 0.017453292519943295;  // one degree, in radians
  double m_relative_tolerance = 0.01;
};
