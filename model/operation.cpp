/*
 * Streams machining operations with their tools and parameters, and checks what a loaded one
 * contains. COperation::Serialize marks the tool feed as unknown on loading;
 * OperationValuesPlausible judges the loaded values, and RestoreToolFeeds takes the feed settings
 * from the tool database. Each Serialize runs in both directions, so the order of its calls is the
 * stream layout and changing it would make existing streams unreadable.
 */
#include "model/operation.h"

#include <algorithm>
#include <cmath>

const PersistentClass CParameter::kClass{"CParameter", 1, []() -> Persistent* { return new CParameter; }};
const PersistentClass CParameterList::kClass{"CParameterList", 1, []() -> Persistent* { return new CParameterList; }};
const PersistentClass COperation::kClass{"COperation", 1, []() -> Persistent* { return new COperation; }};

namespace {

// The && chain stops at the first registration that returns false, leaving the later classes
// unregistered.
const bool registered = RegisterPersistentClass(CParameter::kClass) &&
                        RegisterPersistentClass(CParameterList::kClass) && RegisterPersistentClass(COperation::kClass);

// A text is a fixed-size field in memory but a string in the stream, so the two directions need
// different calls.
void io_text(Archive& ar, ToolText& field) {
  if (ar.is_storing()) {
    ar.put_string(ToolTextView(field));
  } else {
    SetToolText(field, ar.get_string());
  }
}

}  // namespace

// The cast sends negative ids to the top of the unsigned range: -1 becomes 4294967295 and has no
// value, while 199 is an integer, 200 a real and 400 nothing.
CParameter::ValueType CParameter::TypeOf(std::int32_t id) {
  const auto u = static_cast<std::uint32_t>(id);
  if (u < 200) return ValueType::integer;
  if (u < 400) return ValueType::real;
  return ValueType::none;
}

void CParameter::Serialize(Archive& ar) {
  (void)registered;
  // The id goes first because on loading it decides which value, if any, follows. The member that
  // is not streamed keeps what it held.
  ar.io(m_id);
  switch (TypeOf(m_id)) {
    case ValueType::integer:
      ar.io(m_nValue);
      break;
    case ValueType::real:
      ar.io_finite(m_dValue);
      break;
    case ValueType::none:
      break;
  }
}

COperation::COperation() : m_tool(MakeEmptyTool()), m_tool2(MakeEmptyTool()) {}

void SerializeOperationTool(Archive& ar, ToolRecord& tool) {
  ar.io(tool.reserved);
  ar.io(tool.type);
  // The list order is the stream order, and io_finite is used so that a non-finite size is not
  // accepted on loading.
  for (double* v : {&tool.bodyRadius, &tool.tipRadius, &tool.bodyDiameter, &tool.angle, &tool.fluteLength,
                    &tool.cornerRadius, &tool.bodyDiameter2, &tool.angle2, &tool.height})
    ar.io_finite(*v);
  ar.io(tool.flutes);
  ar.io(tool.material);
  for (ToolText* t :
       {&tool.feed, &tool.speed, &tool.toolNumber, &tool.diameterOffset, &tool.lengthOffset, &tool.description})
    io_text(ar, *t);
  ar.io(tool.metric);
}

void COperation::Serialize(Archive& ar) {
  ar.io(m_strName);
  ar.io(m_nKind);
  // The file keeps no feed units or feed mode of the tools.
  if (ar.is_loading()) m_bToolFeedKnown = false;
  SerializeOperationTool(ar, m_tool);
  SerializeOperationTool(ar, m_tool2);
  // The parameters and toolpath strokes are streamed as owned objects, the geometry strokes below
  // only as references, matching what DeleteContents deletes and what it merely forgets.
  m_params.Serialize(ar, ObjectUse::owned);
  m_strokes.Serialize(ar, ObjectUse::owned);
  m_geometryRefs.Serialize(ar, ObjectUse::reference);
}

namespace {

// A NaN fails the comparisons here and in plausible_coordinate, so it is rejected without a
// separate test.
bool plausible_size(double v) { return v >= 0.0 && v <= kMaxToolpathCoordinate; }
bool plausible_coordinate(double v) { return std::fabs(v) <= kMaxToolpathCoordinate; }

bool plausible_tool(const ToolRecord& tool) {
  // The type must lie from 0 to kToolTypeCount - 1.
  if (tool.type < 0 || tool.type >= kToolTypeCount) return false;
  for (double v : {tool.bodyRadius, tool.tipRadius, tool.bodyDiameter, tool.angle, tool.fluteLength, tool.cornerRadius,
                   tool.bodyDiameter2, tool.angle2, tool.height})
    if (!plausible_size(v)) return false;
  return true;
}

bool plausible_entity(const CEntity& e) {
  // The box is checked for every kind, before the geometry that the kind selects from the union.
  const EntityBox& b = e.m_box;
  for (double v : {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ})
    if (!plausible_coordinate(v)) return false;
  switch (e.m_kind) {
    case ENTITY_LINE:
      for (const geo_point_3d& p : {e.m_line.start, e.m_line.end})
        if (!plausible_coordinate(p.x) || !plausible_coordinate(p.y) || !plausible_coordinate(p.z)) return false;
      return true;
    case ENTITY_ARC:
      for (const geo_point_2d& p : {e.m_arc.start, e.m_arc.end, e.m_arc.centre})
        if (!plausible_coordinate(p.x) || !plausible_coordinate(p.y)) return false;
      return true;
    case ENTITY_FACET:
      for (const geo_point_3f& p : e.m_facet.vertex)
        if (!plausible_coordinate(p.x) || !plausible_coordinate(p.y) || !plausible_coordinate(p.z)) return false;
      return true;
    // CEntity::Serialize accepts unknown kinds and streams no geometry for them; in a toolpath
    // they are refused here.
    default:
      return false;
  }
}

}  // namespace

bool OperationValuesPlausible(const COperation& operation) {
  if (operation.m_nKind != OP_POCKET && operation.m_nKind != OP_PROFILE && operation.m_nKind != OP_FACE_MILL)
    return false;
  // Both tools must pass, even when the operation has no use for the second. An empty toolpath
  // passes the loops below.
  if (!plausible_tool(operation.m_tool) || !plausible_tool(operation.m_tool2)) return false;
  for (const CStroke* s : operation.m_strokes)
    for (const CEntity* e : s->m_entities)
      if (!plausible_entity(*e)) return false;
  return true;
}

bool RestoreToolFeeds(COperation& operation, const ToolDatabase& db) {
  auto restore = [&db](ToolRecord& tool) {
    const ToolRecord* stored = FindStoredTool(db, tool);
    if (!stored) return false;
    // Only the two settings missing from the stream are copied; the rest of the record stays as
    // loaded.
    tool.feedUnits = stored->feedUnits;
    tool.feedMode = stored->feedMode;
    return true;
  };
  // The result for the second tool is ignored: only the machining tool decides whether the feed is
  // known. The flag is never cleared here, so an operation whose feed was already known still
  // returns true when the database lacks its tool.
  restore(operation.m_tool2);
  if (restore(operation.m_tool)) operation.m_bToolFeedKnown = true;
  return operation.m_bToolFeedKnown;
}

void COperation::DeleteContents() {
  // Each list is cleared once its elements are deleted, so a second call finds nothing to delete
  // twice.
  for (CParameter* p : m_params) delete p;
  m_params.clear();
  DeleteStrokes(m_strokes);
  m_geometryRefs.clear();
}

// Removal repeats until the list reports no match, so a stroke referenced twice is dropped both
// times. The cast is needed only because the list holds non-const pointers.
bool COperation::ForgetStroke(const CStroke* stroke) {
  bool found = false;
  while (m_geometryRefs.remove(const_cast<CStroke*>(stroke))) found = true;
  return found;
}
