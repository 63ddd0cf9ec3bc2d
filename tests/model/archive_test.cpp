/*
 * Pins the byte format of the object archive and its behaviour on damaged input. Streams are
 * written from live objects and compared with bytes composed by hand, then read back and checked
 * for values and shared pointers. Two helper classes supply the objects: one counts its live
 * instances, so a failed load that leaks is noticed, the other writes arbitrary objects in a row.
 * Both must be registered before a load can create them by name, which happens during static
 * initialisation.
 */
#include "model/archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/entity.h"
#include "tests/model/bytes.h"

namespace {

using namespace testbytes;

// A node of a tree of objects that counts its live instances, so a test can see that
// a failed load leaves nothing behind. Its children are an owned list; its links a
// list of references.
class CCounted final : public Persistent {
 public:
  static const PersistentClass kClass;
  // Raised by the constructor and lowered by the destructor, so it covers objects on the stack as
  // well as those a load creates.
  static int live;
  CCounted() { ++live; }
  ~CCounted() override { --live; }
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  // One routine serves both directions, so the order of these calls is the stream layout. A node
  // without children or links takes 8 bytes: 4 for the value and 2 for each count.
  void Serialize(Archive& ar) override {
    ar.io(value);
    // A child must be new to the stream, while a link may name an object already met. Children go
    // first so that links can point back to them.
    children.Serialize(ar, ObjectUse::owned);
    links.Serialize(ar, ObjectUse::reference);
  }
  // Deletes the tree below and this node.
  void destroy() {
    // Links are left alone because their targets belong to some other list; deleting through them
    // would free a node twice. The node itself must come from new.
    for (CCounted* c : children) c->destroy();
    delete this;
  }
  std::int32_t value = 0;
  ObjectList<CCounted> children;
  ObjectList<CCounted> links;
};
int CCounted::live = 0;
const PersistentClass CCounted::kClass{"CCounted", 1, []() -> Persistent* { return new CCounted; }};
// Must stay below kClass: statics of one file are initialised in the order of their definitions.
const bool countedRegistered = RegisterPersistentClass(CCounted::kClass);

// Any persistent objects in a row, written as they come: the tests' way to put
// classes and back-references exactly where they want them.
class CAnyList final : public Persistent {
 public:
  static const PersistentClass kClass;
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(Archive& ar) override {
    if (ar.is_storing()) {
      ar.put_count(items.size());
      for (Persistent* p : items) ar.write_object(p);
    } else {
      // The check of ok() stops the loop at the first failure, so a damaged count cannot keep it
      // running.
      for (std::uint32_t n = ar.get_count(); n > 0 && ar.ok(); --n)
        items.push_back(ar.read_object(nullptr, ObjectUse::reference));
    }
  }
  // Not owned: the tests delete these themselves, and one object may be listed twice.
  std::vector<Persistent*> items;
};
const PersistentClass CAnyList::kClass{"CAnyList", 1, []() -> Persistent* { return new CAnyList; }};
const bool anyRegistered = RegisterPersistentClass(CAnyList::kClass);

TEST(Archive, NumbersAreLittleEndian) {
  Archive ar;
  ar.put_u8(0xAB);
  ar.put_u16(0x1234);
  ar.put_i32(-2);
  ar.put_f32(1.0f);
  ar.put_f64(-2.0);
  // Low byte first: -2 is 0xFFFFFFFE, 1.0f has the bits 0x3F800000 and -2.0 the bits
  // 0xC000000000000000.
  EXPECT_EQ(ar.data(), hex("AB 3412 FEFFFFFF 0000803F 00000000000000C0"));

  Archive in(ar.data());
  EXPECT_EQ(in.get_u8(), 0xAB);
  EXPECT_EQ(in.get_u16(), 0x1234);
  EXPECT_EQ(in.get_i32(), -2);
  EXPECT_EQ(in.get_f32(), 1.0f);
  EXPECT_EQ(in.get_f64(), -2.0);
  EXPECT_TRUE(in.ok());
  EXPECT_TRUE(in.at_end());
}

TEST(Archive, StringAndCountPrefixes) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // Up to 254 the length is one byte. From 255 an FF is followed by a word, and from 0xFFFE by the
  // word FFFF and a DWORD. The word form stops at 0xFFFD because FFFE there marks a wide string,
  // as the next test shows.
  const Case strings[] = {
      {0, hex("00")},
      {254, hex("FE")},
      {255, hex("FF FF00")},
      {0xFFFD, hex("FF FDFF")},
      {0xFFFE, hex("FF FFFF FEFF0000")},
      {0x10000, hex("FF FFFF 00000100")},
  };
  for (const Case& c : strings) {
    const std::string text(c.length, 'x');
    Archive ar;
    ar.put_string(text);
    EXPECT_EQ(ar.data(), c.prefix + text) << c.length;
    Archive in(ar.data());
    EXPECT_EQ(in.get_string(), text) << c.length;
    EXPECT_TRUE(in.ok() && in.at_end()) << c.length;
  }
  // Counts have no byte form: a word up to 0xFFFE, then FFFF and a DWORD. 70000 is 0x00011170,
  // hence 70 11 01 00.
  const Case counts[] = {
      {0, hex("0000")}, {0xFFFE, hex("FEFF")}, {0xFFFF, hex("FFFF FFFF0000")}, {70000, hex("FFFF 70110100")}};
  for (const Case& c : counts) {
    Archive ar;
    ar.put_count(c.length);
    EXPECT_EQ(ar.data(), c.prefix) << c.length;
    Archive in(ar.data());
    EXPECT_EQ(in.get_count(), c.length);
  }
}

TEST(Archive, WideAndCutStringsFail) {
  // Three characters of two bytes each behind the wide mark; they are refused, not converted.
  const std::string wideBytes = hex("FF FEFF 03 410042004300");
  Archive wide(wideBytes);
  EXPECT_EQ(wide.get_string(), "");
  EXPECT_EQ(wide.error(), ArchiveError::bad_string);

  // The length promises five bytes and two follow.
  const std::string cutBytes = hex("05 4142");
  Archive cut(cutBytes);
  EXPECT_EQ(cut.get_string(), "");
  EXPECT_EQ(cut.error(), ArchiveError::end_of_file);
  EXPECT_EQ(cut.get_u8(), 0);  // reads after a failure give 0
}

// Classes and objects share one counter from 1: the first class is 1, its first
// object 2; a class seen again is 0x8000 | index, an object seen again its index.
TEST(Archive, ObjectTagsClassesAndBackReferences) {
  auto* a = new CCounted;
  a->value = 7;
  auto* b = new CCounted;
  b->value = 8;
  b->links.push_back(a);
  CCounted root;
  // a has to come before b, so that it already has its index when b's link to it is written.
  root.children.push_back(a);
  root.children.push_back(b);

  Archive ar;
  ar.write_object(&root);
  ar.write_object(nullptr);
  const std::string expected = new_class("CCounted") + le32(0) +                       // root: class 1, object 2
                               le16(2) +                                               // its children
                               le16(0x8001) + le32(7) + le16(0) + le16(0) +            // a: object 3
                               le16(0x8001) + le32(8) + le16(0) + le16(1) + le16(3) +  // b links back to a
                               le16(0) +                                               // root's links
                               le16(0);                                                // the null object
  EXPECT_EQ(ar.data(), expected);

  Archive in(ar.data());
  // The cast relies on the class passed in: an object of another class makes the read fail.
  auto* loaded = static_cast<CCounted*>(in.read_object(&CCounted::kClass, ObjectUse::owned));
  ASSERT_TRUE(in.ok());
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->children.size(), 2u);
  EXPECT_EQ(loaded->children[0]->value, 7);
  ASSERT_EQ(loaded->children[1]->links.size(), 1u);
  EXPECT_EQ(loaded->children[1]->links[0], loaded->children[0]);  // the same object again
  EXPECT_EQ(in.read_object(nullptr, ObjectUse::owned), nullptr);  // the null object
  EXPECT_TRUE(in.ok() && in.at_end());
  loaded->destroy();
  // root lives on the stack and its children have no children of their own, so a plain delete of
  // each is enough.
  for (CCounted* c : root.children) delete c;
}

// Past index 0x7FFE tags take the escape 0x7FFF and a DWORD (class bit 0x80000000).
TEST(Archive, BigIndicesUseTheEscape) {
  auto* stroke = new CStroke;                                                 // class 1, object 2
  for (int i = 0; i < 40000; ++i) stroke->m_entities.push_back(new CEntity);  // class 3, objects 4 to 40003
  auto* g1 = new CGeometryList;                                               // class 40004, object 40005
  auto* g2 = new CGeometryList;                                               // object 40006
  CAnyList list;
  list.items = {stroke, g1, g2, stroke->m_entities[39999], stroke};

  Archive ar;
  list.Serialize(ar);
  const std::size_t entities = 40000 * 11;  // tag and kind, colour, id
  // Starts with the 2-byte count of the list. The first entity carries the full class tag in place
  // of the 2-byte tag already counted in its 11 bytes, hence the - 2.
  const std::size_t tail = 2 + new_class("CStroke").size() + 4 + 4 + 1 + 2 + new_class("CEntity").size() - 2 + entities;
  const std::string& d = ar.data();
  // An escaped tag takes 6 bytes, a word and a DWORD. The stroke has the low index 2 and still
  // fits in a word.
  ASSERT_EQ(d.size(), tail + new_class("CGeometryList").size() + 2 + 6 + 2 + 6 + 2);
  EXPECT_EQ(d.substr(tail), new_class("CGeometryList") + le16(0) +                    // g1, empty
                                le16(0x7FFF) + le32(0x80000000u | 40004) + le16(0) +  // g2: known class
                                le16(0x7FFF) + le32(40003) +                          // the last entity again
                                le16(2));                                             // the stroke again

  Archive in(d);
  CAnyList back;
  back.Serialize(in);
  ASSERT_TRUE(in.ok());
  ASSERT_EQ(back.items.size(), 5u);
  auto* s = static_cast<CStroke*>(back.items[0]);
  ASSERT_EQ(s->m_entities.size(), 40000u);
  // Proves that the escaped class index led back to the right class.
  EXPECT_EQ(&back.items[2]->GetRuntimeClass(), &CGeometryList::kClass);
  EXPECT_EQ(back.items[3], s->m_entities[39999]);
  EXPECT_EQ(back.items[4], s);
  StrokeList strokes;
  strokes.push_back(s);
  strokes.push_back(stroke);
  DeleteStrokes(strokes);
  // Items 3 and 4 are the stroke and one of its entities again, so they must not be deleted here.
  for (Persistent* p : {back.items[1], back.items[2], static_cast<Persistent*>(g1), static_cast<Persistent*>(g2)})
    delete p;
}

TEST(Archive, DamagedStreamsFailAndKeepNothing) {
  const std::string counted = new_class("CCounted");
  // The body of a node with value 0, no children and no links.
  const std::string empty = le32(0) + le16(0) + le16(0);
  struct Case {
    const char* what;
    std::string bytes;
    ArchiveError error;
  };
  // In the cases that begin with counted, the root is class 1 and object 2. So 0x8002 uses an
  // object's index as a class, and a child tagged 2 is the root inside itself. The CStroke record
  // is complete, so that it fails for its class and not for missing bytes.
  const Case cases[] = {
      {"other schema", new_class("CCounted", 2) + empty, ArchiveError::bad_schema},
      {"unknown class", new_class("CNothing") + empty, ArchiveError::bad_class},
      {"class name too long", new_class(std::string(64, 'C')) + empty, ArchiveError::bad_class},
      {"class index never seen", counted + le32(0) + le16(1) + le16(0x8009) + empty + le16(0), ArchiveError::bad_index},
      {"class index naming an object", counted + le32(0) + le16(1) + le16(0x8002) + empty + le16(0),
       ArchiveError::bad_index},
      {"escaped class index never seen",
       counted + le32(0) + le16(1) + le16(0x7FFF) + le32(0x80000000u | 90000) + empty + le16(0),
       ArchiveError::bad_index},
      {"back-reference never seen", counted + le32(0) + le16(0) + le16(1) + le16(9), ArchiveError::bad_index},
      {"back-reference naming a class", counted + le32(0) + le16(0) + le16(1) + le16(1), ArchiveError::bad_index},
      {"back-reference taken as owned", counted + le32(0) + le16(1) + le16(2), ArchiveError::shared_object},
      {"null in a list", counted + le32(0) + le16(1) + le16(0), ArchiveError::bad_index},
      {"object of another class",
       counted + le32(0) + le16(1) + new_class("CStroke") + le32(0) + le32(0) + hex("00") + le16(0),
       ArchiveError::wrong_class},
      {"cut inside a child", counted + le32(0) + le16(1) + le16(0x8001) + hex("0102"), ArchiveError::end_of_file},
  };
  for (const Case& c : cases) {
    {
      // The inner block destroys the archive before the instances are counted, so whatever it
      // releases at its end is included.
      Archive in(c.bytes);
      EXPECT_EQ(in.read_object(&CCounted::kClass, ObjectUse::owned), nullptr) << c.what;
      EXPECT_EQ(in.error(), c.error) << c.what;
    }
    EXPECT_EQ(CCounted::live, 0) << c.what;
  }
}

TEST(Archive, EveryCutOfAStreamFailsCleanly) {
  CCounted root;
  for (int i = 0; i < 3; ++i) {
    auto* child = new CCounted;
    child->value = i;
    child->children.push_back(new CCounted);
    root.children.push_back(child);
  }
  // Puts a back-reference at the end of the stream, so some cuts fall inside a link.
  root.links.push_back(root.children[0]);
  Archive ar;
  ar.write_object(&root);
  const std::string full = ar.data();
  // The tree goes before the baseline is taken; only the root on the stack is left to count.
  for (CCounted* c : root.children) c->destroy();
  root.children.clear();
  const int before = CCounted::live;  // root
  // Stops one byte short of the full length, since the whole stream would load. Length 0 counts as
  // a cut too.
  for (std::size_t n = 0; n < full.size(); ++n) {
    {
      Archive in(std::string_view(full).substr(0, n));
      EXPECT_EQ(in.read_object(&CCounted::kClass, ObjectUse::owned), nullptr) << n;
      EXPECT_EQ(in.error(), ArchiveError::end_of_file) << n;
    }
    EXPECT_EQ(CCounted::live, before) << n;
  }
}

TEST(Archive, NestingBeyondAnyModelFails) {
  std::string bytes = new_class("CCounted") + le32(0) + le16(1);
  // Each round adds a node that announces one child. The stream also ends with a child still owed,
  // so a reader without a depth limit would report end_of_file instead.
  for (int i = 0; i < 100; ++i) bytes += le16(0x8001) + le32(0) + le16(1);
  {
    Archive in(bytes);
    EXPECT_EQ(in.read_object(&CCounted::kClass, ObjectUse::owned), nullptr);
    EXPECT_EQ(in.error(), ArchiveError::too_deep);
  }
  EXPECT_EQ(CCounted::live, 0);
}

TEST(Archive, RegistryFindsClassesByName) {
  EXPECT_EQ(FindPersistentClass("CStroke"), &CStroke::kClass);
  EXPECT_EQ(FindPersistentClass("CEntity"), &CEntity::kClass);
  EXPECT_EQ(FindPersistentClass("CGeometryList"), &CGeometryList::kClass);
  // Names must match in full; a longer name with a known beginning finds nothing.
  EXPECT_EQ(FindPersistentClass("CStrokes"), nullptr);
  EXPECT_TRUE(RegisterPersistentClass(CStroke::kClass));  // the same class again
  // Same name but a different object: it is refused and the first registration stays in force.
  static const PersistentClass impostor{"CStroke", 1, []() -> Persistent* { return nullptr; }};
  EXPECT_FALSE(RegisterPersistentClass(impostor));
  EXPECT_EQ(FindPersistentClass("CStroke"), &CStroke::kClass);
  // Registration ran during static initialisation, where a failure could not be reported, so its
  // results are checked here.
  EXPECT_TRUE(countedRegistered && anyRegistered);
}

}  // namespace
