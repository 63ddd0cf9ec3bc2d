#include "model/entity.h"

#include "model/document_state.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

const PersistentClass CEntity::kClass{"CEntity", 1, []() -> Persistent* { return new CEntity; }};
const PersistentClass CGeometryList::kClass{"CGeometryList", 1, []() -> Persistent* { return new CGeometryList; }};
const PersistentClass CStroke::kClass{"CStroke", 1, []() -> Persistent* { return new CStroke; }};

namespace {

const bool registered = RegisterPersistentClass(CEntity::kClass) && RegisterPersistentClass(CGeometryList::kClass) &&
                        RegisterPersistentClass(CStroke::kClass);

// Coordinates: a loaded one that is not finite makes the load fail.
void io_box(Archive& ar, EntityBox& b) {
  for (double* v : {&b.minX, &b.minY, &b.minZ, &b.maxX, &b.maxY, &b.maxZ}) ar.io_finite(*v);
}

void io_point(Archive& ar, geo_point_3d& p) {
  ar.io_finite(p.x);
  ar.io_finite(p.y);
  ar.io_finite(p.z);
}

void io_point(Archive& ar, geo_point_2d& p) {
  ar.io_finite(p.x);
  ar.io_finite(p.y);
}

void io_point(Archive& ar, geo_point_3f& p) {
  ar.io_finite(p.x);
  ar.io_finite(p.y);
  ar.io_finite(p.z);
}

// Entities of the drawing are many and equal in size: they are carved from large
// blocks and freed entities are kept on a list for the next. When the last entity is
// freed, every block but one goes back to the system. The model is used from one
// thread. Sanitizer builds use the heap directly so that it checks every entity.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUsePool = false;
#else
constexpr bool kUsePool = true;
#endif

class EntityPool {
 public:
  void* allocate() {
    ++live_;
    if (free_) {
      FreeSlot* slot = free_;
      free_ = slot->next;
      return slot;
    }
    if (next_ == kPerBlock) {
      if (used_ == blocks_.size()) {
        void* block = std::malloc(kPerBlock * kSlotSize);
        if (!block) {
          --live_;
          throw std::bad_alloc();
        }
        blocks_.push_back(block);
      }
      current_ = static_cast<char*>(blocks_[used_++]);
      next_ = 0;
    }
    return current_ + kSlotSize * next_++;
  }

  void release(void* p) {
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = free_;
    free_ = slot;
    if (--live_ == 0) reset();
  }

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  static constexpr std::size_t kSlotSize = (sizeof(CEntity) + alignof(CEntity) - 1) / alignof(CEntity) *
                                           alignof(CEntity);
  static constexpr std::size_t kPerBlock = 8192;

  // Nothing is in use: keep the first block for the next entities.
  void reset() {
    for (std::size_t i = 1; i < blocks_.size(); ++i) std::free(blocks_[i]);
    if (blocks_.size() > 1) blocks_.resize(1);
    used_ = 0;
    next_ = kPerBlock;
    current_ = nullptr;
    free_ = nullptr;
  }

  std::vector<void*> blocks_;
  std::size_t used_ = 0;  // blocks carved so far
  char* current_ = nullptr;
  std::size_t next_ = kPerBlock;
  FreeSlot* free_ = nullptr;
  std::size_t live_ = 0;
};

// Never destroyed, so entities freed during the program's exit still find it.
EntityPool& pool() {
  static EntityPool* p = new EntityPool;
  return *p;
}

}  // namespace

void* CEntity::operator new(std::size_t size) {
  if (!kUsePool || size != sizeof(CEntity)) return ::operator new(size);
  return pool().allocate();
}

void CEntity::operator delete(void* p) noexcept {
  if (!p) return;
  if (!kUsePool) return ::operator delete(p);
  pool().release(p);
}

void CEntity::Serialize(Archive& ar) {
  (void)registered;
  ar.io(m_kind);
  ar.io(m_color);
  ar.io(m_id);
  switch (m_kind) {
    case ENTITY_LINE:
      io_box(ar, m_box);
      io_point(ar, m_line.start);
      io_point(ar, m_line.end);
      break;
    case ENTITY_ARC:
      io_box(ar, m_box);
      ar.io(m_sense);
      io_point(ar, m_arc.start);
      io_point(ar, m_arc.end);
      io_point(ar, m_arc.centre);
      break;
    case ENTITY_FACET:
      io_box(ar, m_box);
      for (geo_point_3f& v : m_facet.vertex) io_point(ar, v);
      io_point(ar, m_facet.normal);
      break;
    default:
      break;
  }
}

void CEntity::ClearGeometry(std::uint8_t kind) {
  switch (kind) {
    case ENTITY_LINE:
      m_box = {};
      m_line = {};
      break;
    case ENTITY_ARC:
      m_box = {};
      m_sense = 0;
      m_arc = {};
      break;
    case ENTITY_FACET:
      m_box = {};
      m_facet = {};
      break;
    default:
      break;
  }
}

void CEntity::SetFacetBox() {
  const geo_point_3f* v = m_facet.vertex;
  m_box.minX = Min3(v[0].x, v[1].x, v[2].x);
  m_box.minY = Min3(v[0].y, v[1].y, v[2].y);
  m_box.minZ = Min3(v[0].z, v[1].z, v[2].z);
  m_box.maxX = Max3(v[0].x, v[1].x, v[2].x);
  m_box.maxY = Max3(v[0].y, v[1].y, v[2].y);
  m_box.maxZ = Max3(v[0].z, v[1].z, v[2].z);
}

void CStroke::Serialize(Archive& ar) {
  ar.io(m_bClosed);
  ar.io(m_nGroup);
  ar.io(m_strName);
  m_entities.Serialize(ar, ObjectUse::owned);
}

CStroke::~CStroke() { DeleteEntities(); }

void CStroke::DeleteEntities() {
  for (CEntity* e : m_entities) delete e;
  m_entities.clear();
}

CEntity* NewFacet(const FacetGeometry& geometry) {
  CEntity* e = new CEntity;
  e->m_kind = ENTITY_FACET;
  e->m_color = kEntityColor;
  e->m_facet = geometry;
  e->SetFacetBox();
  // Importers check EntityIdsLeft() first; a generated mesh made after them must
  // still never overflow the counter, so at its maximum the id stays there.
  if (g_nextEntityId < kMaxDocumentId) ++g_nextEntityId;
  e->m_id = g_nextEntityId;
  return e;
}

void DeleteStrokes(StrokeList& strokes) {
  for (CStroke* s : strokes) delete s;
  strokes.clear();
}

void DeleteBorrowingStroke(CStroke* stroke) {
  if (!stroke) return;
  stroke->m_entities.clear();
  delete stroke;
}
