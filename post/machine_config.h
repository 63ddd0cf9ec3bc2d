// A machine configuration (".cfg" in the "Post Processors" folder): a profile file that
// describes one milling machine for the NC writer. Keys a writer does not touch keep
// their values.
//
//   [FILENAME]   Extension            extension of the NC files, without the point
//   [MACRO]      Filename             macro file in "Post Processors"
//   [PARAMETERS] Delimiter            word delimiter: "0" none, "1" blank, "2" tab, else the text
//                UseBlockNumbers      0/1, kept for the machine; changes nothing in the output
//                UseCoolant           0/1: coolant on and off codes
//                CoreMillFeedrate     text given to the macros as nc_feed$
//                CoreCavityDepth      depth of the core cavity below the stock top
//                TrapShortXYMoves     1 splits short XY moves (3-axis output)
//                SizeShortXYMoves     length limit of that splitting
//   [SECONDARY]  Filename             follow-on program in "Post Processors"
//   [AXIS]       X, Y, Z, A           axis letters
//                XMultiplier ...      axis multipliers
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "post/post_text.h"

// Axis indexes of the letter and multiplier pairs.
enum MachineAxis : int { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2, AXIS_A = 3 };
inline constexpr int kMachineAxes = 4;

// Characters of each kind of key. The axis letters and multipliers are read as at
// most kAxisLetterMax and kAxisMultiplierMax characters; every other text is read
// whole, and a save refuses a text longer than kConfigTextMax (the longest file name,
// and a macro string slot).
inline constexpr std::size_t kConfigTextMax = 255;
inline constexpr std::size_t kAxisLetterMax = 3;
inline constexpr std::size_t kAxisMultiplierMax = 9;

// Why a save was refused: a value the key cannot hold (the key, its section).
inline constexpr PostText kConfigTextTooLong{
    0, "Il valore di \"%s\" ([%s]) è troppo lungo per la configurazione: non viene salvato.",
    "The value of \"%s\" ([%s]) is too long for the configuration: it is not saved."};

// Every key as the text read (defaults for missing keys).
struct MachineConfig {
  std::string extension;
  std::string macroFile;
  std::string delimiter;
  std::string useBlockNumbers = "0";
  std::string useCoolant = "0";
  std::string coreMillFeedrate = "10";
  std::string coreCavityDepth = "2.54";
  std::string trapShortXYMoves = "0";
  std::string sizeShortXYMoves = "1.0";
  std::string secondaryFile;
  std::array<std::string, kMachineAxes> axisLetters{"X", "Y", "Z", "A"};
  std::array<std::string, kMachineAxes> axisMultipliers{"1.0", "1.0", "1.0", "1.0"};
};

// The axis letters and the key names of their multipliers, in the order X, Y, Z, A.
inline constexpr std::array<std::string_view, kMachineAxes> kAxisKeys{"X", "Y", "Z", "A"};
inline constexpr std::array<std::string_view, kMachineAxes> kAxisMultiplierKeys{"XMultiplier", "YMultiplier",
                                                                                "ZMultiplier", "AMultiplier"};

// Reads every key of the file (a missing file gives the defaults).
MachineConfig ReadMachineConfig(const std::string& path);

// Writes what the configuration dialog saves: every key but the two short-move keys,
// the flags as 0 or 1, the core numbers and the multipliers as numbers with four
// decimals, everything else as it stands. When the file has neither short-move key,
// those of `source` (the file the configuration was read from) are copied, so a
// configuration saved under a new name keeps its splitting; a file that has them keeps
// its own. The file is replaced once, with every key: false (the reason in *error, the
// file as it was) when it exists but cannot be read, is read-only, or could not be
// written, or when a value would not read back whole (kConfigTextTooLong names its
// key): a text longer than kConfigTextMax, an axis letter longer than kAxisLetterMax,
// a multiplier whose first kAxisMultiplierMax characters give another number.
bool WriteMachineConfig(const std::string& path, const MachineConfig& config, const std::string& source,
                        std::string* error = nullptr);

// The word delimiter a "Delimiter" text gives: "0" none, "1" a blank, "2" a tab, any
// other first character the whole text. The plug-in (codes false) takes every other
// text as it stands, but reads "0", "1" and "2" alone as the codes.
std::string DecodeDelimiter(std::string_view text, bool codes = true);

// "Post Processors" folder of the program folder, with a trailing separator.
std::string PostFolderPath();
