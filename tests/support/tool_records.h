// Tool records for tests, built from the fields a test cares about; every other field
// is as MakeEmptyTool leaves it (zero).
#pragma once

#include <cstdint>
#include <string_view>

#include "model/tool_record.h"

namespace testsupport {

// The six text fields of a record, in the record's order.
struct ToolTexts {
  std::string_view feed = "", speed = "", toolNumber = "", diameterOffset = "", lengthOffset = "", description = "";
};

inline void SetTexts(ToolRecord& t, const ToolTexts& texts) {
  SetToolText(t.feed, texts.feed);
  SetToolText(t.speed, texts.speed);
  SetToolText(t.toolNumber, texts.toolNumber);
  SetToolText(t.diameterOffset, texts.diameterOffset);
  SetToolText(t.lengthOffset, texts.lengthOffset);
  SetToolText(t.description, texts.description);
}

// What a test sets of a tool; name the fields with designated initializers.
struct ToolSpec {
  std::int32_t type = 0;    // ToolType
  double diameter = 0;      // D: both body diameters; the body radius is half of it
  double tipRadius = -1;    // d / 2; below 0: the body radius
  double cornerRadius = 0;  // R
  double angle = 0;         // A: both half-angles
  double fluteLength = 0;   // L
  double height = 0;        // H
  std::int32_t flutes = 0;
  std::int32_t material = 0;  // ToolMaterial
  ToolTexts texts{};
  bool millimetres = false;   // metric dimensions, feeds in millimetres
  std::int32_t feedMode = 0;  // ToolFeedMode
};

inline ToolRecord MakeTestTool(const ToolSpec& s) {
  ToolRecord t = MakeEmptyTool();
  t.type = s.type;
  t.bodyDiameter = t.bodyDiameter2 = s.diameter;
  t.bodyRadius = s.diameter / 2;
  t.tipRadius = s.tipRadius < 0 ? t.bodyRadius : s.tipRadius;
  t.cornerRadius = s.cornerRadius;
  t.angle = t.angle2 = s.angle;
  t.fluteLength = s.fluteLength;
  t.height = s.height;
  t.flutes = s.flutes;
  t.material = s.material;
  SetTexts(t, s.texts);
  t.metric = s.millimetres ? 1 : 0;
  t.feedUnits = s.millimetres ? 1 : 0;
  t.feedMode = s.feedMode;
  return t;
}

}  // namespace testsupport
