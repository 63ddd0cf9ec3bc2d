// Reads an NC program back into the straight moves a machine makes (G0 and G1 in
// absolute coordinates, X, Y, Z and A), for the along-move checker
// (tests/support/along_move_check.h). Comments in parentheses are skipped; a move
// that starts where an axis is not known yet (the program's first moves) is marked
// unchecked.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/along_move_check.h"

namespace testsupport {

struct NcMoves {
  std::vector<alongmove::MovePoint> points;
  std::vector<bool> rapid;  // by point: reached by a G0 move
  int programStops = 0;     // M00 and M0 words
};

inline NcMoves ReadNcMoves(std::string_view program) {
  NcMoves moves;
  alongmove::MovePoint at;
  bool known[4] = {false, false, false, false};  // X, Y, Z, A
  int motion = -1;
  std::size_t start = 0;
  while (start < program.size()) {
    std::size_t end = program.find('\n', start);
    if (end == std::string_view::npos) end = program.size();
    std::string line(program.substr(start, end - start));
    start = end + 1;
    // Comments out.
    for (std::size_t open = line.find('('); open != std::string::npos; open = line.find('(')) {
      const std::size_t close = line.find(')', open);
      line.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    alongmove::MovePoint next = at;
    bool moved = false, wasKnown = known[0] && known[2] && (known[1] || known[3]);
    for (std::size_t k = 0; k < line.size(); ++k) {
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[k])));
      if (!std::isalpha(static_cast<unsigned char>(letter))) continue;
      const char* from = line.c_str() + k + 1;
      char* stop = nullptr;
      const double v = std::strtod(from, &stop);
      if (stop == from) continue;
      k = static_cast<std::size_t>(stop - line.c_str()) - 1;
      if (letter == 'G' && (v == 0 || v == 1)) motion = static_cast<int>(v);
      if (letter == 'M' && v == 0) ++moves.programStops;
      const int axis = letter == 'X' ? 0 : letter == 'Y' ? 1 : letter == 'Z' ? 2 : letter == 'A' ? 3 : -1;
      if (axis < 0) continue;
      (axis == 0 ? next.x : axis == 1 ? next.y : axis == 2 ? next.z : next.a) = v;
      known[axis] = true;
      moved = true;
    }
    if (!moved || motion < 0) continue;
    next.checked = wasKnown && !moves.points.empty();
    moves.points.push_back(next);
    moves.rapid.push_back(motion == 0);
    at = next;
  }
  return moves;
}

}  // namespace testsupport
