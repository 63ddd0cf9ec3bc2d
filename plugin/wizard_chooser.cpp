// The chooser of the kind of machining.
#include "plugin/wizard_sheets.h"

#include <algorithm>

#include "model/wizard_state.h"
#include "resources/ktrhino/wizard_ids.h"

// Lets the user pick the kind of machining and keeps the pick in the globals g_nMachiningType,
// g_nRingStyle and g_nSideMode. MakeWizardSheet() later chooses the sheet from the first two.
// Clicks write the globals at once, so Cancel does not bring earlier values back, while opening
// the dialog resets all three. A change of type or ring style ends in Show(), which keeps picture
// and text in step.
const char* const kDescription3D =
    "3D Milling - This style creates toolpath for either 1 side or 2 sided parts.  If 2 sided is selected, the X "
    "axis is considered the rotation axis and Z zero is the center of rotation.";
const char* const kDescriptionRotary =
    "Rotary Milling - This style creates toolpath around the rotation of the X axis only.  The X axis is considered "
    "the rotation axis and Z zero is the center of rotation.";
const char* const kDescriptionRing[3] = {
    "Rotary Only - This style of Ring creation only creates toolpath for cutting around the full outside diameter "
    "of the ring.  There are no side operations.  The material is either Tube or Bar.",
    "Partial Rotary + Both Faces - This style of Ring creation first cuts the partial OD by flipping the fixture "
    "vertical.  Then after the partial OD is compelted, the fixture is positioned horizontally so both sides can be "
    "cut.  No core is required.  Material is flat tablet stock.",
    "Both Faces + Full Rotary - This style of Ring creation uses two setups to make this style of ring.  Both sides "
    "are cut leaving a core in the center so the ring can be placed on a ring arbor fixture for the OD cuts.  "
    "Material is flat tablet stock.",
};

using namespace ktrhino;

namespace {
// Indexed by ring style 0 to 2 like kDescriptionRing, so both arrays must keep the same order.
constexpr int kRingPictures[3] = {IDB_RING_STYLE_0, IDB_RING_STYLE_1, IDB_RING_STYLE_2};
}  // namespace

CWizardTypeDlg::CWizardTypeDlg() : ui::Window(IDD_WIZARD_TYPE) {
  set_exchange([this](ui::DataExchange& dx) { dx.text(IDC_CHOOSER_TEXT, m_strDescription); });
  on_init([this] { OnInitDialog(); });
  on_click(IDC_3D_MILLING, [this] { OnMachiningType(MACHINING_3D); });
  on_click(IDC_ROTARY_MILLING, [this] { OnMachiningType(MACHINING_ROTARY); });
  on_click(IDC_RING_MILLING, [this] { OnMachiningType(MACHINING_RING); });
  // The loop variable is captured by value, so each button keeps its own style; the button ids
  // must be consecutive in style order.
  for (int i = RING_ROTARY_ONLY; i <= RING_TWO_FACES_FULL; ++i)
    on_click(IDC_RING_STYLE_0 + i, [this, i] { OnRingStyle(i); });
  on_click(IDC_ONE_SIDE, [] { g_nSideMode = SIDE_ONE; });
  on_click(IDC_TWO_SIDES, [] { g_nSideMode = SIDE_FRONT_BACK; });
}

void CWizardTypeDlg::OnInitDialog() {
  g_nRingStyle = RING_ROTARY_ONLY;
  g_nSideMode = SIDE_ONE;
  g_nMachiningType = MACHINING_3D;
  check_radio(IDC_3D_MILLING, IDC_RING_MILLING, IDC_3D_MILLING);
  check_radio(IDC_ONE_SIDE, IDC_TWO_SIDES, IDC_ONE_SIDE);
  check_radio(IDC_RING_STYLE_0, IDC_RING_STYLE_2, IDC_RING_STYLE_0);
  enable(IDC_ONE_SIDE);
  enable(IDC_TWO_SIDES);
  for (int i = RING_ROTARY_ONLY; i <= RING_TWO_FACES_FULL; ++i) enable(IDC_RING_STYLE_0 + i, false);
  Show(IDB_3D_MILLING, kDescription3D);
}

void CWizardTypeDlg::Show(int picture, const char* description) {
  set_picture(IDC_CHOOSER_PICTURE, picture);
  m_strDescription = description;
  update_data(false);
}

void CWizardTypeDlg::OnMachiningType(int type) {
  g_nMachiningType = type;
  // The type is an offset from IDC_3D_MILLING, so the radio ids must follow the type values: type
  // 1 checks the id right after it.
  check_radio(IDC_3D_MILLING, IDC_RING_MILLING, IDC_3D_MILLING + type);
  enable(IDC_ONE_SIDE, type == MACHINING_3D);
  enable(IDC_TWO_SIDES, type == MACHINING_3D);
  for (int i = RING_ROTARY_ONLY; i <= RING_TWO_FACES_FULL; ++i) enable(IDC_RING_STYLE_0 + i, type == MACHINING_RING);
  // Keeps the index inside the two ring arrays: a stored 5 shows style 2 and a stored -1 shows
  // style 0, with g_nRingStyle itself unchanged.
  const int style = std::clamp(g_nRingStyle, int{RING_ROTARY_ONLY}, int{RING_TWO_FACES_FULL});
  if (type == MACHINING_3D) Show(IDB_3D_MILLING, kDescription3D);
  if (type == MACHINING_ROTARY) Show(IDB_ROTARY_MILLING, kDescriptionRotary);
  if (type == MACHINING_RING) Show(kRingPictures[style], kDescriptionRing[style]);
  // MakeWizardSheet() sets this flag again, which covers a dialog accepted without a click on a
  // type.
  g_bRectangularStock = type == MACHINING_3D ? 1 : 0;
}

// No clamp is needed here, since the style comes from the constructor's loop. It stays stored when
// another type is chosen, so a return to ring milling shows it again.
void CWizardTypeDlg::OnRingStyle(int style) {
  g_nRingStyle = style;
  check_radio(IDC_RING_STYLE_0, IDC_RING_STYLE_2, IDC_RING_STYLE_0 + style);
  Show(kRingPictures[style], kDescriptionRing[style]);
}
