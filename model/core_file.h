// The core model of two-sided ring milling: the STL file to load inside the ring, or
// none. Whether a core is used is the explicit flag `none`; the text is what the
// settings hold and the steps show. Every writer goes through assign(), where "",
// "None" and "Nessuno" (the texts the settings, the steps and the plug-in use for "no
// core") all set `none`.
#pragma once

#include <string>
#include <string_view>

struct CoreFileChoice {
  std::string text;  // the full path of the core STL file, or the "no core" text
  bool none = true;  // no core model is used

  void assign(std::string_view value);
  // True for the texts that mean "no core": empty or blank, "None", "Nessuno" (any case).
  static bool means_none(std::string_view value);
};
