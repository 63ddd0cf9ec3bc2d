// Fills the six text fields of a tool record in one call.
#pragma once

#include <string_view>

#include "model/tool_record.h"

namespace testtools {

struct ToolTexts {
  std::string_view feed, speed, toolNumber, diameterOffset, lengthOffset, description;
};

inline void SetTexts(ToolRecord& t, const ToolTexts& texts) {
  SetToolText(t.feed, texts.feed);
  SetToolText(t.speed, texts.speed);
  SetToolText(t.toolNumber, texts.toolNumber);
  SetToolText(t.diameterOffset, texts.diameterOffset);
  SetToolText(t.lengthOffset, texts.lengthOffset);
  SetToolText(t.description, texts.description);
}

}  // namespace testtools
