// The words of one NC program line, as the cycle-time estimate and the NC-to-OXL
// translator read them. Both readers scan a line the same way:
// - every upper-case word letter counts wherever it stands, also inside a comment, and
//   its value is the number that follows it (text that is not a number gives 0);
// - "G" takes its number from the second character of the line, not from the text
//   after the letter, so "N10G1" reads G10;
// - a line counts as a motion line when it holds G0 to G3 or an axis word.
// Lines are read whole, with any line end (LF, CR LF or CR) and without a length limit.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The whole-number and the decimal value of the text after a word letter.
int ParseIntWord(std::string_view text);
double ParseRealWord(std::string_view text);

// A position or an axis not yet seen in the program.
inline constexpr double kNcUnknownPosition = -99999000000.0;

enum NcAxis : int { NC_X = 0, NC_Y = 1, NC_Z = 2, NC_A = 3, NC_AXES = 4 };

struct NcLineWords {
  bool tool = false;    // a T word
  bool motion = false;  // G0 to G3, or an axis word
  bool hasG = false;
  int g = 0;
  bool hasAxis[NC_AXES] = {false, false, false, false};
  double axis[NC_AXES] = {0.0, 0.0, 0.0, 0.0};
  bool hasF = false;
  double f = 0.0;
  bool hasCentre[3] = {false, false, false};  // I, J, K
  double centre[3] = {0.0, 0.0, 0.0};
  bool hasS = false;
  double s = 0.0;
};

// The words of one line (without its line end). A letter given more than once keeps
// its last value.
NcLineWords ScanNcLine(std::string_view line);

// Reads the next line of an NC program into line, without its line end. Returns false
// at the end of the file.
bool ReadNcLine(std::FILE* in, std::string& line);
