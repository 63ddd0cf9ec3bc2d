#include "plugin/plugin_object.h"

#include "app/dialogs/dialogs_reset.h"
#include "app/view/karatool_view.h"
#include "engine/mesh/mesh_state.h"
#include "evaluator/exprcalc.h"
#include "model/document_state.h"
#include "model/wizard_state.h"
#include "platform/host/host_app.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/program_folder.h"
#include "platform/win/state_reset.h"
#include "plugin/ktrhino_app.h"
#include "plugin/wizard_sheets.h"
#include "post/post_reset.h"
#include "resources/ktrhino/resources.h"
#include "wizard/wizard_reset.h"

namespace {

constexpr ON_UUID kPlugInId{0x103c829d, 0x90a2, 0x4822, {0x96, 0x65, 0x5c, 0xef, 0xd1, 0x60, 0xc0, 0x4b}};

// Checks the folder text and makes it the folder of every data file; false (with a
// message) when it does not fit or does not end with the separator the file names
// are appended to.
bool set_data_folder(const std::string& folder) {
  const std::string_view refusal = folder.size() > kMaxPlugInFolder                         ? kFolderTooLong
                                   : folder.empty() || folder.back() != win::kPathSeparator ? kFolderWithoutSeparator
                                                                                            : std::string_view{};
  if (!refusal.empty()) {
    win::message_box(win::format(std::string(refusal).c_str(), folder.c_str()), "Karatool",
                     win::MB_OK | win::MB_ICONSTOP);
    return false;
  }
  g_szAppDir = folder;
  return true;
}

}  // namespace

CKaratoolPlugIn thePlugIn;

CKaratoolPlugIn::CKaratoolPlugIn() : m_version(L"" __DATE__ "  " __TIME__) {}

CKaratoolPlugIn::~CKaratoolPlugIn() {
  m_menu.destroy();
  m_version.Empty();
}

ON_UUID CKaratoolPlugIn::GetPlugInId(ON_UUID& id) const {
  id = kPlugInId;
  return id;
}

namespace {

// The plug-in's reset list: the row of every layer it carries, each once, in the order
// of the layers. The host loads the plug-in once; no document of its own is made new.
constexpr StateReset kPlugInResets[] = {
    kPlatformReset,          // progress values, display lists
    kModelReset,             // the document's counters, prompt, pick switch
    kWizardReset,            // the wizard's values
    kMeshEngineReset,        // the mesh engine
    kPostReset,              // the NC output
    kMacroReset,             // the macro interpreter
    VOLMAR::kExprcalcReset,  // the expression fields
    kWizardLogicReset,       // calculation mark, step view pointers
    kViewReset,              // the 3-D view
    kDialogReset,            // hole pattern, entity dialogs
    {&ResetPlugInState, nullptr},
};

}  // namespace

int CKaratoolPlugIn::OnLoadPlugIn() {
  RunResets(kPlugInResets, ResetOccasion::ProgramStart);
  theApp.InitInstance();
  ON_wString folder;
  GetPlugInFolder(folder);
  if (!set_data_folder(host::narrow(folder.str()))) return 0;
  const CKTRhinoApp::ModuleState state;
  m_menu.load(ktrhino::IDR_KARATOOL_MENU);
  if (const std::optional<ui::Menu> popup = m_menu.sub_menu(0)) RhinoApp().AddMenu(*popup, L"Karatool", this);
  return CRhinoUtilityPlugIn::OnLoadPlugIn();
}

std::wstring_view MenuItemScript(int id) {
  switch (id) {
    case ktrhino::ID_CREATE_TOOLPATH:
      return L"! Karatool";
    case ktrhino::ID_CYCLE_TIME:
      return L"! KTCycleTime";
    case ktrhino::ID_EDIT_MACHINE_LIST:
      return L"! KTEditMachList";
    case ktrhino::ID_EDIT_MACHINE_CONFIG:
      return L"! KTEditMachConfig";
    case ktrhino::ID_EDIT_MACHINE_MACRO:
      return L"! KTEditMachMacro";
    case ktrhino::ID_ABOUT:
      return L"KTAbout";
    default:
      return {};
  }
}

int CKaratoolPlugIn::OnMenuCommand(int id) {
  const std::wstring_view script = MenuItemScript(id);
  if (!script.empty()) RhinoApp().RunScript(std::wstring(script).c_str(), 1);
  return 1;
}
