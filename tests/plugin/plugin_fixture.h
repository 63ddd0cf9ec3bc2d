// The plug-in loaded into this process's host as the CAD host loads it: from a
// plug-in folder of its own (a temporary folder holding the library and the data
// files), with the scripted window backend answering its windows. The plug-in keeps
// its globals to itself; tests read them through the library's symbol table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/cam_settings.h"
#include "platform/host/host_app.h"
#include "tests/support/library_symbols.h"
#include "tests/support/script_lines.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace plugintest {

using scriptlines::Choose;
using scriptlines::Click;
using scriptlines::Dialog;
using scriptlines::Expect;
using scriptlines::Text;

// "KaratoolCAM.INI" in inches (Units 0) or millimetres (1), same numbers either way.
inline std::string SettingsText(int units) {
  return "[PARAMETERS]\r\nUnits=" + std::to_string(units) +
         "\r\nStartDist=0.100\r\nFixedClearHt=10.0\r\nTolerance=0.001\r\nRasterPixs=25\r\nRotaryOffset=0.1\r\n"
         "FinishStock=0.01\r\nClearHgt=1.5\r\nAirUpFeed=300.0\r\n[Stepover]\r\nFine=0.04\r\nMedium=0.12\r\n"
         "Course=0.25\r\n";
}

// A strip of n unit squares along x in z = 0, as quads.
inline ON_Mesh QuadStrip(int n) {
  ON_Mesh m;
  for (int i = 0; i <= n; ++i) {
    m.AddVertex(static_cast<float>(i), 0, 0);
    m.AddVertex(static_cast<float>(i), 1, 0);
  }
  for (int i = 0; i < n; ++i) m.AddQuad(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
  return m;
}

// A unit square as a quad between two triangles standing on its sides.
inline ON_Mesh MixedMesh() {
  ON_Mesh m;
  m.AddVertex(0, 0, 0), m.AddVertex(1, 0, 0), m.AddVertex(1, 1, 0), m.AddVertex(0, 1, 0), m.AddVertex(0, 0, 1);
  m.AddTriangle(0, 1, 4);
  m.AddQuad(0, 1, 2, 3);
  m.AddTriangle(3, 0, 4);
  return m;
}

class PlugInTest : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    folder_ = dir_.path() / "oreficeria \u00e8";  // a blank and a character beyond ASCII
    std::filesystem::create_directories(folder_ / "Post Processors");
    library_ = Place(folder_);
    WriteSettings(UNITS_INCH);
    app.NewDocument(ON::millimeters);
    app.ClearCommandLine();
    Answer(std::nullopt);
  }

  void TearDown() override {
    while (!app.PlugIns().empty()) {
      const std::string path = app.PlugIns().back().path;
      ASSERT_TRUE(app.UnloadPlugIn(*app.PlugIns().back().plugin));
      std::uintptr_t base;
      EXPECT_FALSE(testsupport::library_base(path, base)) << path << " is still in memory";
    }
    app.SetObjectPicker({});
    ScriptedUiTest::TearDown();
  }

  // A link to the plug-in library in `folder`; its path.
  static std::string Place(const std::filesystem::path& folder) {
    const std::filesystem::path link = folder / "KTRhino.so";
    std::filesystem::create_symlink(KTRHINO_PATH, link);
    return link.string();
  }

  void WriteSettings(int units) { testsupport::write_bytes(File("KaratoolCAM.INI"), SettingsText(units)); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  // The plug-in folder as the plug-in holds it.
  std::string Folder() const { return folder_.string() + "/"; }

  bool Load(const CRhinoApp::LoadOptions& options = {}) { return Load(library_, options); }
  bool Load(const std::string& library, const CRhinoApp::LoadOptions& options = {}) {
    const bool loaded = app.LoadPlugIn(library, options);
    if (loaded) symbols_.emplace(library);
    return loaded;
  }
  CRhinoPlugIn* plugin() const {
    for (const auto& p : app.PlugIns())
      if (p.path == library_) return p.plugin;
    return nullptr;
  }

  // A global of the loaded plug-in, by name.
  template <class T>
  T& Hidden(const char* name) {
    T* p = symbols_ ? symbols_->get<T>(name) : nullptr;
    if (!p) throw std::runtime_error(std::string("the plug-in has no ") + name);
    return *p;
  }

  // Every object request is answered with these objects (all candidates when
  // `all`), or cancelled; the requests are recorded.
  void Answer(std::optional<std::vector<const CRhinoObject*>> objects, bool all = false) {
    app.SetObjectPicker([this, objects,
                         all](const ObjectRequest& r) -> std::optional<std::vector<const CRhinoObject*>> {
      requests.push_back(r);
      if (all) return r.candidates;
      return objects;
    });
  }
  void AnswerAll() { Answer(std::nullopt, true); }

  // Runs a command script without echo; the command's result, -2 when none ran.
  int Run(const wchar_t* script) { return app.RunScript(script, 0) ? app.LastCommandResult() : -2; }

  CRhinoApp& app = RhinoApp();
  std::vector<ObjectRequest> requests;
  testsupport::TempDir dir_;

 private:
  std::filesystem::path folder_;
  std::string library_;
  std::optional<testsupport::LibrarySymbols> symbols_;
};

}  // namespace plugintest
