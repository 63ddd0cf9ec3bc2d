// The application object of the desktop program, free of any toolkit: the command
// line, the opening of a model named on it, the application's own commands (about
// box, help) and the recent-file list. The frame and the Qt entry build on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/karatool/recent_files.h"
#include "platform/ui/window.h"

class CKaratoolDoc;

namespace karatool {

// The colours the dialogs paint with: the parameter dialogs' background, the
// operation list's background, and the program's palette of 22 entries (the 20
// static colours of the system palette, then those two).
inline constexpr std::uint32_t kStandardDialogColour = 0xBCCFCE;  // (188, 207, 206)
inline constexpr std::uint32_t kOperationTreeColour = 0xD7D79D;   // (215, 215, 157)
inline constexpr std::array<std::uint32_t, 22> kProgramPalette = {0x000000,
                                                                  0x800000,
                                                                  0x008000,
                                                                  0x808000,
                                                                  0x000080,
                                                                  0x800080,
                                                                  0x008080,
                                                                  0xC0C0C0,
                                                                  0xC0DCC0,
                                                                  0xA6CAF0,
                                                                  0xFFFBF0,
                                                                  0xA0A0A4,
                                                                  0x808080,
                                                                  0xFF0000,
                                                                  0x00FF00,
                                                                  0xFFFF00,
                                                                  0x0000FF,
                                                                  0xFF00FF,
                                                                  0x00FFFF,
                                                                  0xFFFFFF,
                                                                  kOperationTreeColour,
                                                                  kStandardDialogColour};

// Help: the program folder's help document (app/common/help_document.h) and what is
// said when it or the desktop's viewer is missing.
inline constexpr std::string_view kHelpMissing = "Il file della guida %s non esiste.";
inline constexpr std::string_view kNoHelpViewer = "Nessun programma del desktop riesce ad aprire la guida:\n%s";

// The title of the print setup's printer dialog.
inline constexpr std::string_view kPrintSetupTitle = "Imposta stampante";

// A later start that could not hand its file to the running copy says so on screen
// (with the reason) and ends with status 1.
inline constexpr std::string_view kHandOverFailed =
    "Karatool è già in esecuzione ma non ha accettato la richiesta: il file non è stato aperto.\n%s";
int ReportFailedHandOver(const std::string& reason);

// The about box: icon, version and build lines, OK.
class CAboutDlg : public ui::Window {
 public:
  CAboutDlg();
};

// What the command line held: the parameters in order, at most ten; a switch
// ("-x") is stored without its dash. Parameters past the tenth are ignored.
class CKaratoolCommandLineInfo {
 public:
  static constexpr int kMaxParams = 10;

  void ParseParam(std::string_view param, bool isSwitch, bool last);
  // args: the program's arguments without the program name.
  void ParseCommandLine(const std::vector<std::string>& args);

  int count() const { return count_; }
  const std::string& param(int i) const { return params_.at(static_cast<std::size_t>(i)); }

 private:
  std::array<std::string, kMaxParams> params_{};
  int count_ = 0;
};

// 1 when at least one command-line parameter was stored (in g_program).
extern std::uint8_t& g_bCmdLineParams;

// Opens the STL model at path into the document's drawing (a model file, ".mdl",
// replaces the document: drawing, operations and their toolpaths) and, when it was read,
// shows it fitted in the isometric view and enables `stepOne`'s "Avanti ->". A failed
// or cancelled read leaves the document as it was (its reader has said why). True
// when the model was read.
bool OpenModelFile(CKaratoolDoc& doc, const std::string& path, ui::Window* stepOne);
// The part after a successful read: fitted, isometric, the document's header and
// model flag set, the operation list filled, `stepOne`'s "Avanti ->" enabled, the
// views updated.
void ShowOpenedModel(CKaratoolDoc& doc, ui::Window* stepOne);

// The question before the document's work is dropped (exit, new, another model).
inline constexpr std::string_view kSaveChangesQuestion =
    "Le lavorazioni e i percorsi utensile di %s non sono stati salvati.\nSalvare le modifiche?";

// Asks before unsaved work of the document goes: Yes saves it (true when it was
// saved), No drops it (true), Cancel keeps everything as it was (false). True at once
// when the document holds nothing unsaved.
bool SaveModifiedDocument(CKaratoolDoc& doc);

// Help: opens the program folder's help document with the desktop's viewer; says so
// when the document or the viewer is missing. False then.
bool OpenHelpFile();

}  // namespace karatool
