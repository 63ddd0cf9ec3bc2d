// The persistent-object archive: the byte stream of the model file and of every
// serialisable model class.
//
// Layout (little-endian throughout):
// - numbers as they are: BYTE, WORD, int32, DWORD, float, double;
// - strings: length as a BYTE below 255, else 0xFF and a WORD below 0xFFFE, else 0xFF,
//   0xFFFF and a DWORD; then the bytes, no terminator;
// - counts (object lists): a WORD below 0xFFFF, else 0xFFFF and a DWORD;
// - objects: a WORD tag, then for a new object its fields as its Serialize writes them.
//   Tag 0 is the null object. 0xFFFF introduces a class not seen before: its WORD
//   schema, the WORD length of its name and the name. 0x8000 | n names the class seen
//   as index n; a tag without the high bit is a back-reference to the object of index
//   n. Indices of 0x7FFF and more are written as the tag 0x7FFF and a DWORD (with
//   0x80000000 set for a class). Classes and objects share one index counter that
//   starts at 1, in the order they first appear.
//
// A class joins the archive by deriving from Persistent and registering its
// PersistentClass (name, schema, factory) once, so that loading can create it by name.
//
// Storing:
//   Archive ar;                       // writes into ar.data()
//   ar.put_f64(0.1); strokes.Serialize(ar, ObjectUse::owned);
//   file.write(ar.data());
// Loading:
//   Archive ar(bytes);                // bytes outlive the archive
//   double marker = ar.get_f64();
//   StrokeList loaded; loaded.Serialize(ar, ObjectUse::owned);
//   if (ar.ok()) take the objects out of `loaded`;
//   else: nothing to free; the archive deletes every object it created when it is
//   destroyed (or at discard_loaded_objects()), so lists that received them must be
//   dropped, not walked.
// A Serialize routine either branches on is_storing() or uses io(), which stores or
// loads the same field. Reads past a failure return 0 and create nothing, so loops
// over counts end at once; check ok() at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Archive;
class Persistent;

// The run-time class of a persistent object: the name written to files, its schema
// and how to create an empty object of it.
struct PersistentClass {
  std::string_view name;
  std::uint16_t schema;
  Persistent* (*create)();
};

class Persistent {
 public:
  virtual ~Persistent() = default;
  virtual const PersistentClass& GetRuntimeClass() const = 0;
  virtual void Serialize(Archive& ar) = 0;
  // Forgets, without deleting them, the objects this one deletes with itself. A failed
  // load calls it on every object it created before it deletes each of them once.
  virtual void ReleaseOwned() {}

 protected:
  Persistent() = default;
  Persistent(const Persistent&) = default;
  Persistent& operator=(const Persistent&) = default;
};

// Makes a class known to loading archives. Registering the same descriptor twice is
// harmless; false when another class already uses the name.
bool RegisterPersistentClass(const PersistentClass& cls);
const PersistentClass* FindPersistentClass(std::string_view name);

enum class ArchiveError {
  none,
  end_of_file,    // the stream ended inside a value
  bad_class,      // a class name that is not registered, or a name too long
  bad_schema,     // a registered class stored with another schema
  bad_index,      // a tag that names no class or object seen so far, or the wrong one
  wrong_class,    // an object of a class the reader does not accept here
  shared_object,  // a back-reference where the reader takes ownership of a new object
  bad_string,     // a string in a form this archive does not read (wide characters)
  too_deep,       // objects nested beyond any layout of the model
  bad_value,      // a field no writer produces: an unknown entity kind, a number that is not finite
  trailing_data,  // bytes after the end of the document
};

// How a reader takes an object: an owner (a stroke's entities, the drawing) accepts
// only new objects, so no object can end up with two owners; a list of references
// also accepts back-references to objects read before.
enum class ObjectUse { owned, reference };

class Archive {
 public:
  // A storing archive; the bytes collect in data().
  Archive();
  // A loading archive over bytes that must outlive it.
  explicit Archive(std::string_view bytes);
  Archive(std::string&&) = delete;  // the bytes would die before the archive
  // A failed load deletes the objects it created.
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool is_storing() const { return storing_; }
  bool is_loading() const { return !storing_; }
  bool ok() const { return error_ == ArchiveError::none; }
  ArchiveError error() const { return error_; }
  // Marks the archive failed; the first error is kept.
  void fail(ArchiveError error);

  // Storing.
  void put_u8(std::uint8_t v);
  void put_u16(std::uint16_t v);
  void put_i16(std::int16_t v) { put_u16(static_cast<std::uint16_t>(v)); }
  void put_u32(std::uint32_t v);
  void put_i32(std::int32_t v) { put_u32(static_cast<std::uint32_t>(v)); }
  void put_f32(float v);
  void put_f64(double v);
  void put_string(std::string_view s);
  void put_count(std::size_t n);
  void put_bytes(const void* data, std::size_t size);
  // Writes the object, its class on first use, or a back-reference to it.
  void write_object(Persistent* object);

  // Loading; every read returns 0 (or empty) once the archive has failed.
  std::uint8_t get_u8();
  std::uint16_t get_u16();
  std::int16_t get_i16() { return static_cast<std::int16_t>(get_u16()); }
  std::uint32_t get_u32();
  std::int32_t get_i32() { return static_cast<std::int32_t>(get_u32()); }
  float get_f32();
  double get_f64();
  std::string get_string();
  std::uint32_t get_count();
  // Copies size bytes; false (and the archive failed) when they are not there.
  bool get_bytes(void* out, std::size_t size);
  // Reads an object tag and, for a new object, creates and loads it. `expected`
  // restricts the class (null accepts any registered class). Returns null for the
  // null tag and after a failure.
  Persistent* read_object(const PersistentClass* expected, ObjectUse use);
  template <class T>
  T* read_object(ObjectUse use) {
    return static_cast<T*>(read_object(&T::kClass, use));
  }

  // Stores or loads one field, by the archive's direction.
  void io(std::uint8_t& v) { storing_ ? put_u8(v) : void(v = get_u8()); }
  void io(std::uint16_t& v) { storing_ ? put_u16(v) : void(v = get_u16()); }
  void io(std::int16_t& v) { storing_ ? put_i16(v) : void(v = get_i16()); }
  void io(std::uint32_t& v) { storing_ ? put_u32(v) : void(v = get_u32()); }
  void io(std::int32_t& v) { storing_ ? put_i32(v) : void(v = get_i32()); }
  void io(float& v) { storing_ ? put_f32(v) : void(v = get_f32()); }
  void io(double& v) { storing_ ? put_f64(v) : void(v = get_f64()); }
  void io(std::string& v) { storing_ ? put_string(v) : void(v = get_string()); }
  // A coordinate or dimension: loading fails (bad_value) on one that is not finite.
  void io_finite(double& v);
  void io_finite(float& v);

  // The stored bytes.
  const std::string& data() const { return out_; }
  std::string take_data() { return std::move(out_); }
  // Loading: bytes read so far, and whether every byte was read.
  std::size_t position() const { return pos_; }
  bool at_end() const { return pos_ == in_.size(); }

  // Deletes every object this loading archive created (each once) and forgets them.
  void discard_loaded_objects();

 private:
  bool take(std::size_t size);  // fails unless size more bytes are there
  void put_index_tag(std::uint32_t index, std::uint32_t classBit);

  struct LoadEntry {
    const PersistentClass* cls;  // set for a class entry
    Persistent* object;          // set for an object entry
  };

  bool storing_;
  ArchiveError error_ = ArchiveError::none;
  std::string out_;
  std::string_view in_;
  std::size_t pos_ = 0;
  std::uint32_t nextIndex_ = 1;
  std::unordered_map<const void*, std::uint32_t> storeMap_;  // classes and objects
  std::vector<LoadEntry> loadMap_;                           // index -> class or object
  std::vector<Persistent*> created_;
  int depth_ = 0;
};

// A list of object pointers of one class. It never owns them: owners delete the
// objects before they drop the list. Appending is constant time.
template <class T>
class ObjectList {
 public:
  using iterator = typename std::vector<T*>::iterator;
  using const_iterator = typename std::vector<T*>::const_iterator;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* front() const { return items_.front(); }
  T* back() const { return items_.back(); }
  T* operator[](std::size_t i) const { return items_[i]; }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  void push_back(T* item) { items_.push_back(item); }
  void push_front(T* item) { items_.insert(items_.begin(), item); }
  void pop_back() { items_.pop_back(); }
  void reserve(std::size_t n) { items_.reserve(n); }
  // Removes the first occurrence; false when the item is not in the list.
  bool remove(T* item) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (*it == item) {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }
  // Forgets every pointer; the objects are untouched.
  void clear() { items_.clear(); }

  // The list encoding: the count, then every object. Loading appends; a null object
  // in a list makes the load fail.
  void Serialize(Archive& ar, ObjectUse use) {
    if (ar.is_storing()) {
      ar.put_count(items_.size());
      for (T* item : items_) ar.write_object(item);
      return;
    }
    std::uint32_t n = ar.get_count();
    for (std::uint32_t i = 0; i < n && ar.ok(); ++i) {
      T* item = ar.read_object<T>(use);
      if (!item) {
        ar.fail(ArchiveError::bad_index);
        break;
      }
      items_.push_back(item);
    }
  }

 private:
  std::vector<T*> items_;
};
