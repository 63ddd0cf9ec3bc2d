// The wizard's pass records (the document's m_meshOps, slots 1 to m_nMeshOps, at most
// nine; slot 0 stays empty). The tool steps append them with Next and the Back buttons
// remove them again, so going back and forward never duplicates a record.
#pragma once

#include <initializer_list>

#include "model/document.h"

inline constexpr int kMaxMeshOps = kMeshOpSlots - 1;

// Appends a copy of `op` in the next slot, which is emptied first (a path left there
// by an earlier record leaves every slot and entry that shows it). False, and nothing
// written, when nine records are held already.
bool AppendMeshOperation(CKaratoolDoc& doc, const MeshOperation& op);

// Removes the last record: its toolpath leaves every slot that holds it (the document's
// path entries and running slots included), and the slot is emptied, name included.
// False when there is none.
bool RemoveLastMeshOperation(CKaratoolDoc& doc);

// Removes records from the end while the last one's type is one of `types`; the
// number removed.
int RemoveTrailingMeshOperations(CKaratoolDoc& doc, std::initializer_list<int> types);

// What a Back button removes: step 9 the rotary or 3-D records (types 1 and 2 for
// 3-D milling, 5 and 8 otherwise), steps 12 and 13 on a two-sided ring the face
// records (3, 4, 6, 7). The number removed.
int RemoveRecordsOnBack(CKaratoolDoc& doc, int step);
