// The face tool page of ring styles 1 and 2.
#include "plugin/wizard_sheets.h"

#include "model/wizard_state.h"
#include "plugin/pages/page_support.h"
#include "wizard/mesh_records.h"
#include "wizard/step_graph.h"

using namespace ktrhino;
using namespace plugin_pages;

CLRFaceToolPP::CLRFaceToolPP() : CToolPP(IDD_FACE_TOOLS, wizard::FaceToolStepDefaults()) {
  on_init([this] { OnInitDialog(); });
}

void CLRFaceToolPP::OnInitDialog() {
  Layout();
  set_picture(IDC_PAGE_PICTURE,
              g_nRingStyle == RING_TWO_FACES_PARTIAL ? IDB_FACE_TOOLS_STYLE_1 : IDB_FACE_TOOLS_STYLE_2);
  update_data(false);
}

// Gives the document's own face tools by reference, so a change made through it lands there
// directly. The OD page later copies its first tool from these slots.
CToolPP::ToolSlots& CLRFaceToolPP::Slots() { return doc().m_faceTool; }

int CLRFaceToolPP::OnWizardNext() {
  if (!CheckNext()) return -1;
  wizard::ToolStepFields ignored;
  // A result of 0 means the records did not fit, so the user is told and stays on this page.
  if (wizard::AppendFaceRecords(doc(), m_fields, ignored) == 0) {
    say(wizard::kRecordsFull);
    return -1;
  }
  return 0;
}

int CLRFaceToolPP::OnWizardBack() {
  // Without this, going forward again would append this page's records a second time.
  RemoveRecordsOnBack(doc(), STEP_FACE_TOOLS);
  return 0;
}
