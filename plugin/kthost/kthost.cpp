// kthost: loads a plug-in into the host as the CAD host would, builds the host's
// document from STL files, clicks menu items and runs commands, prints what appeared
// on the host's command line, and unloads the plug-in.
//
//   kthost [--units mm|cm|m|in|ft|none] [--select all|none|cancel] [--folder TEXT]
//          PLUGIN [STL ...] [--run SCRIPT | --click ID] ...
//
// Actions run in the order given. --select answers every object request: all
// candidates, none, or cancel. Exit status: 0 when all went well, 1 when the plug-in
// did not load, a file could not be read or a menu item does not exist, 2 on a usage
// error. KARATOOL_UI_SCRIPT names a script that plays the plug-in's windows
// (docs/ui-script.md); its problems make the status non-zero. Without a script the
// windows appear on the screen when there is one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host_app.h"
#include "plugin/kthost/stl_objects.h"
#include "platform/qt/program_ui.h"
#include "platform/ui/ui_script.h"
#include "platform/win/numbers.h"

namespace {

struct Action {
  bool click;
  std::string value;
};

struct Options {
  ON::unit_system units = ON::millimeters;
  std::string select = "all";
  std::optional<std::wstring> folder;
  std::string plugin;
  std::vector<std::string> files;
  std::vector<Action> actions;
};

int usage(const char* why) {
  std::fprintf(stderr,
               "kthost: %s\nusage: kthost [--units mm|cm|m|in|ft|none] [--select all|none|cancel] [--folder TEXT]\n"
               "              PLUGIN [STL ...] [--run SCRIPT | --click ID] ...\n",
               why);
  return 2;
}

std::optional<ON::unit_system> unit_of(std::string_view name) {
  const std::pair<std::string_view, ON::unit_system> units[] = {{"mm", ON::millimeters}, {"cm", ON::centimeters},
                                                                {"m", ON::meters},       {"in", ON::inches},
                                                                {"ft", ON::feet},        {"none", ON::no_unit_system}};
  for (const auto& [n, u] : units)
    if (n == name) return u;
  return std::nullopt;
}

// Prints what the command line gained since the last call.
void flush_command_line(std::size_t& shown) {
  const std::wstring& line = RhinoApp().CommandLine();
  if (line.size() > shown) std::fputs(host::narrow(std::wstring_view(line).substr(shown)).c_str(), stdout);
  shown = line.size();
  std::fflush(stdout);
}

// A screen a user looks at: an X or Wayland display, not Qt's offscreen platform
// (where nobody could answer the plug-in's windows).
bool has_screen() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::string_view(platform) == "offscreen") return false;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool valued = arg == "--units" || arg == "--select" || arg == "--folder" || arg == "--run" ||
                        arg == "--click";
    if (valued && i + 1 >= argc) return usage("an option lacks its value");
    if (arg == "--units") {
      const auto u = unit_of(argv[++i]);
      if (!u) return usage("unknown unit system");
      o.units = *u;
    } else if (arg == "--select") {
      o.select = argv[++i];
      if (o.select != "all" && o.select != "none" && o.select != "cancel") return usage("unknown selection");
    } else if (arg == "--folder") {
      o.folder = host::widen(argv[++i]);
    } else if (arg == "--run") {
      o.actions.push_back({false, argv[++i]});
    } else if (arg == "--click") {
      o.actions.push_back({true, argv[++i]});
    } else if (arg.starts_with("--")) {
      return usage("unknown option");
    } else if (o.plugin.empty()) {
      o.plugin = arg;
    } else {
      o.files.emplace_back(arg);
    }
  }
  if (o.plugin.empty()) return usage("no plug-in named");
  // The plug-in's windows are played by a script when one is named, else shown on the
  // screen; without either they cannot open.
  std::unique_ptr<qtui::ProgramUi> ui;
  if (qtui::ProgramUi::scripted_requested() || has_screen())
    ui = std::make_unique<qtui::ProgramUi>(argc, argv, "kthost");
  if (ui && !ui->ready()) return ui->finish(1);
  const auto finish = [&ui](int status) { return ui ? ui->finish(status) : status; };

  CRhinoApp& app = RhinoApp();
  app.NewDocument(o.units);
  for (const std::string& f : o.files) {
    if (!host::AddStlObject(app.ActiveDoc(), f)) {
      std::fprintf(stderr, "kthost: %s: the file cannot be read\n", f.c_str());
      return finish(1);
    }
  }
  app.SetObjectPicker([mode = o.select](const ObjectRequest& request)
                          -> std::optional<std::vector<const CRhinoObject*>> {
    if (mode == "cancel") return std::nullopt;
    if (mode == "none") return std::vector<const CRhinoObject*>{};
    return request.candidates;
  });

  std::size_t shown = 0;
  CRhinoApp::LoadOptions load;
  load.folder = o.folder;
  if (!app.LoadPlugIn(o.plugin, load)) {
    flush_command_line(shown);
    return finish(1);
  }
  CRhinoPlugIn& plugin = *app.PlugIns().back().plugin;
  std::printf("kthost: loaded \"%s\" version \"%s\"\n", host::narrow(plugin.PlugInName()).c_str(),
              host::narrow(plugin.PlugInVersion()).c_str());

  int status = 0;
  for (const Action& a : o.actions) {
    if (!a.click) {
      app.RunScript(host::widen(a.value).c_str(), 1);
    } else if (a.value.empty() || a.value.find_first_not_of("0123456789") != std::string::npos) {
      std::fprintf(stderr, "kthost: %s: not a menu item id\n", a.value.c_str());
      status = 1;
    } else if (!app.ClickMenuItem(win::parse_int(a.value))) {
      std::fprintf(stderr, "kthost: no menu item %s\n", a.value.c_str());
      status = 1;
    }
    flush_command_line(shown);
  }
  if (app.UnloadPlugIn(plugin)) std::printf("kthost: unloaded\n");
  flush_command_line(shown);
  return finish(status);
}
