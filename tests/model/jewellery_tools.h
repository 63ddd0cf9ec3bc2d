// The tool set of the program folder's "Karatool.tdb" (examples/): what a jeweller
// needs to start with, in millimetres. The test that checks the committed file
// rebuilds it from here; KARATOOL_WRITE_EXAMPLES=1 makes that test write the file.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

#include "model/tool_record.h"
#include "tests/support/tool_records.h"
#include "platform/win/numbers.h"

namespace testtools {

struct ToolSpec {
  int type;
  double diameter;     // D
  double corner;       // R
  double angle;        // A, half-angle from the axis
  double tipDiameter;  // d (tapered tools)
  double fluteLength;  // L
  int flutes;
  const char* speed;
  const char* feed;  // millimetres per tooth
  std::string description;
};

inline ToolRecord MakeTool(const ToolSpec& s, int number) {
  const double fluteLength = std::round(s.fluteLength * 100) / 100;
  const std::string n = std::to_string(number);
  // Ball and flat tools: the tip is the body (what the tool dialog stores).
  return testsupport::MakeTestTool({.type = s.type,
                                    .diameter = s.diameter,
                                    .tipRadius = s.type == TOOL_CONICAL ? s.tipDiameter / 2 : -1,
                                    .cornerRadius = s.corner,
                                    .angle = s.angle,
                                    .fluteLength = fluteLength,
                                    .height = s.type == TOOL_CONICAL ? fluteLength : 0.0,
                                    .flutes = s.flutes,
                                    .material = TOOL_CARBIDE,
                                    .texts = {s.feed, s.speed, n, n, n, s.description},
                                    .millimetres = true,
                                    .feedMode = FEED_PER_TOOTH});
}

inline std::string mm(double v) { return win::format("%g", v); }

// Engravers are named by their included angle; the record holds the half-angle. The
// cone runs from the 0.1 mm tip to the 3 mm shank.
inline ToolSpec Engraver(double includedAngle) {
  const double half = includedAngle / 2;
  const double length = (1.5 - 0.05) / std::tan(half * 3.141592653589793 / 180.0);
  return {TOOL_CONICAL, 3.0, 0.0,         half,    0.1,
          length,       1,   "24000 RPM", "0.005", "Incisore " + mm(includedAngle) + " gradi punta 0.1"};
}

inline ToolDatabase JewelleryToolSet() {
  ToolDatabase db;
  std::vector<ToolSpec> specs;
  for (double d : {0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.2, 1.5})
    specs.push_back({TOOL_BALL, d, d / 2, 0, 0, std::max(1.0, 3 * d), 2, "24000 RPM", "0.005",
                     "Fresa sferica D" + mm(d) + " mm"});
  for (double d : {0.5, 0.8, 1.0, 1.5, 2.0, 2.5, 3.0})
    specs.push_back({TOOL_FLAT, d, 0, 0, 0, std::max(1.5, 3 * d), 2, d < 1.5 ? "24000 RPM" : "18000 RPM", "0.01",
                     "Fresa piana D" + mm(d) + " mm"});
  for (auto [d, r] : {std::pair{1.0, 0.2}, std::pair{2.0, 0.25}, std::pair{3.0, 0.5}})
    specs.push_back({TOOL_FLAT, d, r, 0, 0, 3 * d, 2, "18000 RPM", "0.01",
                     "Fresa toroidale D" + mm(d) + " R" + mm(r) + " mm"});
  specs.push_back(Engraver(10));
  specs.push_back(Engraver(20));
  for (const ToolSpec& s : specs) db.Insert(MakeTool(s, 0));
  // Tool numbers (and their offset registers) in file order.
  ToolDatabase numbered;
  int number = 1;
  for (int type : ToolDatabase::kFileOrder) {
    for (ToolRecord t : db.tools(type)) {
      const std::string n = std::to_string(number++);
      SetToolText(t.toolNumber, n);
      SetToolText(t.diameterOffset, n);
      SetToolText(t.lengthOffset, n);
      numbered.Append(t);
    }
  }
  return numbered;
}

}  // namespace testtools
