/*
 * Splits one NC line into its words in a single left-to-right pass, turning the text after a
 * letter into a number with the platform parsers; nothing is kept between lines.
 */
#include "post/nc_words.h"

#include "platform/win/numbers.h"
#include "platform/win/text_file.h"

int ParseIntWord(std::string_view text) { return win::parse_int(text); }

double ParseRealWord(std::string_view text) { return win::parse_double(text); }

NcLineWords ScanNcLine(std::string_view line) {
  NcLineWords w;
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = line[i];
    if (c < 'A' || c > 'Z') continue;
    // For a letter that ends the line, i + 1 equals n, which substr accepts, giving an empty text.
    const std::string_view rest = line.substr(i + 1);
    switch (c) {
      case 'T':
        w.tool = true;
        break;
      case 'G':
        w.hasG = true;
        w.g = ParseIntWord(line.substr(1));
        // Motion is only ever set, so "N10G1X5" reads g as 10 and counts as motion through its X
        // alone.
        if (w.g >= 0 && w.g <= 3) w.motion = true;
        break;
      case 'X':
      case 'Y':
      case 'Z':
      case 'A': {
        const int axis = c == 'X' ? NC_X : c == 'Y' ? NC_Y : c == 'Z' ? NC_Z : NC_A;
        w.hasAxis[axis] = true;
        w.axis[axis] = ParseRealWord(rest);
        w.motion = true;
        break;
      }
      case 'F':
        w.hasF = true;
        w.f = ParseRealWord(rest);
        break;
      case 'I':
      case 'J':
      case 'K': {
        // The letters are consecutive, so I, J and K give 0, 1 and 2.
        const int k = c - 'I';
        w.hasCentre[k] = true;
        w.centre[k] = ParseRealWord(rest);
        break;
      }
      case 'S':
        w.hasS = true;
        w.s = ParseRealWord(rest);
        break;
      default:
        break;
    }
  }
  return w;
}

bool ReadNcLine(std::FILE* in, std::string& line) { return win::read_line(in, line); }
