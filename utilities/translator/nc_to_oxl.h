// Translation of an NC program (G-code text) into the command language OXL of the
// Vemark milling devices: rapid and feed moves in X, Y, Z and A, arcs in the XY plane,
// feed rates and spindle speeds. Everything else of the program is ignored.
#pragma once

#include "kernel/geo_point.h"
#include "post/nc_words.h"

#include <cstdio>
#include <string>
#include <string_view>

// Rounds half away from zero. Values beyond the range of long are clamped to it.
long RoundToLong(double value);

// The sweep in degrees (0 to 360) of the arc from start to end about centre, counter-
// clockwise for G3 and clockwise for G2; an arc that ends where it starts sweeps 360.
double ArcSweepDegrees(const geo_point_2d& start, const geo_point_2d& end, const geo_point_2d& centre, int g);

inline constexpr std::string_view kOxlPrologue = ";;^DF;!MC0;V50.0;^PA;!ZM0;!ZEA0.0;!RC4;!MC1;\r\n";
inline constexpr std::string_view kOxlEpilogue = "!MC0;^DF;\r\n";

// Translates line by line. Each call appends the device commands of one NC line to out.
// A value the device's 32-bit words cannot hold is refused: the call returns false and
// error() says which line and word.
class OxlTranslator {
 public:
  bool TranslateLine(std::string_view line, std::string& out);
  const std::string& error() const { return m_error; }

 private:
  bool AppendDeviceWord(std::string& out, char letter, double value, double scale);
  bool AppendAxisWords(std::string& out);

  double m_current[NC_AXES] = {kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition};
  double m_previous[NC_AXES] = {kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition, kNcUnknownPosition};
  double m_centre[3] = {0.0, 0.0, 0.0};
  double m_feed = 1800.0;
  double m_deviceSpeed = 1800.0;
  double m_lastDeviceSpeed = kNcUnknownPosition;
  int m_modalG = -1;
  double m_spindle = 0.0;
  long m_lineNumber = 0;
  std::string m_error;
};

// Translates the whole input into the output: prologue, the commands of every line,
// epilogue, with CR LF line ends. Returns false (with a message in *error) when a value
// is out of the device's range or reading or writing failed; the output is then
// incomplete and must not be kept.
bool TranslateNcToOxl(std::FILE* in, std::FILE* out, std::string* error = nullptr);
