/*
 * Carries out the host's commands, each run under the plug-in's own module state. The main command
 * works as a chain in which each step needs the one before: settings, unit conversion, object
 * selection, mesh transfer, display list, wizard. It keeps its data in a document on the stack,
 * which g_pDoc points to from before the settings are loaded. The small commands share one helper
 * that calls a plain function and reports success.
 */
#include "plugin/commands.h"

#include "platform/win/display_lists.h"
#include "model/document.h"
#include "platform/host/host_app.h"
#include "plugin/ktrhino_app.h"
#include "plugin/mesh_transfer.h"
#include "plugin/wizard_sheets.h"
#include "resources/ktrhino/resources.h"

namespace {

// CommandId hands these ids to the host, so no two commands may share one.
constexpr ON_UUID kKaratoolId{0xc701868c, 0x4336, 0x47cd, {0xa0, 0xcc, 0x7a, 0xf1, 0xa4, 0x62, 0xa0, 0xbf}};
constexpr ON_UUID kAboutId{0x58bdb1c1, 0x8ef7, 0x4c2b, {0x82, 0x20, 0x1a, 0x3e, 0xf9, 0xcf, 0x0b, 0x93}};
constexpr ON_UUID kCycleTimeId{0x17e60ba9, 0xf542, 0x428e, {0xac, 0x37, 0x06, 0xaa, 0x07, 0x43, 0x8d, 0x71}};
constexpr ON_UUID kMachListId{0x9a5f4f01, 0x5942, 0x47ec, {0xb0, 0x2d, 0x87, 0x12, 0xc6, 0x1f, 0x51, 0x29}};
constexpr ON_UUID kMachConfigId{0x76738c62, 0x4935, 0x4983, {0xb4, 0x6c, 0x7f, 0x0c, 0x6f, 0x08, 0x73, 0x29}};
constexpr ON_UUID kMachMacroId{0x5967bea9, 0xe61c, 0x43da, {0xbf, 0x39, 0x14, 0x76, 0x9e, 0x5b, 0xfc, 0x58}};

// The document of one main-command run. Its display lists go with it; they are the
// plug-in's own records, compiled into no context but the plug-in's own windows'.
class CRunDocument final : public CKaratoolDoc {
 public:
  // The lists are deleted in the derived destructor, while the base document and its members still
  // exist.
  ~CRunDocument() { DeleteAllDisplayLists(); }
};

}  // namespace

CCommandKaratool theKaratoolCommand;
CCommandKTAbout theAboutCommand;
CCommandKTCycleTime theCycleTimeCommand;
CCommandKTEditMachList theMachListCommand;
CCommandKTEditMachConfig theMachConfigCommand;
CCommandKTEditMachMacro theMachMacroCommand;

ON_UUID CCommandKaratool::CommandId() const { return kKaratoolId; }
ON_UUID CCommandKTAbout::CommandId() const { return kAboutId; }
ON_UUID CCommandKTCycleTime::CommandId() const { return kCycleTimeId; }
ON_UUID CCommandKTEditMachList::CommandId() const { return kMachListId; }
ON_UUID CCommandKTEditMachConfig::CommandId() const { return kMachConfigId; }
ON_UUID CCommandKTEditMachMacro::CommandId() const { return kMachMacroId; }

int CCommandKaratool::RunWizardCommand(const CRhinoCommandContext& context) {
  // Declared before the document, so it is destroyed after it: the plug-in's resources stay in
  // force during the document's cleanup too.
  const CKTRhinoApp::ModuleState state;
  // Everything of the run lives in its document, destroyed on every way out; the
  // host's objects are only read.
  CRunDocument doc;
  g_pDoc = &doc;
  doc.LoadSettings();
  // The conversion works on the loaded settings, so it must follow LoadSettings. Units it refuses
  // end the run before the user is asked to select anything.
  if (!ConvertSettingsToHostUnits(context.Document().Properties().UnitsAndTolerances().m_unit_system, doc)) {
    RhinoApp().Print(std::wstring(kUnitsError).c_str());
    return cancel;
  }

  CRhinoGetObject go;
  go.SetCommandPrompt(std::wstring(kSelectPrompt).c_str());
  go.SetGeometryFilter(kMeshSourceFilter);
  // At least one object is required; a maximum of 0 sets no upper limit and lets the user finish
  // the selection with Enter.
  go.GetObjects(1, 0);
  if (go.Result() != CRhinoGet::object) return cancel;
  ON_SimpleArray<const CRhinoObject*> objects;
  for (int i = 0; i < go.ObjectCount(); ++i) objects.Append(go.Object(i).Object());
  ON_ClassArray<CRhinoObjRef> meshes;
  // With no render mesh to transfer, the run ends here without opening the wizard.
  if (RhinoGetRenderMeshes(objects, meshes, true, false) <= 0) return success;

  TransferMeshes(meshes, doc.m_geometry);
  // The list is built from m_geometry, so the facets have to be transferred first.
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  RunMachiningWizard();
  return success;
}

CAboutDlg::CAboutDlg() : ui::Window(ktrhino::IDD_ABOUTBOX) {
  on_init([this] { set_picture(ktrhino::IDC_ABOUT_ICON, ktrhino::IDB_ICON); });
}

namespace {

// A small command: the action with the plug-in's resources; success whatever the
// user does there. None needs a document.
int RunSmallCommand(void (*action)()) {
  const CKTRhinoApp::ModuleState state;
  action();
  return CRhinoCommand::success;
}

}  // namespace

int CCommandKTAbout::Execute(const CRhinoCommandContext&) {
  // A lambda converts to the plain function pointer RunSmallCommand takes only while it captures
  // nothing.
  return RunSmallCommand([] {
    CAboutDlg dlg;
    dlg.run_modal();
  });
}

// This handler and those below are passed as plain function pointers, so they must stay static
// members.
int CCommandKTCycleTime::Execute(const CRhinoCommandContext&) { return RunSmallCommand(&CKaratoolDoc::OnCycleTime); }

int CCommandKTEditMachList::Execute(const CRhinoCommandContext&) {
  return RunSmallCommand(&CKaratoolDoc::OnEditMachineList);
}

int CCommandKTEditMachConfig::Execute(const CRhinoCommandContext&) {
  return RunSmallCommand(&CKaratoolDoc::OnEditMachineConfig);
}

int CCommandKTEditMachMacro::Execute(const CRhinoCommandContext&) {
  return RunSmallCommand(&CKaratoolDoc::OnEditMacro);
}
