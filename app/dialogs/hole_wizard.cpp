/*
 * Runs the wizard as nested modal loops: each forward button builds the next page as a local
 * object, and the page that built it waits, hidden, until that one returns. The pages pass data
 * through g_holeWizard alone, filling their fields from it on opening and writing to it on the
 * forward button. The pattern and definition pages check a copy first and store it before running
 * the next page, so going back or cancelling later keeps what earlier pages accepted. OK or Cancel
 * on an inner page closes the whole chain.
 */
#include "app/dialogs/hole_wizard.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "platform/ui/services.h"
#include "platform/win/numbers.h"

using namespace hole_wizard;

HoleWizardData g_holeWizard;

namespace {

// One hook serves all pages; null means nobody is told.
CHoleWizardPage::ShowHook g_showHook = nullptr;

constexpr const char* kIntro =
    "The Hole Wizard will step you through the creation of a fully optimized hole creation process.\r\n\r\n"
    "You can create Bolt Circles patterns or partial patterns with the Circular method.\r\n\r\n"
    "You can create Straight hole patterns, Box hole patterns, or Rectangular Array hole patterns with the "
    "Linear method.\r\n\r\n"
    "Both methods support Omitting any number of the individual holes.\r\n\r\n"
    "Select the hole method and press Next.";

constexpr const char* kErrorCaption = "Error";
constexpr const char* kTooManyOmitted = "Omit List can not have more than 50 items!";
constexpr const char* kOmittedOutOfRange = "Omit List items must be hole numbers from 1 to %d!";
constexpr const char* kOverFullCircle = "Number of Holes and Angular Spacing is greater than 360 degrees!";
constexpr const char* kNoBoltDiameter = "The Bolt Circle Diameter must be greater than 0.0!";
constexpr const char* kNoPrimaryDiameter = "The Primary Diameter must be greater than 0.0!";
constexpr const char* kNoStartDistance =
    "The Starting Distance is set at 0.0.  This could cause a collision.  \nDo you wish to continue!";
constexpr const char* kNoNominalDepth = "The Nominal Depth must be greater than 0.0!";

std::string Fixed4(double v) { return win::format("%.4f", v); }

// The number fields of the pattern page (beside the hole count) and of the definition
// page.
constexpr RecordField<HoleWizardData> kPatternFields[] = {
    {kCentreX, FieldRule::Signed, &HoleWizardData::centreX},
    {kCentreY, FieldRule::Signed, &HoleWizardData::centreY},
    {kBoltDiameter, FieldRule::Length, &HoleWizardData::boltDiameter},
    {kStartAngle, FieldRule::Signed, &HoleWizardData::startAngle},
    {kSpacing, FieldRule::Length, &HoleWizardData::spacing},
};
// A row ties a control to its rule and its record member. Binding, showing and reading all use the
// same table, so the three cannot drift apart.
constexpr RecordField<HoleWizardData> kDefinitionFields[] = {
    {kPrimaryDiameter, FieldRule::Length, &HoleWizardData::primaryDiameter},
    {kChamferDistance, FieldRule::Length, &HoleWizardData::chamferDistance},
    {kStartDistance, FieldRule::Length, &HoleWizardData::startDistance},
    {kTopZ, FieldRule::Signed, &HoleWizardData::topZ},
    {kNominalDepth, FieldRule::Length, &HoleWizardData::nominalDepth},
};

// The record's values in the fields, four decimals.
template <std::size_t N>
void ShowFixed4(ui::Window& page, const RecordField<HoleWizardData> (&fields)[N], const HoleWizardData& d) {
  for (const RecordField<HoleWizardData>& f : fields) page.set_text(f.id, Fixed4(d.*f.value));
}

// Returns a view into the caller's text, which must outlive it. The casts to unsigned char are
// needed because std::isspace is undefined for negative values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A whole number and nothing else (blanks aside).
bool ParseHoleNumber(std::string_view piece, long long& value) {
  piece = Trim(piece);
  if (piece.empty()) return false;
  // Index of the first digit: 1 for "+7", 0 for "7". A sign alone then has nothing after it and is
  // refused.
  std::size_t i = piece.front() == '+' || piece.front() == '-' ? 1 : 0;
  if (i == piece.size()) return false;
  for (std::size_t k = i; k < piece.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(piece[k]))) return false;
  // Leading zeros count towards the ten digits, the sign does not. A longer run is refused before
  // it is converted.
  if (piece.size() - i > 10) return false;
  value = win::parse_long(piece);
  return true;
}

}  // namespace

// ---- Page base

CHoleWizardPage::CHoleWizardPage(int templateId, ui::Window* parent, bool hasBack)
    : CStandardDialog(templateId, parent) {
  if (hasBack) on_click(kBack, [this] { end(kBackResult); });
}

void CHoleWizardPage::SetShowHook(ShowHook hook) { g_showHook = hook; }

void CHoleWizardPage::ShowPage(bool shown) {
  // Set before the hook is called, so that PageShown() already agrees with what the hook is told.
  m_bShown = shown;
  show_window(shown);
  if (g_showHook) g_showHook(*this, shown);
}

void CHoleWizardPage::RunNext(CHoleWizardPage& next) {
  // Hidden first, because DoModal returns only when the next page has closed.
  ShowPage(false);
  const int result = next.DoModal();
  // Any other result falls through and shows this page again: kBackResult, but also the -1 of a
  // page that could not be shown.
  if (result == win::IDOK || result == win::IDCANCEL) {
    end(result);
    return;
  }
  ShowPage(true);
}

void CHoleWizardPage::Refuse(int id, const char* text) {
  // The box comes first because it takes the focus; afterwards the whole text is selected, so
  // typing replaces it. The method is called through this-> because the parameter has the same
  // name.
  ui::message_box(text, kErrorCaption, win::MB_OK);
  set_focus(id);
  set_edit_selection(id, 0, static_cast<int>(this->text(id).size()));
}

// ---- Start page

// The start page is the first of the chain: it has no back button.
CHoleWizardStartDlg::CHoleWizardStartDlg(ui::Window* parent) : CHoleWizardPage(kStartTemplate, parent, false) {
  on_init([this] { OnInitDialog(); });
  on_click(kNext, [this] { OnNext(); });
}

void CHoleWizardStartDlg::OnInitDialog() {
  set_text(kIntroText, kIntro);
  check_radio(kCircular, kLinear, g_holeWizard.linearMethod ? kLinear : kCircular);
}

void CHoleWizardStartDlg::OnNext() {
  // Stored before the linear method returns, so the choice is still checked at the next run.
  g_holeWizard.linearMethod = checked_radio(kCircular, kLinear) == kLinear ? 1 : 0;
  // The linear method has no page: the start page stays.
  if (g_holeWizard.linearMethod) return;
  CHoleCircularPatternDlg pattern;
  RunNext(pattern);
}

// ---- Circular pattern page

CHoleCircularPatternDlg::CHoleCircularPatternDlg(ui::Window* parent) : CHoleWizardPage(kPatternTemplate, parent) {
  ExpressionField(kHoleCount, FieldRule::Count);
  BindFields(kPatternFields);
  on_init([this] { OnInitDialog(); });
  on_click(kNext, [this] { OnNext(); });
}

void CHoleCircularPatternDlg::OnInitDialog() {
  m_picture.LoadBitmaps(kPatternBitmap);
  m_picture.ShowOn(*this, kPatternPicture);
  const HoleWizardData& d = g_holeWizard;
  set_text(kHoleCount, win::format("%d", d.holeCount));
  ShowFixed4(*this, kPatternFields, d);
  std::string omitted;
  // Two omitted holes, 3 and 5, become "3,5", a form ReadOmitList accepts again.
  for (int i = 0; i < d.omitCount; ++i) omitted += (i ? "," : "") + win::format("%d", d.omitted[i]);
  set_text(kOmitList, omitted);
  set_focus(kHoleCount);
  set_edit_selection(kHoleCount, 0, static_cast<int>(text(kHoleCount).size()));
}

// Needs the hole count already in the record, since the numbers are checked against it. On a
// refusal the record may be half filled, which is why the caller passes a copy.
bool CHoleCircularPatternDlg::ReadOmitList(HoleWizardData& d) {
  const std::string list = text(kOmitList);
  // Starts from none, so an emptied field clears the list. Entries in the array past omitCount
  // have no meaning.
  d.omitCount = 0;
  if (Trim(list).empty()) return true;
  std::vector<std::string_view> pieces;
  for (std::size_t from = 0;;) {
    const std::size_t comma = list.find(',', from);
    // The pieces are views into the local string, which therefore has to live until they are
    // parsed. After the last comma the length is npos, which takes the rest of the text.
    const std::string_view piece = std::string_view(list).substr(from,
                                                                 comma == std::string::npos ? comma : comma - from);
    // "1,2," and "1, ,2" hold two numbers.
    if (!Trim(piece).empty()) pieces.push_back(piece);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // Checked before anything is stored, because the array has kMaxOmitted slots. Repeated numbers
  // count each time: "3,3" takes two.
  if (pieces.size() > static_cast<std::size_t>(kMaxOmitted)) {
    Refuse(kOmitList, kTooManyOmitted);
    return false;
  }
  for (std::string_view piece : pieces) {
    long long number = 0;
    // With a hole count of 0 no number is in range, so only a list without numbers passes.
    if (!ParseHoleNumber(piece, number) || number < 1 || number > d.holeCount) {
      Refuse(kOmitList, win::format(kOmittedOutOfRange, d.holeCount).c_str());
      return false;
    }
    d.omitted[d.omitCount++] = static_cast<int>(number);
  }
  return true;
}

void CHoleCircularPatternDlg::OnNext() {
  if (!EvaluateExpressionFields()) return;
  // Everything is checked on a copy: a refused page leaves the record as it was.
  HoleWizardData d = g_holeWizard;
  // An empty count field keeps the count from the record. This comes before ReadOmitList, which
  // uses it as the upper limit.
  if (!text(kHoleCount).empty()) d.holeCount = win::parse_int(text(kHoleCount));
  ReadFields(kPatternFields, d);
  if (!ReadOmitList(d)) return;
  // The extra 0.1 lets a full circle with a rounded spacing through: 7 holes at 51.4286 make
  // 360.0002 and pass, while 8 at 46 make 368 and are refused.
  if (d.holeCount * d.spacing > 360.1) {
    Refuse(kSpacing, kOverFullCircle);
    return;
  }
  // Written as a negation so that a NaN is refused as well as zero and negative values.
  if (!(d.boltDiameter > 0.0)) {
    Refuse(kBoltDiameter, kNoBoltDiameter);
    return;
  }
  // Stored before the next page runs, because that page copies the record and writes it back
  // whole.
  g_holeWizard = d;
  CHoleDefinitionDlg definition;
  RunNext(definition);
}

// ---- Hole definition page

CHoleDefinitionDlg::CHoleDefinitionDlg(ui::Window* parent) : CHoleWizardPage(kDefinitionTemplate, parent) {
  BindFields(kDefinitionFields);
  on_init([this] { OnInitDialog(); });
  on_click(kThrough, [this] { OnThrough(); });
  for (int id = kKindFirst; id <= kKindLast; ++id) on_click(id, [this, id] { OnKind(id); });
  on_click(kDefinitionNext, [this] { OnNext(); });
}

// Sets the check, radios and picture from m_bThrough and m_nHoleKind, so handlers change those
// members first and then call this. Kind 3 checks radio 156 + 3 - 1 = 158 and loads bitmap 153; a
// through hole disables the radios and uses entry 0.
void CHoleDefinitionDlg::ShowKind() {
  set_check(kThrough, m_bThrough);
  for (int id = kKindFirst; id <= kKindLast; ++id) enable(id, m_bThrough == 0);
  if (m_bThrough == 0) check_radio(kKindFirst, kKindLast, kKindFirst + m_nHoleKind - 1);
  m_picture.LoadBitmaps(kKindBitmaps[m_bThrough ? 0 : m_nHoleKind]);
  m_picture.ShowOn(*this, kDefinitionPicture);
}

void CHoleDefinitionDlg::OnInitDialog() {
  const HoleWizardData& d = g_holeWizard;
  // A kind outside 1 to 4 counts as a through hole, which keeps the picture index within the
  // table's five entries. The kind member then holds 1, ready for when the check is cleared.
  const bool through = d.holeKind < 1 || d.holeKind > 4;
  m_bThrough = through ? 1 : 0;
  m_nHoleKind = through ? 1 : d.holeKind;
  ShowKind();
  for (const char* name : kHoleTypes) add_item(kHoleType, name);
  set_selection(kHoleType, 0);
  ShowFixed4(*this, kDefinitionFields, d);
  set_focus(kHoleType);
}

void CHoleDefinitionDlg::OnThrough() {
  m_bThrough = check(kThrough) ? 1 : 0;
  // Clearing the check starts again from the first kind.
  m_nHoleKind = 1;
  ShowKind();
}

void CHoleDefinitionDlg::OnKind(int id) {
  // The reverse of the radio choice in ShowKind: control 158 gives kind 3.
  m_nHoleKind = id - kKindFirst + 1;
  ShowKind();
}

void CHoleDefinitionDlg::OnNext() {
  if (!EvaluateExpressionFields()) return;
  HoleWizardData d = g_holeWizard;
  // The two members fold into one number, 0 for a through hole, which OnInitDialog splits again.
  d.holeKind = m_bThrough ? 0 : m_nHoleKind;
  ReadFields(kDefinitionFields, d);
  if (d.primaryDiameter == 0.0) {
    Refuse(kPrimaryDiameter, kNoPrimaryDiameter);
    return;
  }
  // A zero start distance is a question, not a refusal: Yes goes on to the depth check, any other
  // answer returns to the field. A nonzero distance shows no box.
  if (d.startDistance == 0.0 && ui::message_box(kNoStartDistance, "Warning", win::MB_YESNO) != win::IDYES) {
    set_focus(kStartDistance);
    return;
  }
  if (d.nominalDepth == 0.0) {
    Refuse(kNominalDepth, kNoNominalDepth);
    return;
  }
  // Reached only when every check has passed; a return above leaves the record unchanged.
  g_holeWizard = d;
  CHoleCycleDlg cycle;
  RunNext(cycle);
}

// ---- Cycle page: its lists stay empty and "Nuovo" does nothing.

CHoleCycleDlg::CHoleCycleDlg(ui::Window* parent) : CHoleWizardPage(kCycleTemplate, parent) {}
