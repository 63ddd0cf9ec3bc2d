// Texts of the post-processor in the two languages it speaks: Italian in the program,
// English in the plug-in (g_post.flavour decides).
#pragma once

#include <string_view>

struct PostText {
  int id;  // string table id, 0 for a text of our own
  std::string_view program;
  std::string_view plugin;
};

// The text of the running flavour.
std::string_view PostTextOf(const PostText& text);
