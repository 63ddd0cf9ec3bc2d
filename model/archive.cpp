/*
 * Turns a graph of model objects into bytes and back, keeping shared references shared. Storing
 * appends to out_ and loading advances pos_ through in_, using small routines that spell out the
 * byte order. Writing or reading a new object calls its Serialize, which calls back into the
 * archive for fields and nested objects. Both directions number classes and objects by first
 * appearance, so their steps must stay in the same order. After the first error reads yield zero,
 * and the objects created so far are deleted together.
 */
#include "model/archive.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// A class name longer than this is not one of ours.
constexpr std::size_t kMaxClassName = 63;
// The model nests a few levels (operation, stroke, entity); anything deeper is damage.
constexpr int kMaxDepth = 64;

// The map is built on first use, so classes can register from static initialisers in any order.
// Keys are copies of the names, but the values point to the callers' descriptors, which must stay
// alive.
std::map<std::string, const PersistentClass*, std::less<>>& registry() {
  static std::map<std::string, const PersistentClass*, std::less<>> classes;
  return classes;
}

}  // namespace

bool RegisterPersistentClass(const PersistentClass& cls) {
  auto [it, inserted] = registry().emplace(std::string(cls.name), &cls);
  return inserted || it->second == &cls;
}

const PersistentClass* FindPersistentClass(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

Archive::Archive() : storing_(true) {}

Archive::Archive(std::string_view bytes) : storing_(false), in_(bytes) {
  loadMap_.push_back({nullptr, nullptr});  // index 0: the null object
}

Archive::~Archive() {
  // After a successful load the objects belong to the caller, so nothing is deleted here.
  if (!ok()) discard_loaded_objects();
}

void Archive::io_finite(double& v) {
  io(v);
  if (!storing_ && !std::isfinite(v)) fail(ArchiveError::bad_value);
}

void Archive::io_finite(float& v) {
  io(v);
  if (!storing_ && !std::isfinite(v)) fail(ArchiveError::bad_value);
}

void Archive::fail(ArchiveError error) {
  if (error_ == ArchiveError::none) error_ = error;
}

void Archive::discard_loaded_objects() {
  // Two passes are needed: each object first lets go of what it would delete, while all of them
  // still exist. Deleting in one pass would free a child through its owner and again through
  // created_.
  for (Persistent* object : created_) object->ReleaseOwned();
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
  created_.clear();
  loadMap_.resize(1);
}

// ---- storing

void Archive::put_bytes(const void* data, std::size_t size) { out_.append(static_cast<const char*>(data), size); }

void Archive::put_u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }

void Archive::put_u16(std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out_.append(b, 2);
}

void Archive::put_u32(std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  out_.append(b, 4);
}

void Archive::put_f32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put_u32(bits);
}

void Archive::put_f64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  put_u32(static_cast<std::uint32_t>(bits));
  put_u32(static_cast<std::uint32_t>(bits >> 32));
}

void Archive::put_string(std::string_view s) {
  // A length of 254 is the single byte FE, and 300 is FF 2C 01. A length of 0xFFFE takes the DWORD
  // form, because as a WORD it would read as the wide-character marker.
  if (s.size() < 0xFF) {
    put_u8(static_cast<std::uint8_t>(s.size()));
  } else if (s.size() < 0xFFFE) {
    put_u8(0xFF);
    put_u16(static_cast<std::uint16_t>(s.size()));
  } else {
    put_u8(0xFF);
    put_u16(0xFFFF);
    put_u32(static_cast<std::uint32_t>(s.size()));
  }
  put_bytes(s.data(), s.size());
}

void Archive::put_count(std::size_t n) {
  if (n < 0xFFFF) {
    put_u16(static_cast<std::uint16_t>(n));
  } else {
    put_u16(0xFFFF);
    put_u32(static_cast<std::uint32_t>(n));
  }
}

void Archive::put_index_tag(std::uint32_t index, std::uint32_t classBit) {
  // Class index 5 becomes the WORD 0x8005. Class index 0x7FFF would collide with the escape value,
  // so it is written as 0x7FFF followed by the DWORD 0x80007FFF.
  if (index < kBigObjectTag) {
    put_u16(static_cast<std::uint16_t>(index | (classBit ? kClassTag : 0)));
  } else {
    put_u16(kBigObjectTag);
    put_u32(index | classBit);
  }
}

void Archive::write_object(Persistent* object) {
  if (!object) {
    put_u16(kNullTag);
    return;
  }
  // Lookup is by address, so stored objects must stay alive until storing ends; a new object at a
  // freed address would be written as a back-reference.
  if (auto it = storeMap_.find(object); it != storeMap_.end()) {
    put_index_tag(it->second, 0);
    return;
  }
  const PersistentClass& cls = object->GetRuntimeClass();
  if (auto it = storeMap_.find(&cls); it != storeMap_.end()) {
    put_index_tag(it->second, kBigClassTag);
  } else {
    put_u16(kNewClassTag);
    put_u16(cls.schema);
    put_u16(static_cast<std::uint16_t>(cls.name.size()));
    put_bytes(cls.name.data(), cls.name.size());
    storeMap_.emplace(&cls, nextIndex_++);
  }
  // The index is assigned before Serialize, so an object that refers to itself or to an enclosing
  // object ends in a back-reference instead of endless recursion. In a new archive the first class
  // takes 1 and its object 2.
  storeMap_.emplace(object, nextIndex_++);
  object->Serialize(*this);
}

// ---- loading

bool Archive::take(std::size_t size) {
  if (!ok()) return false;
  // pos_ never passes the end, so this subtraction cannot wrap, while pos_ + size could overflow.
  if (in_.size() - pos_ < size) {
    fail(ArchiveError::end_of_file);
    return false;
  }
  return true;
}

bool Archive::get_bytes(void* out, std::size_t size) {
  if (!take(size)) return false;
  std::memcpy(out, in_.data() + pos_, size);
  pos_ += size;
  return true;
}

std::uint8_t Archive::get_u8() {
  if (!take(1)) return 0;
  return static_cast<std::uint8_t>(in_[pos_++]);
}

std::uint16_t Archive::get_u16() {
  unsigned char b[2];
  if (!get_bytes(b, 2)) return 0;
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t Archive::get_u32() {
  unsigned char b[4];
  if (!get_bytes(b, 4)) return 0;
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

float Archive::get_f32() {
  std::uint32_t bits = get_u32();
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

double Archive::get_f64() {
  // Separate statements fix the order of the two reads, low half first as put_f64 writes it.
  std::uint64_t lo = get_u32();
  std::uint64_t hi = get_u32();
  std::uint64_t bits = lo | (hi << 32);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

std::string Archive::get_string() {
  std::size_t length = get_u8();
  if (length == 0xFF) {
    length = get_u16();
    if (length == 0xFFFE) {  // the marker of a wide-character string
      fail(ArchiveError::bad_string);
      return {};
    }
    if (length == 0xFFFF) {
      length = get_u32();
      if (length == 0xFFFFFFFFu) {  // a 64-bit length follows: never written by us
        fail(ArchiveError::bad_string);
        return {};
      }
    }
  }
  // Checking the length before building the string makes a damaged value near 4 GiB fail here
  // instead of causing a huge allocation.
  if (!take(length)) return {};
  std::string s(in_.substr(pos_, length));
  pos_ += length;
  return s;
}

std::uint32_t Archive::get_count() {
  std::uint16_t n = get_u16();
  return n == 0xFFFF ? get_u32() : n;
}

Persistent* Archive::read_object(const PersistentClass* expected, ObjectUse use) {
  if (storing_) return nullptr;
  const std::uint16_t word = get_u16();
  if (!ok()) return nullptr;

  const PersistentClass* cls = nullptr;
  if (word == kNewClassTag) {
    const std::uint16_t schema = get_u16();
    const std::uint16_t length = get_u16();
    if (!ok()) return nullptr;
    if (length > kMaxClassName) {
      fail(ArchiveError::bad_class);
      return nullptr;
    }
    char name[kMaxClassName];
    if (!get_bytes(name, length)) return nullptr;
    cls = FindPersistentClass(std::string_view(name, length));
    if (!cls) {
      fail(ArchiveError::bad_class);
      return nullptr;
    }
    if (cls->schema != schema) {
      fail(ArchiveError::bad_schema);
      return nullptr;
    }
    // The class takes its index before its object does, as in write_object; otherwise later tags
    // would name the wrong entries.
    loadMap_.push_back({cls, nullptr});
  } else {
    // Both forms are brought to the DWORD layout: 0x8005 becomes 0x80000005, while a DWORD after
    // 0x7FFF already has it.
    const std::uint32_t tag = word == kBigObjectTag
                                  ? get_u32()
                                  : (static_cast<std::uint32_t>(word & kClassTag) << 16) | (word & ~kClassTag);
    if (!ok()) return nullptr;
    const std::uint32_t index = tag & ~kBigClassTag;
    if (!(tag & kBigClassTag)) {
      // A back-reference (or the null object).
      if (index == 0) return nullptr;
      // An index that belongs to a class entry has a null object and is rejected too.
      if (index >= loadMap_.size() || !loadMap_[index].object) {
        fail(ArchiveError::bad_index);
        return nullptr;
      }
      if (use == ObjectUse::owned) {
        fail(ArchiveError::shared_object);
        return nullptr;
      }
      Persistent* object = loadMap_[index].object;
      if (expected && &object->GetRuntimeClass() != expected) {
        fail(ArchiveError::wrong_class);
        return nullptr;
      }
      return object;
    }
    if (index == 0 || index >= loadMap_.size() || !loadMap_[index].cls) {
      fail(ArchiveError::bad_index);
      return nullptr;
    }
    cls = loadMap_[index].cls;
  }

  // Descriptors are compared by address, so the match is exact: a derived class with its own
  // descriptor is refused.
  if (expected && cls != expected) {
    fail(ArchiveError::wrong_class);
    return nullptr;
  }
  // depth_ counts the Serialize calls in progress, so 64 nested levels load and the 65th fails.
  if (depth_ >= kMaxDepth) {
    fail(ArchiveError::too_deep);
    return nullptr;
  }
  Persistent* object = cls->create();
  // Both records precede Serialize: created_ lets a failed load delete a half-read object, and
  // loadMap_ lets nested fields refer back to this one.
  created_.push_back(object);
  loadMap_.push_back({nullptr, object});
  ++depth_;
  object->Serialize(*this);
  --depth_;
  return ok() ? object : nullptr;
}
