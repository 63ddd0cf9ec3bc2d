// Resources of the frame tests (scripted and Qt): a form, a tree for a docking bar,
// a menu of two popups and its accelerators, all of frame id 128.
#pragma once

#include "platform/ui/resources.h"

namespace framefixture {

inline constexpr int kFrame = 128;
inline constexpr int kName = 1001, kApply = 1002, kItems = 1003;
inline constexpr int kNew = 57600, kOpen = 57601, kZoomAll = 34004, kIso = 34012, kHelp = 57670, kEnterCmd = 34090;

inline constexpr ui::ControlTemplate kFormControls[] = {
    {kName, ui::Kind::Edit, "", 7, 7, 80, 12},
    {kApply, ui::Kind::Button, "Applica", 7, 24, 50, 14, ui::style::default_button},
};
// 120 x 200 dialog units.
inline constexpr ui::ControlTemplate kTreeControls[] = {{kItems, ui::Kind::Tree, "", 0, 0, 120, 200}};

inline constexpr ui::MenuEntryTemplate kMenuEntries[] = {
    {ui::MenuEntry::Popup, 0, "&File"},
    {ui::MenuEntry::Item, kNew, "&Nuovo\tCtrl+N"},
    {ui::MenuEntry::Item, kOpen, "&Apri"},
    {ui::MenuEntry::End, 0, ""},
    {ui::MenuEntry::Popup, 0, "Visualizza"},
    {ui::MenuEntry::Item, kZoomAll, "Zoom tutto"},
    {ui::MenuEntry::Item, kIso, "Vista isometrica"},
    {ui::MenuEntry::End, 0, ""},
};
inline constexpr ui::MenuTemplate kMenus[] = {{kFrame, kMenuEntries}};
inline constexpr ui::AcceleratorEntry kKeys[] = {{"Ctrl+N", kNew}, {"ctrl+o", kOpen}, {"Enter", kEnterCmd}};
inline constexpr ui::AcceleratorTemplate kAccelerators[] = {{kFrame, kKeys}};

}  // namespace framefixture
