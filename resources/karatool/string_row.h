// A row of the program's string table made from the constant of the code that shows
// the text (its id and text), so that each text is spelled once.
#pragma once

#include "model/message_text.h"
#include "platform/ui/resources.h"
#include "post/post_text.h"

namespace karatool {

constexpr ui::StringEntry StringRow(const MessageText& m) { return {m.id, m.text}; }
// A text of the post-processor: the program's (Italian) one.
constexpr ui::StringEntry StringRow(const PostText& t) { return {t.id, t.program}; }
// The same text as the plug-in shows it (English).
constexpr ui::StringEntry PlugInStringRow(const PostText& t) { return {t.id, t.plugin}; }

}  // namespace karatool
