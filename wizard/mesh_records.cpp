/*
 * Keeps the pass records as a stack in the document's slots 1 to m_nMeshOps: a record is added
 * after the last one and removed from the end. A toolpath may be held by several slots, by the
 * toolpath entries and by the three running operations, so adding and removing both clear every
 * one of those holders before the slot is overwritten. The Back handling chooses which record
 * types a step owns and peels them off the end.
 */
#include "wizard/mesh_records.h"

#include <algorithm>

#include "model/wizard_state.h"
#include "wizard/step_graph.h"

namespace {

// Takes the slot's path out of every slot and entry that shows it.
void forget_slot_path(CKaratoolDoc& doc, MeshOperation& slot) {
  // A copy is needed because the first loop also resets slot.points; compared through a reference,
  // the path would turn null midway and later holders would be missed.
  const RasterPath points = slot.points;
  if (!points) return;
  for (MeshOperation& op : doc.m_meshOps)
    if (op.points == points) op.points.reset();
  for (RasterPath& entry : doc.m_toolpathPoints)
    if (entry == points) entry.reset();
  for (MeshOperation* running : {&doc.m_roughOp, &doc.m_finishOp, &doc.m_rotaryFinishOp})
    if (running->points == points) running->points.reset();
}

}  // namespace

bool AppendMeshOperation(CKaratoolDoc& doc, const MeshOperation& op) {
  // With -1 the new record would land in slot 0, which must stay empty.
  if (doc.m_nMeshOps < 0) doc.m_nMeshOps = 0;
  if (doc.m_nMeshOps >= kMaxMeshOps) return false;
  MeshOperation& slot = doc.m_meshOps[static_cast<std::size_t>(doc.m_nMeshOps + 1)];
  forget_slot_path(doc, slot);
  slot = op;
  ++doc.m_nMeshOps;
  return true;
}

bool RemoveLastMeshOperation(CKaratoolDoc& doc) {
  if (doc.m_nMeshOps <= 0) return false;
  const int last = std::min(doc.m_nMeshOps, kMaxMeshOps);
  MeshOperation& slot = doc.m_meshOps[static_cast<std::size_t>(last)];
  forget_slot_path(doc, slot);
  slot = MeshOperation{};
  doc.m_nMeshOps = last - 1;
  return true;
}

int RemoveTrailingMeshOperations(CKaratoolDoc& doc, std::initializer_list<int> types) {
  int removed = 0;
  while (doc.m_nMeshOps > 0) {
    const int last = std::min(doc.m_nMeshOps, kMaxMeshOps);
    const int type = doc.m_meshOps[static_cast<std::size_t>(last)].type;
    // Stops at the first other type, even if matching records lie below it: types 5, 1, 8 with {5,
    // 8} lose just the 8.
    if (std::find(types.begin(), types.end(), type) == types.end()) break;
    RemoveLastMeshOperation(doc);
    ++removed;
  }
  return removed;
}

int RemoveRecordsOnBack(CKaratoolDoc& doc, int step) {
  switch (step) {
    case STEP_CALCULATION:
      if (g_nMachiningType == MACHINING_3D) return RemoveTrailingMeshOperations(doc, {MESHOP_TOOL1, MESHOP_TOOL2});
      return RemoveTrailingMeshOperations(doc, {MESHOP_ROTARY_TOOL1, MESHOP_ROTARY_TOOL2});
    case STEP_TOOLS:
    case STEP_FACE_TOOLS:
      if (!TwoSidedRing()) return 0;
      return RemoveTrailingMeshOperations(doc, {MESHOP_FACE1_TOOL1, MESHOP_FACE2_TOOL1, MESHOP_FACE1_TOOL2,
                                                MESHOP_FACE2_TOOL2});
    default:
      return 0;
  }
}
