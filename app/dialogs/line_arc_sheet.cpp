/*
 * Builds the pages of the sheet, ties the point-to-point controls to string and flag members, and
 * keeps the end controls and the picture in step with the sharp-corners check. The constructors
 * register handlers that run later, while the sheet is shown. Edits and clicks on the first two
 * pages raise a page's modified state, and the sheet's Apply handler lowers it again.
 */
#include "app/dialogs/line_arc_sheet.h"

using namespace line_sheet;

namespace {

constexpr int kCoordinates[] = {kStartX, kStartY, kStartZ, kEndX, kEndY, kEndZ};

// Any change of an edit and any click on a check marks the page modified.
void MarkModifiedOnChange(ui::Page& page, std::initializer_list<int> edits, std::initializer_list<int> checks) {
  // The handlers keep a reference to the page that stores them, so the page must stay at its
  // address afterwards.
  for (int id : edits) page.on_change(id, [&page] { page.set_modified(); });
  for (int id : checks) page.on_click(id, [&page] { page.set_modified(); });
}

}  // namespace

CLineDefPt2PtPP::CLineDefPt2PtPP() : CStandardPropertyPage(kPt2PtTemplate) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kChamfer, m_chamfer);
    dx.text(kFilletRadius, m_filletRadius);
    dx.text(kEndZ, m_endZ);
    dx.text(kEndY, m_endY);
    dx.text(kEndX, m_endX);
    dx.text(kStartZ, m_startZ);
    dx.text(kStartY, m_startY);
    dx.text(kStartX, m_startX);
    dx.check(kSharpCorners, m_bSharpCorners);
  });
  on_init([this] { OnInitDialog(); });
  on_click(kSharpCorners, [this] { OnSharpCorners(); });
  MarkModifiedOnChange(*this, {kStartX, kStartY, kStartZ, kEndX, kEndY, kEndZ, kFilletRadius, kChamfer},
                       {kStartRelative, kEndRelative, kSharpCorners});
}

void CLineDefPt2PtPP::OnInitDialog() {
  // Agrees with m_bSharpCorners, which starts at 1; the controls are set directly here, without
  // update_data.
  set_check(kSharpCorners, 1);
  for (int id : {kFilletLabel, kFilletRadius, kChamferLabel, kChamfer}) enable(id, false);
  m_picture.LoadBitmaps(kSharpPicture);
  m_picture.ShowOn(*this, kPicture);
  for (int id : kCoordinates) set_text(id, "0.0000");
  set_text(kFilletRadius, "0.0000");
  set_text(kChamfer, "0.0000");
}

void CLineDefPt2PtPP::OnSharpCorners() {
  m_bSharpCorners = check(kSharpCorners) ? 1 : 0;
  // Clearing the check makes this true, which opens the fillet and chamfer edits.
  const bool ends = m_bSharpCorners == 0;
  for (int id : {kFilletLabel, kFilletRadius, kChamferLabel, kChamfer}) enable(id, ends);
  m_picture.LoadBitmaps(ends ? kRoundedPicture : kSharpPicture);
  m_picture.ShowOn(*this, kPicture);
}

CLineDefAngLenPP::CLineDefAngLenPP() : ui::Page(kAngLenTemplate) { MarkModifiedOnChange(*this, {kStartX}, {}); }

CLineDefinitionPS::CLineDefinitionPS(std::string_view caption, ui::Window* parent, int firstPage)
    : ui::Sheet(caption), m_pParentWnd(parent) {
  // This order defines firstPage: 0 is point to point, 1 angle and length, 4 centre, point and
  // angle. The members are declared in another order.
  add_page(m_pt2Pt);
  add_page(m_angLen);
  add_page(m_arc2PtRadius);
  add_page(m_arc3Pt);
  add_page(m_arcCenStAngle);
  on_click(ui::kApplyId, [this] { OnApply(); });
  if (firstPage > 0) on_init([this, firstPage] { set_active_page(firstPage); });
}

void CLineDefinitionPS::OnApply() {
  if (ui::Page* active = active_page()) active->update_data(true);
  for (int i = 0; i < page_count(); ++i) page(i).set_modified(false);
}
