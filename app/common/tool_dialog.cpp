/*
 * Runs the dialog that picks, defines and deletes tools, and hands the result over in
 * g_currentTool. Opening reads the database into tools_, and the handlers work on that copy: a
 * change of type refills the list, a selection fills the edits, and OK parses the edits, checks
 * them and writes the file. The list's rows stand in the order of tools_.tools(type), so a row
 * number serves directly as an index. OK and Cancel both empty the copy before they end the
 * dialog.
 */
#include "app/common/tool_dialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "model/cam_settings.h"
#include "platform/ui/services.h"
#include "platform/ui/table_text.h"
#include "platform/win/numbers.h"

using namespace tool_dialog;

namespace {

// The edits and their labels (kNoId: none), enabled only while a new tool is defined.
struct Field {
  int edit, label;
};
constexpr Field kFields[] = {
    {kDescription, kDescriptionLabel},
    {kFluteLength, kFluteLengthLabel},
    {kBodyDiameter, kBodyDiameterLabel},
    {kCornerRadius, kCornerRadiusLabel},
    {kAngle, kAngleLabel},
    {kTipDiameter, kTipDiameterLabel},
    {kHeight, kHeightLabel},
    {kToolNumber, kToolNumberLabel},
    {kDiameterOffset, kDiameterOffsetLabel},
    {kLengthOffset, kLengthOffsetLabel},
    {kFlutes, kFlutesLabel},
    {kFeed, ui::kNoId},
    {kSpeed, kSpeedLabel},
};
// Fields ball and flat tools do not have.
constexpr Field kTaperFields[] = {{kAngle, kAngleLabel}, {kHeight, kHeightLabel}, {kTipDiameter, kTipDiameterLabel}};

std::string fixed5(double v) { return win::format("%.5f", v); }

std::string material_line(const char* name) {
  std::string line = name;
  line.resize(kMaterialWidth, ' ');
  return line;
}

}  // namespace

CToolDialog::CToolDialog(ui::Window* parent) : ui::Window(kTemplate), parentWindow_(parent) {
  on_init([this] { OnInitDialog(); });
  on_sel_change(kType, [this] { OnTypeChange(); });
  on_click(kCreateNew, [this] { OnCreateNew(); });
  on_click(kMetric, [this] { OnMetric(); });
  on_sel_change(kToolList, [this] { OnSelectTool(); });
  on_double_click(kToolList, [this](int item) {
    // The row is selected first because OnSelectTool works from the list's selection, and OnOK
    // then reads the edits it filled.
    set_selection(kToolList, item);
    OnSelectTool();
    OnOK();
  });
  on_click(kDelete, [this] { OnDelete(); });
  on_ok([this] { OnOK(); });
  on_cancel([this] { OnCancel(); });
}

CToolDialog::~CToolDialog() = default;

int CToolDialog::DoModal() { return run_modal(parentWindow_); }

std::string CToolDialog::Text(const tool_dialog::Text& text) { return ui::table_text(text.id, text.text); }

// ---- The database

bool CToolDialog::ReadToolFile() {
  const std::string path = ToolDatabasePath();
  const bool read = tools_.Read(path);
  std::error_code ec;
  // A file that does not exist leaves the flag false, so a new database may be written. A file
  // that exists but failed to read sets it, since writing would replace its tools with whatever
  // the lists hold. The error code keeps exists() from throwing.
  unreadable_ = !read && std::filesystem::exists(path, ec);
  return read;
}

bool CToolDialog::WriteToolFile() {
  if (unreadable_) return false;
  return tools_.Write(ToolDatabasePath());
}

void CToolDialog::FreeToolLists() { tools_.Clear(); }

// ---- Showing

int CToolDialog::CurrentType() const { return std::clamp(selection(kType), 0, kToolTypeCount - 1); }

void CToolDialog::ShowUnits(bool metric) {
  const std::string unit = Text(metric ? kMillimetres : kInches);
  for (int id = kUnitFirst; id <= kUnitLast; ++id) set_text(id, unit);
}

void CToolDialog::ShowTool(const ToolRecord& t, bool withMaterial) {
  set_text(kAngle, fixed5(t.angle));
  set_text(kCornerRadius, fixed5(t.cornerRadius));
  set_text(kBodyDiameter, fixed5(t.bodyDiameter));
  set_text(kFluteLength, fixed5(t.fluteLength));
  set_text(kHeight, fixed5(t.height));
  // The record holds a radius and the edit a diameter: 1.5 is shown as 3.00000, and OnOK halves it
  // again.
  set_text(kTipDiameter, fixed5(2 * t.tipRadius));
  set_text(kDescription, ToolTextView(t.description));
  set_text(kToolNumber, win::format("%d", win::parse_int(ToolTextView(t.toolNumber))));
  set_text(kDiameterOffset, win::format("%d", win::parse_int(ToolTextView(t.diameterOffset))));
  set_text(kLengthOffset, win::format("%d", win::parse_int(ToolTextView(t.lengthOffset))));
  set_text(kFeed, ToolTextView(t.feed));
  set_text(kSpeed, ToolTextView(t.speed));
  set_text(kFlutes, win::format("%d", t.flutes));
  check_radio(kFeedInches, kFeedMillimetres, t.feedUnits == 0 ? kFeedInches : kFeedMillimetres);
  // The radios' ids are consecutive, so the mode is an offset: 2 checks 450. A stored value out of
  // range is clamped: 7 checks 451.
  check_radio(kFeedPerTooth, kFeedPerSecond, kFeedPerTooth + std::clamp(t.feedMode, 0, 3));
  set_check(kMetric, t.metric ? 1 : 0);
  ShowUnits(t.metric != 0);
  if (withMaterial) set_selection(kMaterial, t.material == 0 ? 0 : 1);
}

void CToolDialog::ShowBlank(std::string_view zero, std::string_view flutes) {
  for (int id : {kAngle, kCornerRadius, kBodyDiameter, kHeight, kFluteLength, kTipDiameter}) set_text(id, zero);
  set_text(kDescription, "");
  for (int id : {kToolNumber, kDiameterOffset, kLengthOffset}) set_text(id, "1");
  set_text(kFeed, "0.002");
  set_text(kSpeed, "5000 RPM");
  set_text(kFlutes, flutes);
}

void CToolDialog::ShowDefaults() {
  ShowBlank(fixed5(0), "2");
  check_radio(kFeedInches, kFeedMillimetres, g_units == UNITS_MM ? kFeedMillimetres : kFeedInches);
  check_radio(kFeedPerTooth, kFeedPerSecond, kFeedPerTooth);
  set_check(kMetric, g_units == UNITS_MM ? 1 : 0);
  ShowUnits(g_units == UNITS_MM);
}

// Shows the first tool without touching the material. For a type without tools the edits stay as
// they are, so a caller that wants the defaults calls ShowDefaults itself, as OnTypeChange does.
void CToolDialog::FillList(int type) {
  clear_items(kToolList);
  for (const ToolRecord& t : tools_.tools(type)) add_item(kToolList, ToolTextView(t.description));
  if (!tools_.tools(type).empty()) {
    set_selection(kToolList, 0);
    ShowTool(tools_.tools(type).front(), false);
  }
}

void CToolDialog::EnableFields(bool on) {
  for (const Field& f : kFields) {
    enable(f.edit, on);
    if (f.label != ui::kNoId) enable(f.label, on);
  }
  enable(kMetric, on);
  enable(kMaterial, on);
  for (int id = kUnitFirst; id <= kUnitLast; ++id) enable(id, on);
}

// ---- Handlers

void CToolDialog::OnInitDialog() {
  // The fields' starting texts.
  ShowBlank("0.000", "1");
  set_check(kMetric, 0);
  set_check(kCreateNew, 0);

  tools_.Clear();
  picture_.LoadBitmaps(kTypePictures[0]);
  picture_.ShowOn(*this, kPicture);
  EnableFields(false);

  clear_items(kType);
  for (const tool_dialog::Text& name : kTypeNames) add_item(kType, Text(name));
  set_selection(kType, 0);
  check_radio(kFeedInches, kFeedMillimetres, g_units == UNITS_MM ? kFeedMillimetres : kFeedInches);
  check_radio(kFeedPerTooth, kFeedPerSecond, kFeedPerTooth);
  ShowUnits(false);
  clear_items(kMaterial);
  add_item(kMaterial, material_line("HSS"));
  add_item(kMaterial, material_line("Carbide"));
  set_selection(kMaterial, 0);

  // Without a readable database the list stays empty and the starting texts remain; a new tool can
  // still be defined.
  if (ReadToolFile()) FillList(0);
  set_focus(kPicture);
}

void CToolDialog::OnTypeChange() {
  const int type = CurrentType();
  clear_items(kToolList);
  picture_.LoadBitmaps(kTypePictures[type]);
  picture_.ShowOn(*this, kPicture);
  FillList(type);
  if (tools_.tools(type).empty()) ShowDefaults();
  set_selection(kToolList, 0);
}

void CToolDialog::OnCreateNew() {
  if (check(kCreateNew)) {
    EnableFields(true);
    enable(kToolList, false);
    // The edits keep the texts of the tool shown last as a starting point. Dropping the selection
    // leaves OnDelete without a row to remove.
    set_selection(kToolList, -1);
    // Must follow EnableFields(true), which has just enabled these fields too.
    if (CurrentType() == TOOL_BALL || CurrentType() == TOOL_FLAT) {
      for (const Field& f : kTaperFields) {
        enable(f.edit, false);
        enable(f.label, false);
      }
    }
    return;
  }
  EnableFields(false);
  enable(kToolList, true);
  // The list's first tool is selected again, and shown, so that the fields and the
  // selection agree.
  const auto& list = tools_.tools(CurrentType());
  if (!list.empty()) {
    set_selection(kToolList, 0);
    ShowTool(list.front(), true);
  }
}

void CToolDialog::OnMetric() { ShowUnits(check(kMetric) != 0); }

void CToolDialog::OnSelectTool() {
  const int sel = selection(kToolList);
  const auto& list = tools_.tools(CurrentType());
  // Also covers an empty list, on which OnTypeChange still selects row 0.
  if (sel < 0 || static_cast<std::size_t>(sel) >= list.size()) return;
  ShowTool(list[static_cast<std::size_t>(sel)], true);
}

void CToolDialog::OnOK() {
  // The new tool is built apart: g_currentTool changes only when every check passed.
  ToolRecord t = g_currentTool;
  const double D = win::parse_double(text(kBodyDiameter));
  const double d = win::parse_double(text(kTipDiameter));
  const double A = win::parse_double(text(kAngle));
  const double R = win::parse_double(text(kCornerRadius));
  t.type = CurrentType();
  t.bodyRadius = D / 2;
  t.tipRadius = d / 2;
  t.bodyDiameter = D;
  t.angle = A;
  t.height = win::parse_double(text(kHeight));
  t.fluteLength = win::parse_double(text(kFluteLength));
  t.cornerRadius = R;

  // Reports the failed check and moves the focus; as end() is not called, the dialog stays open.
  auto reject = [this](const tool_dialog::Text& message, int focusId) {
    ui::message_box(Text(message));
    set_focus(focusId);
  };
  // Grows with R, so that sizes equal but for rounding pass: R = 3 allows 4e-7.
  const double tolR = (std::fabs(R) + 1.0) * 1e-7;
  // An angle up to 1e-7 counts as no taper. A tapered tool's corner must fit the tip. Without
  // taper the corner must fit the body, and the typed tip is replaced by the body: D = 10, d = 4,
  // A = 0, R = 2 gives a tip radius of 5. A tapered tool without a corner needs a body wider than
  // its tip: D = 6, d = 6, A = 5 is rejected.
  if (R > 0 && A > 1e-7) {
    if (R > t.tipRadius + tolR) return reject(kCornerOverTip, kTipDiameter);
  } else if (R > 0) {
    if (R > t.bodyRadius + tolR) return reject(kCornerOverBody, kBodyDiameter);
    t.tipRadius = t.bodyRadius;
  } else if (A <= 1e-7) {
    t.tipRadius = t.bodyRadius;
  } else if (t.tipRadius + (std::fabs(t.tipRadius) + 1.0) * 1e-7 >= t.bodyRadius) {
    return reject(kBodyNotOverTip, kTipDiameter);
  }
  // Needed for tapered tools, whose corner was compared with the tip only: D = 4, d = 10, A = 5, R
  // = 3 passes above (3 against 5) and fails here (3 against 2).
  if (R > t.bodyRadius) return reject(kCornerOverBody, kCornerRadius);
  // For other types a negative angle is accepted; the checks above treated it as no taper.
  if (t.type == TOOL_CONICAL && A < 0) return reject(kNegativeAngle, kAngle);

  t.bodyDiameter2 = D;
  t.angle2 = A;
  t.material = selection(kMaterial);
  SetToolText(t.toolNumber, text(kToolNumber));
  SetToolText(t.diameterOffset, text(kDiameterOffset));
  SetToolText(t.lengthOffset, text(kLengthOffset));
  SetToolText(t.description, text(kDescription));
  SetToolText(t.feed, text(kFeed));
  SetToolText(t.speed, text(kSpeed));
  t.flutes = win::parse_int(text(kFlutes));
  t.feedUnits = check(kFeedInches) ? 0 : 1;
  // The reverse of ShowTool's offset: radio 450 gives mode 2. A result below the first radio
  // becomes 0.
  t.feedMode = std::max(checked_radio(kFeedPerTooth, kFeedPerSecond) - kFeedPerTooth, 0);
  t.metric = check(kMetric) ? 1 : 0;
  g_currentTool = t;
  g_currentToolFeedKnown = true;

  // Without the check mark the tool goes to g_currentTool only, and edited values do not enter the
  // database. The insertion must precede the write, and the lists may be freed only after it, or
  // the file would lose tools.
  if (check(kCreateNew)) tools_.Insert(g_currentTool);
  WriteToolFile();
  FreeToolLists();
  end(win::IDOK);
}

void CToolDialog::OnCancel() {
  FreeToolLists();
  end(win::IDCANCEL);
}

void CToolDialog::OnDelete() {
  const int sel = selection(kToolList);
  const int type = CurrentType();
  if (sel < 0 || !tools_.Remove(type, static_cast<std::size_t>(sel))) return;
  // Written at once, so a later Cancel does not bring the tool back. The refill then makes rows
  // and indices agree again.
  WriteToolFile();
  FillList(type);
}

bool ChooseTool(ui::Window* parent) { return CToolDialog(parent).DoModal() == win::IDOK; }
