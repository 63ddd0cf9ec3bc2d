// The host application: its document and view, the command line, the menu bar, the
// command table and the plug-ins it loads.
//
//   CRhinoApp& app = RhinoApp();
//   app.NewDocument(ON::millimeters);
//   app.ActiveDoc().AddMeshObject(mesh);
//   if (app.LoadPlugIn("/opt/karatool/KTRhino.so")) {
//     app.RunScript(L"! Karatool");
//     app.UnloadPlugIn(*app.PlugIns().front().plugin);
//   }
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/export.h"
#include "platform/host/host_document.h"
#include "platform/host/on_geometry.h"
#include "platform/host/plugin_sdk.h"
#include "platform/ui/menu.h"

// What the user is asked when a command wants objects.
struct ObjectRequest {
  std::wstring prompt;
  unsigned filter = 0;
  int minimum = 1;
  int maximum = 1;                              // 0: any number
  std::vector<const CRhinoObject*> candidates;  // the objects that pass the filter
};
// The user's answer: the chosen objects, or nothing when the user cancelled.
using ObjectPicker = std::function<std::optional<std::vector<const CRhinoObject*>>(const ObjectRequest&)>;

class KTHOST_API CRhinoApp {
 public:
  // A top-level menu a plug-in added.
  struct AddedMenu {
    std::wstring title;
    ui::Menu popup;
    CRhinoPlugIn* plugin;
  };
  // A loaded plug-in library.
  struct LoadedPlugIn {
    std::string path;
    CRhinoPlugIn* plugin;
    // The texts of its information exports, by export name.
    std::vector<std::pair<std::string, std::wstring>> developer;
  };
  struct LoadOptions {
    // The folder to give the plug-in instead of its library's folder.
    std::optional<std::wstring> folder;
  };

  CRhinoApp();
  ~CRhinoApp();
  CRhinoApp(const CRhinoApp&) = delete;
  CRhinoApp& operator=(const CRhinoApp&) = delete;

  // ---- What plug-ins use
  // Adds the popup to the menu bar under the title; its items go to the plug-in's
  // OnMenuCommand. False when the popup is empty or the plug-in is not loaded.
  bool AddMenu(const ui::Menu& popup, const wchar_t* title, CRhinoPlugIn* plugin);
  // Runs a command by its English name (any case); a leading "!" and the blanks after
  // it are dropped. echo: the script is shown on the command line first. False when no
  // command ran (unknown, or another command is running and this one is not
  // transparent); the reason goes to the command line.
  bool RunScript(const wchar_t* script, int echo = 1);
  // The main window as a window of the shared window layer; null in a host that shows
  // no window of the layer.
  ui::Window* MainWnd() const { return nullptr; }
  CRhinoView* ActiveView() { return m_view.get(); }
  CRhinoDoc& ActiveDoc() { return *m_doc; }
  // Appends the text to the command line.
  void Print(const wchar_t* text);

  // ---- The host's own side
  // A new, empty document in the unit system; its view becomes the active view.
  void NewDocument(ON::unit_system units);
  // Loads a plug-in library: checks its exports and their SDK version, finds its one
  // plug-in object, gives it its folder and calls OnLoadPlugIn; then its commands
  // join the command table. False (the library unloaded again, the reason on the
  // command line) when any step fails.
  bool LoadPlugIn(const std::string& path, const LoadOptions& options = {});
  // Calls OnUnloadPlugIn, removes the plug-in's menus and commands and unloads its
  // library. False (nothing done, the reason on the command line) when the plug-in
  // does not allow it, is not loaded, or a command is running.
  bool UnloadPlugIn(CRhinoPlugIn& plugin);
  const std::vector<LoadedPlugIn>& PlugIns() const { return m_plugins; }
  // The command of that English name (any case) among the host's and the loaded
  // plug-ins' commands; null when none.
  CRhinoCommand* FindCommand(std::wstring_view englishName) const;
  // Every command that can run, the host's first, then each plug-in's in load order.
  std::vector<CRhinoCommand*> Commands() const;
  const std::vector<AddedMenu>& MenuBar() const { return m_menus; }
  // Picks the item of that id in the menu bar: the owning plug-in's OnMenuCommand
  // runs. Its result, or nothing when no added menu has the item.
  std::optional<int> ClickMenuItem(int id);
  // Who answers GetObjects; without one every request is cancelled.
  void SetObjectPicker(ObjectPicker picker) { m_picker = std::move(picker); }
  std::optional<std::vector<const CRhinoObject*>> PickObjects(const ObjectRequest& request);
  // Everything printed on the command line so far.
  const std::wstring& CommandLine() const { return m_commandLine; }
  void ClearCommandLine() { m_commandLine.clear(); }
  // The result of the last command that ran; -1 before any.
  int LastCommandResult() const { return m_lastResult; }

 private:
  void Refuse(const std::string& path, std::wstring_view reason);

  std::unique_ptr<CRhinoDoc> m_doc;
  std::unique_ptr<CRhinoView> m_view;
  std::vector<AddedMenu> m_menus;
  std::vector<LoadedPlugIn> m_plugins;
  ObjectPicker m_picker;
  std::wstring m_commandLine;
  int m_running = 0;
  int m_lastResult = -1;
};

// The application object of the process.
KTHOST_API CRhinoApp& RhinoApp();
