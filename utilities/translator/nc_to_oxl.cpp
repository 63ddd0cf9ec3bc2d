/*
 * Translates NC lines one at a time into device commands and writes them between a fixed prologue
 * and epilogue. OxlTranslator carries state from line to line: the modal G code, feed, arc centre,
 * and the current and previous axis positions, from which it works out what has changed. One
 * translator must therefore see the lines of a file in order. The first line that fails ends the
 * translation with its message in error().
 */
#include "utilities/translator/nc_to_oxl.h"

#include "platform/win/numbers.h"
#include "utilities/translator/translator_texts.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

void append_fixed(std::string& out, double value, int decimals) {
  // The largest double has 309 digits before the point, so sign, point and the few decimals used
  // here fit as well.
  char buf[400];
  out.append(buf, win::format_fixed(buf, buf + sizeof buf, value, decimals));
}

void append_long(std::string& out, long value) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

bool changed(double current, double previous) { return std::fabs(current - previous) > geo_tol(previous); }

}  // namespace

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The limits are checked first because
// converting a double outside the range of long is undefined; NaN gives 0.
long RoundToLong(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2233720368547758e18) return LONG_MAX;
  if (value <= -9.2233720368547758e18) return LONG_MIN;
  return static_cast<long>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// The result is a positive size; the caller adds the sign for G2. For G3 from 350 to 10 degrees, b
// is not above a, so 360 - (350 - 10) gives 20. Equal angles give 360, a full circle.
double ArcSweepDegrees(const geo_point_2d& start, const geo_point_2d& end, const geo_point_2d& centre, int g) {
  const double a = geo_vector_angle(geo_vector_angle_mode::degrees, &centre, &start);
  const double b = geo_vector_angle(geo_vector_angle_mode::degrees, &centre, &end);
  const double t = geo_tol(a);
  if (g == 3) return b > a + t ? b - a : 360.0 - (a - b);
  return b < a - t ? a - b : 360.0 - (b - a);
}

bool OxlTranslator::AppendDeviceWord(std::string& out, char letter, double value, double scale) {
  const double scaled = value * scale;
  // The device words are 32-bit; a value that does not fit is refused, never wrapped.
  if (!(scaled > INT32_MIN - 0.5 && scaled < INT32_MAX + 0.5)) {
    m_error = win::format("Line %ld: the value %c%g is beyond the range of the device.", m_lineNumber, letter, value);
    return false;
  }
  append_long(out, RoundToLong(scaled));
  return true;
}

// Writes only the axes that moved: X going from 0 to 12.34 with the others unchanged gives
// "X1234". A is written unscaled with four decimals. A failure can leave part of the words in out,
// which TranslateLine cuts off.
bool OxlTranslator::AppendAxisWords(std::string& out) {
  static const char kLetters[NC_AXES] = {'X', 'Y', 'Z', 'A'};
  for (int a = 0; a < NC_AXES; ++a) {
    if (!changed(m_current[a], m_previous[a])) continue;
    out.push_back(kLetters[a]);
    if (a == NC_A) {
      if (!std::isfinite(m_current[a])) {
        m_error = win::format("Line %ld: the value A%g is beyond the range of the device.", m_lineNumber, m_current[a]);
        return false;
      }
      append_fixed(out, m_current[a], 4);
    } else if (!AppendDeviceWord(out, kLetters[a], m_current[a], 100.0)) {
      return false;
    }
  }
  return true;
}

bool OxlTranslator::TranslateLine(std::string_view line, std::string& out) {
  ++m_lineNumber;
  const NcLineWords w = ScanNcLine(line);
  // A tool line is dropped whole, also when a comment holds the letter T.
  if (w.tool) return true;
  // A number beyond any double (1e400) is beyond the device too: it would reach the
  // device file as "inf" or "nan".
  const struct {
    bool present;
    char letter;
    double value;
  } words[] = {{w.hasS, 'S', w.s},
               {w.hasF, 'F', w.f},
               {w.hasAxis[NC_X], 'X', w.axis[NC_X]},
               {w.hasAxis[NC_Y], 'Y', w.axis[NC_Y]},
               {w.hasAxis[NC_Z], 'Z', w.axis[NC_Z]},
               {w.hasAxis[NC_A], 'A', w.axis[NC_A]},
               {w.hasCentre[0], 'I', w.centre[0]},
               {w.hasCentre[1], 'J', w.centre[1]}};
  // Checked before the members are changed, so a refused number never becomes part of the state.
  for (const auto& word : words) {
    if (word.present && !std::isfinite(word.value)) {
      m_error = win::format("Line %ld: the value %c%g is beyond the range of the device.", m_lineNumber, word.letter,
                            word.value);
      return false;
    }
  }
  if (w.hasS) {
    // A spindle line gives the spindle command and nothing else.
    m_spindle = w.s;
    out.append("!RC");
    // S4500 gives 0.00 and S25500 gives 21000 * 9.523809523809524e-05 * 15 = 30.00; speeds below
    // 4500 come out negative.
    append_fixed(out, (m_spindle - 4500.0) * 9.523809523809524e-05 * 15.0, 2);
    out.append(";!MC1;\r\n");
    return true;
  }
  // From here on, words missing from a line keep their earlier values, so a line with only X
  // repeats the last G code and feed.
  if (w.hasG) m_modalG = w.g;
  for (int a = 0; a < NC_AXES; ++a)
    if (w.hasAxis[a]) m_current[a] = w.axis[a];
  for (int k = 0; k < 3; ++k)
    if (w.hasCentre[k]) m_centre[k] = w.centre[k];
  if (w.hasF) {
    m_feed = w.f;
    // A sixtieth of the feed: F600 gives 10.
    m_deviceSpeed = 0.016666666666666666 * m_feed;
  }
  // New axis values stay in m_current while m_previous is unchanged, so the next motion line still
  // sees them as a move.
  if (!w.motion) return true;

  const std::size_t mark = out.size();
  bool ok = true;
  switch (m_modalG) {
    case 0:
      out.append("!VZ30.0;!ZE");
      // Remembered so that the next G1 compares with 30: a feed of F600 is sent again after a
      // rapid move, while F1800 already matches.
      m_lastDeviceSpeed = 30.0;
      ok = AppendAxisWords(out);
      out.append(";\r\n");
      break;
    case 1:
      if (std::fabs(m_deviceSpeed - m_lastDeviceSpeed) > geo_tol(m_lastDeviceSpeed)) {
        out.append("!VZ");
        append_fixed(out, m_deviceSpeed, 1);
        out.append(";");
        m_lastDeviceSpeed = m_deviceSpeed;
      }
      out.append("!ZE");
      ok = AppendAxisWords(out);
      out.append(";\r\n");
      break;
    case 2:
    case 3: {
      const geo_point_2d start{m_previous[NC_X], m_previous[NC_Y]};
      const geo_point_2d end{m_current[NC_X], m_current[NC_Y]};
      const geo_point_2d centre{m_centre[0], m_centre[1]};
      double sweep = ArcSweepDegrees(start, end, centre, m_modalG);
      if (m_modalG == 2) sweep = -sweep;
      out.append("AA");
      ok = AppendDeviceWord(out, 'I', m_centre[0], 1.0);
      out.push_back(',');
      ok = ok && AppendDeviceWord(out, 'J', m_centre[1], 1.0);
      out.push_back(',');
      const std::size_t at = out.size();
      append_fixed(out, sweep, 2);
      // "%-7.2f": left-aligned in seven characters.
      if (out.size() - at < 7) out.append(7 - (out.size() - at), ' ');
      out.append(";\r\n");
      break;
    }
    default:
      break;
  }
  if (!ok) {
    // Removes the half-written command, leaving out as it was before this line.
    out.resize(mark);
    return false;
  }
  for (int a = 0; a < NC_AXES; ++a) m_previous[a] = m_current[a];
  return true;
}

bool TranslateNcToOxl(std::FILE* in, std::FILE* out, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  OxlTranslator translator;
  std::string line, text(kOxlPrologue);
  while (ReadNcLine(in, line)) {
    if (!translator.TranslateLine(line, text)) return fail(translator.error());
    // Text is gathered and written in pieces of at least 65536 bytes, so a failure on a later line
    // can leave earlier output in the file.
    if (text.size() >= 1 << 16) {
      if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return fail(std::string(kTextWriteFailed));
      text.clear();
    }
  }
  // The loop also ends on a read error, which must not pass for the end of the file.
  if (std::ferror(in)) return fail(std::string(kTextReadFailed));
  text.append(kOxlEpilogue);
  // The flush brings out errors that buffered writing has held back, such as a full disk.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0 || std::ferror(out))
    return fail(std::string(kTextWriteFailed));
  return true;
}
