// The plug-in's six host commands. Each is one static object, registered with the
// host while the library loads.
//
//   "Karatool"          the host's meshes into a document of the run's own, then the
//                       machining wizard
//   "KTAbout"           the about box
//   "KTCycleTime"       the cycle-time estimate of an NC file the user picks
//   "KTEditMachList"    the machine list dialog
//   "KTEditMachConfig"  a machine configuration file picked in "Post Processors"
//   "KTEditMachMacro"   a machine macro file picked there, opened in the text editor
//
// Returns: every Execute gives the host's codes, CRhinoCommand::success or
// CRhinoCommand::cancel; only the main command ever cancels.
#pragma once

#include <string_view>

#include "platform/host/plugin_sdk.h"
#include "platform/ui/window.h"

// The main command's texts.
inline constexpr std::wstring_view kUnitsError = L"Karatool Error: Units are not set to millimeters or inches.\n";
inline constexpr std::wstring_view kSelectPrompt = L"Select mesh, surface, or polysurface objects";
// Meshes, surfaces and polysurfaces (of both kinds).
inline constexpr unsigned kMeshSourceFilter = ON::surface_object | ON::mesh_object | ON::polysurface_object |
                                              ON::extrusion_object;
static_assert(kMeshSourceFilter == 0x201028);

class CCommandKaratool final : public CRhinoCommand {
 public:
  ~CCommandKaratool() override = default;
  ON_UUID CommandId() const override;
  const wchar_t* EnglishName() const override { return L"Karatool"; }
  const wchar_t* LocalCommandName() const override { return L"Karatool"; }
  int Execute(const CRhinoCommandContext& context) override { return RunWizardCommand(context); }

  // One run: a new document, the settings in the host's units, the chosen objects'
  // render meshes as facets of one stroke, the model's display list, the wizard.
  // CRhinoCommand::cancel when the host's units are neither millimetres nor inches or no
  // object was chosen; CRhinoCommand::success otherwise.
  int RunWizardCommand(const CRhinoCommandContext& context);
};

class CCommandKTAbout final : public CRhinoCommand {
 public:
  ~CCommandKTAbout() override = default;
  ON_UUID CommandId() const override;
  const wchar_t* EnglishName() const override { return L"KTAbout"; }
  int Execute(const CRhinoCommandContext& context) override;
};

class CCommandKTCycleTime final : public CRhinoCommand {
 public:
  ~CCommandKTCycleTime() override = default;
  ON_UUID CommandId() const override;
  const wchar_t* EnglishName() const override { return L"KTCycleTime"; }
  int Execute(const CRhinoCommandContext& context) override;
};

class CCommandKTEditMachList final : public CRhinoCommand {
 public:
  ~CCommandKTEditMachList() override = default;
  ON_UUID CommandId() const override;
  const wchar_t* EnglishName() const override { return L"KTEditMachList"; }
  int Execute(const CRhinoCommandContext& context) override;
};

class CCommandKTEditMachConfig final : public CRhinoCommand {
 public:
  ~CCommandKTEditMachConfig() override = default;
  ON_UUID CommandId() const override;
  const wchar_t* EnglishName() const override { return L"KTEditMachConfig"; }
  int Execute(const CRhinoCommandContext& context) override;
};

class CCommandKTEditMachMacro final : public CRhinoCommand {
 public:
  ~CCommandKTEditMachMacro() override = default;
  ON_UUID CommandId() const override;
  const wchar_t* EnglishName() const override { return L"KTEditMachMacro"; }
  int Execute(const CRhinoCommandContext& context) override;
};

// The about box: a plain dialog.
class CAboutDlg : public ui::Window {
 public:
  CAboutDlg();
};
