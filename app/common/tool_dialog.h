// The tool dialog ("Parametri utensile"): the user picks a tool of the database
// "Karatool.tdb" by type, or defines a new one and adds it to the database. On OK it
// fills g_currentTool, which the callers copy where they need it; a rejected OK (a
// check failed) leaves g_currentTool as it was and the dialog open.
//
//   CToolDialog dlg(parent);
//   if (dlg.DoModal() == win::IDOK) use(g_currentTool);
#pragma once

#include <string>

#include "app/common/picture_button.h"
#include "model/tool_record.h"
#include "platform/ui/window.h"

// Template and control ids.
namespace tool_dialog {
inline constexpr int kTemplate = 150;
inline constexpr int kType = 194;          // combo: ball, flat, conical
inline constexpr int kCreateNew = 196;     // check "Crea un nuovo utensile:"
inline constexpr int kDescription = 128;   // edit
inline constexpr int kToolList = 199;      // list of the type's tools
inline constexpr int kPicture = 141;       // picture of the tool type
inline constexpr int kMaterial = 195;      // combo: HSS, Carbide
inline constexpr int kMetric = 205;        // check "Metrico"
inline constexpr int kFluteLength = 201;   // L
inline constexpr int kBodyDiameter = 146;  // D
inline constexpr int kCornerRadius = 203;  // R
inline constexpr int kAngle = 122;         // A
inline constexpr int kTipDiameter = 123;   // d
inline constexpr int kHeight = 124;        // H
inline constexpr int kUnitFirst = 452;     // unit labels 452 to 457
inline constexpr int kUnitLast = 457;
inline constexpr int kToolNumber = 125;
inline constexpr int kDiameterOffset = 126;
inline constexpr int kLengthOffset = 127;
inline constexpr int kFlutes = 129;
inline constexpr int kFeedInches = 321;  // radios: feed units
inline constexpr int kFeedMillimetres = 322;
inline constexpr int kFeed = 130;
inline constexpr int kFeedPerTooth = 448;  // radios 448 to 451: feed mode
inline constexpr int kFeedPerRevolution = 449;
inline constexpr int kFeedPerSecond = 451;
inline constexpr int kSpeed = 131;
inline constexpr int kDelete = 3;  // "Elimina utensile"
// The type's label and the groups of the tool's and of the feed's parameters.
inline constexpr int kTypeLabel = 197, kMaterialLabel = 200, kToolGroup = 212, kFeedGroup = 446;
// Labels of the edits, enabled with them.
inline constexpr int kDescriptionLabel = 198;
inline constexpr int kFluteLengthLabel = 202;
inline constexpr int kBodyDiameterLabel = 145;
inline constexpr int kCornerRadiusLabel = 204;
inline constexpr int kAngleLabel = 206;
inline constexpr int kTipDiameterLabel = 207;
inline constexpr int kHeightLabel = 208;
inline constexpr int kToolNumberLabel = 209;
inline constexpr int kDiameterOffsetLabel = 210;
inline constexpr int kLengthOffsetLabel = 211;
inline constexpr int kFlutesLabel = 213;
inline constexpr int kSpeedLabel = 215;

// Bitmaps of the tool types 0 to 6.
inline constexpr int kTypePictures[kToolTypeCount] = {172, 177, 242, 171, 173, 176, 174};

// Strings: id and the program's own text.
using Text = MessageText;
inline constexpr Text kCornerOverTip{631, "Il raggio di raccordo non può essere maggiore del diametro in punta."};
inline constexpr Text kCornerOverBody{632, "Il raggio di raccordo non può essere maggiore del diametro del gambo."};
inline constexpr Text kBodyNotOverTip{633, "Il diametro del gambo deve essere maggiore del diametro in punta."};
inline constexpr Text kNegativeAngle{634, "L'angolo non può essere inferiore a 0.0."};
inline constexpr Text kInches{712, "pollici"};
inline constexpr Text kMillimetres{713, "mm"};
inline constexpr Text kTypeNames[3] = {{714, "Fresa sferica"}, {715, "Fresa piana"}, {716, "Fresa conica"}};
// The material lines, each padded with blanks to 51 characters.
inline constexpr int kMaterialWidth = 51;
}  // namespace tool_dialog

class CToolDialog : public ui::Window {
 public:
  explicit CToolDialog(ui::Window* parent = nullptr);
  ~CToolDialog() override;

  // Runs the dialog; win::IDOK or win::IDCANCEL (-1 when it cannot be shown).
  int DoModal();

  // The database of the program folder, read once per opening and written on every
  // OK and every deletion. Both false when the file could not be read (or written); a
  // file that exists but could not be read is never written over.
  bool ReadToolFile();
  bool WriteToolFile();
  void FreeToolLists();
  const ToolDatabase& tools() const { return tools_; }

 private:
  void OnInitDialog();
  void OnTypeChange();
  void OnCreateNew();
  void OnMetric();
  void OnSelectTool();
  void OnOK();
  void OnCancel();
  void OnDelete();

  int CurrentType() const;
  // Fills the list with the type's tools and shows the first (or the defaults).
  void FillList(int type);
  void ShowTool(const ToolRecord& tool, bool withMaterial);
  // No tool: dimensions `zero`, numbers 1, the standard feed and speed, `flutes`.
  void ShowBlank(std::string_view zero, std::string_view flutes);
  // A type without tools: the blank fields, units by the working unit.
  void ShowDefaults();
  void ShowUnits(bool metric);
  void EnableFields(bool on);
  // The text of a string of the installed resources, or the program's own.
  static std::string Text(const tool_dialog::Text& text);

  ui::Window* parentWindow_;
  ToolDatabase tools_;
  CPictureButton picture_;
  // The database file exists but could not be read: it is never written over.
  bool unreadable_ = false;
};

// The tool dialog over `parent`: true when the user closed it with OK.
bool ChooseTool(ui::Window* parent);
