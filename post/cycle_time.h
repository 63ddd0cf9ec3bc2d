// Cycle-time estimate: how many minutes a machine needs for the feed and rapid moves
// of an NC program.
#pragma once

#include "platform/win/file_dialog.h"
#include "post/nc_words.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Sums the moves of a program line by line.
//
// A feed or rapid move (modal G0 or G1) adds its 3-D length: G1 at the feed (per
// minute), G0 at 200 units per minute. A change of A adds the travel of the rotary axis
// at the radius Z, at the feed, for G0 as well as G1. The first counted move only fixes
// the start. Arcs (G2, G3) add nothing. Before the first G word no move counts; a feed
// of 0 or below is ignored, so the time stays finite and positive.
class CycleTimeEstimator {
 public:
  void AddLine(std::string_view line);
  // Reads a program to its end; false when reading failed.
  bool AddFile(std::FILE* in);

  double Minutes() const { return m_minutes; }
  double Distance() const { return m_distance; }

 private:
  double m_current[NC_AXES] = {kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition};
  double m_previous[NC_AXES] = {kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition};
  double m_feed = 50.0;
  int m_modalG = -1;
  bool m_started = false;
  double m_distance = 0.0;
  double m_minutes = 0.0;
};

// The texts of the estimate's two messages; "%f" in the result stands for the minutes.
struct CycleTimeTexts {
  std::string_view result;
  std::string_view notFound;
};
inline constexpr CycleTimeTexts kCycleTimeTexts{"Tempo previsto = %f minuti.", "File non trovato!"};
inline constexpr CycleTimeTexts kCycleTimeTextsEnglish{"Cycle Time = %f mins.", "File not found!"};

// Reads the open program to its end and shows the estimated minutes in an
// information box.
void SumCycleTime(std::FILE* in, const CycleTimeTexts& texts = kCycleTimeTexts);

// Estimates the program at path. An empty path, or one that does not open, lets the
// user pick the file; Cancel, or a picked file that does not open, shows the
// not-found message.
void EstimateCycleTime(const std::string& path, const CycleTimeTexts& texts = kCycleTimeTexts);

// The open-file dialog of the estimate (its request holds the filter); returns the
// chosen path, or nothing when the user cancels. The program installs its dialog;
// without one the dialog counts as cancelled. Returns the hook it replaces.
using CycleTimeFileDialog = std::function<std::optional<std::string>(const win::FileDialogRequest& request)>;
CycleTimeFileDialog SetCycleTimeFileDialog(CycleTimeFileDialog dialog);

inline constexpr std::string_view kCycleTimeFileFilter = "*.* File (*.*)|*.*||";
