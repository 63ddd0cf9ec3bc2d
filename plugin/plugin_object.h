// The plug-in object: what the host knows of the plug-in (id, name, version), the
// load step that fixes the folder of every data file, and the plug-in's menu in the
// host's menu bar, whose items run the plug-in's commands.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/plugin_sdk.h"
#include "platform/ui/menu.h"

// The longest plug-in folder g_szAppDir takes (it held 260 characters with the end).
inline constexpr std::size_t kMaxPlugInFolder = 259;

inline constexpr std::string_view kFolderTooLong =
    "Karatool cannot be loaded: the plug-in folder\n%s\nis longer than 259 characters.";
inline constexpr std::string_view kFolderWithoutSeparator =
    "Karatool cannot be loaded: the plug-in folder\n%s\ndoes not end with a path separator.";

class CKaratoolPlugIn final : public CRhinoUtilityPlugIn {
 public:
  CKaratoolPlugIn();
  ~CKaratoolPlugIn() override;

  ON_UUID GetPlugInId(ON_UUID& id) const override;
  const wchar_t* PlugInName() const override { return L"Karatool"; }
  const wchar_t* PlugInVersion() const override { return m_version; }
  // The plug-in folder becomes g_szAppDir (refused with a message when it does not
  // fit or lacks its trailing separator); the menu joins the host's menu bar. 0 when
  // refused (the host unloads the library), else what the host's own returns.
  int OnLoadPlugIn() override;
  int AllowUnload() const override { return 1; }
  // Items 33000 to 33005 run their command's script; any other id runs nothing.
  // Returns 1 in every case.
  int OnMenuCommand(int id) override;

 private:
  ui::Menu m_menu;
  ON_wString m_version;  // the build's date and time
};

extern CKaratoolPlugIn thePlugIn;

// The script a menu item of the plug-in runs; empty for any other id.
std::wstring_view MenuItemScript(int id);
