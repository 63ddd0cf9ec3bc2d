// The tool palette and the style bar of the main frame. The frame holds them as
// members but never creates their windows, so they carry only their settings: the
// palette's borders, columns, bitmaps, commands and tooltips, and the style bar's
// snap-mode choice, which its commands select.
#pragma once

#include <array>
#include <string_view>

struct CPaletteBar {
  static constexpr int kBorder = 5;         // left, right, top and bottom
  static constexpr int kSmallBitmap = 106;  // twelve images of 16 x 15
  static constexpr int kLargeBitmap = 113;  // twelve images of 32 x 30
  static constexpr int kFirstCommand = 601;
  static constexpr std::array<std::string_view, 12> kTooltips{"Gomma",     "Penna",       "Selezione", "Pennelli",
                                                              "Aerografo", "Riempimento", "Linee",     "Contagocce",
                                                              "Lente",     "Rettangolo",  "Cerchio",   "Ovale"};

  static int Bitmap(bool largeButtons) { return largeButtons ? kLargeBitmap : kSmallBitmap; }
  // The tooltip of command 601 to 612; empty for any other.
  static std::string_view Tooltip(int command) {
    const int i = command - kFirstCommand;
    return i >= 0 && i < static_cast<int>(kTooltips.size()) ? kTooltips[static_cast<std::size_t>(i)]
                                                            : std::string_view{};
  }
  // The window is never created: the show/hide command finds nothing to act on.
  bool HasWindow() const { return false; }

  int m_nColumns = 2;
};

struct CStyleBar {
  static constexpr int kSmallBitmap = 3;    // six images of 16 x 15
  static constexpr int kLargeBitmap = 112;  // six images of 32 x 30
  static constexpr int kFirstSnapCommand = 33000;
  static constexpr std::array<std::string_view, 4> kSnapStatus{"Snap all'estremità", "Snap al punto medio",
                                                               "Snap all'intersezione", "Snap al centro"};

  static int Bitmap(bool largeButtons) { return largeButtons ? kLargeBitmap : kSmallBitmap; }
  // Commands 33000 to 33003 select snap entry 0 to 3; false for any other id.
  bool OnSnapCommand(int command) {
    const int entry = command - kFirstSnapCommand;
    if (entry < 0 || entry >= static_cast<int>(kSnapStatus.size())) return false;
    m_nSnapMode = entry;
    return true;
  }
  // The command's check mark: the entry chosen.
  bool IsSnapChecked(int command) const { return m_nSnapMode + kFirstSnapCommand == command; }

  int m_nSnapMode = -1;  // the combo box's selection; none at first
};
