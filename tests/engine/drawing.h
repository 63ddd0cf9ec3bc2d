// Drawing elements (CEntity lines and arcs) for the engine tests: the test owns them,
// the engine's lists only borrow them.
#pragma once

#include "model/entity.h"

#include <vector>

namespace engine_test {

class Drawing {
 public:
  ~Drawing() {
    for (CEntity* e : owned_) delete e;
  }
  CEntity* line(double x1, double y1, double x2, double y2, double z = 0.0) {
    CEntity* e = make(ENTITY_LINE);
    e->m_line.start = {x1, y1, z};
    e->m_line.end = {x2, y2, z};
    return e;
  }
  // sense 1 counter-clockwise from start to end, 0 clockwise.
  CEntity* arc(int sense, double x1, double y1, double x2, double y2, double cx, double cy) {
    CEntity* e = make(ENTITY_ARC);
    e->m_sense = sense;
    e->m_arc.start = {x1, y1};
    e->m_arc.end = {x2, y2};
    e->m_arc.centre = {cx, cy};
    return e;
  }
  CEntity* facet() { return make(ENTITY_FACET); }

 private:
  CEntity* make(std::uint8_t kind) {
    auto* e = new CEntity;
    e->m_kind = kind;
    owned_.push_back(e);
    return e;
  }
  std::vector<CEntity*> owned_;
};

}  // namespace engine_test
