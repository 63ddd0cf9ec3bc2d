/*
 * Loads plug-in libraries, collects the objects that register themselves, and runs their commands
 * and menu items. While dlopen runs, the base class constructors add each plug-in and command to
 * the Library that registry().loading points to; a command constructed at another time counts as
 * the host's own. LoadPlugIn checks what arrived and sets active, which lets Commands(), and
 * through it FindCommand() and RunScript(), see the commands. Unloading takes menus and list
 * entries away first, then dlclose, during which destructors take the objects out of the registry.
 */
#include "platform/host/host_app.h"

#include <dlfcn.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>

namespace {

// A plug-in library and what registered itself while it was being loaded.
struct Library {
  // The two lists below do not own their objects; the base class destructors remove the entries.
  void* handle = nullptr;
  std::vector<CRhinoPlugIn*> plugins;
  std::vector<CRhinoCommand*> commands;
  bool active = false;  // fully loaded: its commands can run
};

// loading is set just for the length of a dlopen call, while that Library is not yet in libraries.
// Entries are held by pointer, so a Library keeps its address when the vector grows.
struct Registry {
  std::vector<CRhinoCommand*> hostCommands;  // constructed outside any load
  std::vector<std::unique_ptr<Library>> libraries;
  Library* loading = nullptr;
};

// Never destroyed: plug-ins still loaded when the process ends unregister from it
// while their libraries are finalised, whatever the order.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

template <class T>
void erase_value(std::vector<T*>& v, const T* value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// The exports every plug-in library has.
constexpr const char* kVersionExport = "RhinoPlugInSdkVersion";
constexpr const char* kTextExports[] = {
    "RhinoPlugInDeveloperOrganization", "RhinoPlugInDeveloperAddress", "RhinoPlugInDeveloperCountry",
    "RhinoPlugInDeveloperPhone",        "RhinoPlugInDeveloperFax",     "RhinoPlugInDeveloperEmail",
    "RhinoPlugInDeveloperWebsite",      "RhinoPlugInUpdateURL",
};

// Names of different length never match, since both ranges have an end. Case is folded one
// character at a time under the current C locale.
bool same_name(std::wstring_view a, std::wstring_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

std::wstring_view trim(std::wstring_view s) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Unloads the library; whatever of it is still registered afterwards (a library the
// system keeps in memory) is forgotten.
void unload_library(Library& library) {
  // dlclose goes first because destructors it runs walk the libraries list and erase themselves
  // from this entry. The reference passed in is dead once the entry is erased.
  dlclose(library.handle);
  auto& libs = registry().libraries;
  libs.erase(std::remove_if(libs.begin(), libs.end(), [&](const auto& l) { return l.get() == &library; }), libs.end());
}

Library* library_of(const CRhinoPlugIn& plugin) {
  for (const auto& l : registry().libraries)
    if (std::find(l->plugins.begin(), l->plugins.end(), &plugin) != l->plugins.end()) return l.get();
  return nullptr;
}

}  // namespace

// ---- Plug-in and command base classes

CRhinoPlugIn::CRhinoPlugIn() {
  if (Library* l = registry().loading) l->plugins.push_back(this);
}

CRhinoPlugIn::~CRhinoPlugIn() {
  for (const auto& l : registry().libraries) erase_value(l->plugins, this);
}

// A result of 0 makes LoadPlugIn refuse the library and unload it again.
int CRhinoPlugIn::OnLoadPlugIn() { return 1; }
void CRhinoPlugIn::OnUnloadPlugIn() {}
// By default a plug-in stays loaded; it must override this with a nonzero result before
// UnloadPlugIn will go ahead.
int CRhinoPlugIn::AllowUnload() const { return 0; }
int CRhinoPlugIn::OnMenuCommand(int) { return 0; }
CRhinoPlugIn::plugin_type CRhinoPlugIn::PlugInType() const { return general_plugin; }
void CRhinoPlugIn::GetPlugInFolder(ON_wString& folder) const { folder = m_folder; }

CRhinoCommand::CRhinoCommand(int transparent, int, CRhinoPlugIn* plugin, int)
    : m_transparent(transparent), m_plugin(plugin) {
  Registry& r = registry();
  (r.loading ? r.loading->commands : r.hostCommands).push_back(this);
}

CRhinoCommand::~CRhinoCommand() {
  Registry& r = registry();
  erase_value(r.hostCommands, this);
  for (const auto& l : r.libraries) erase_value(l->commands, this);
}

const wchar_t* CRhinoCommand::LocalCommandName() const { return EnglishName(); }

// ---- Application

CRhinoApp& RhinoApp() {
  // Never destroyed, like the registry, so code that runs while the process ends can still reach
  // it.
  static CRhinoApp* app = new CRhinoApp;
  return *app;
}

CRhinoApp::CRhinoApp() { NewDocument(ON::millimeters); }

CRhinoApp::~CRhinoApp() = default;

void CRhinoApp::NewDocument(ON::unit_system units) {
  // The view was built on the old document, so it goes before that document is replaced.
  // References taken from ActiveDoc() or ActiveView() earlier are no longer valid afterwards.
  m_view.reset();
  m_doc = std::make_unique<CRhinoDoc>();
  ON_3dmUnitsAndTolerances u;
  u.m_unit_system = units;
  m_doc->Properties().SetUnitsAndTolerances(u);
  m_view = std::make_unique<CRhinoView>(*m_doc);
}

void CRhinoApp::Print(const wchar_t* text) {
  if (text) m_commandLine += text;
}

bool CRhinoApp::AddMenu(const ui::Menu& popup, const wchar_t* title, CRhinoPlugIn* plugin) {
  // LoadPlugIn lists the plug-in before it calls OnLoadPlugIn, so menus can be added from there. A
  // null plug-in matches no entry and is turned down.
  const bool loaded = std::any_of(m_plugins.begin(), m_plugins.end(),
                                  [&](const auto& p) { return p.plugin == plugin; });
  if (popup.empty() || !loaded) return false;
  m_menus.push_back({title ? title : L"", popup, plugin});
  return true;
}

std::optional<int> CRhinoApp::ClickMenuItem(int id) {
  // When two menus hold the same id, the one added first gets the click.
  for (const AddedMenu& m : m_menus)
    if (m.popup.find_item(id)) return m.plugin->OnMenuCommand(id);
  return std::nullopt;
}

std::vector<CRhinoCommand*> CRhinoApp::Commands() const {
  const Registry& r = registry();
  std::vector<CRhinoCommand*> all = r.hostCommands;
  for (const auto& l : r.libraries)
    if (l->active) all.insert(all.end(), l->commands.begin(), l->commands.end());
  return all;
}

// The host's commands come first in the list, so one of them wins over a plug-in command of the
// same name.
CRhinoCommand* CRhinoApp::FindCommand(std::wstring_view englishName) const {
  for (CRhinoCommand* c : Commands())
    if (same_name(c->EnglishName(), englishName)) return c;
  return nullptr;
}

bool CRhinoApp::RunScript(const wchar_t* script, int echo) {
  const std::wstring_view text = script ? script : L"";
  if (echo) Print((L"Command: " + std::wstring(text) + L"\n").c_str());
  std::wstring_view name = trim(text);
  // "! Karatool" loses the mark, then the blank, and is looked up as "Karatool". A lone "!" leaves
  // nothing and ends at the next check.
  if (!name.empty() && name.front() == L'!') name = trim(name.substr(1));
  if (name.empty()) return false;
  CRhinoCommand* command = FindCommand(name);
  if (!command) {
    Print((L"Unknown command: " + std::wstring(name) + L"\n").c_str());
    return false;
  }
  if (m_running > 0 && !command->IsTransparent()) {
    Print((L"\"" + std::wstring(name) + L"\" cannot run while another command runs.\n").c_str());
    return false;
  }
  // A count and not a flag, because a transparent command may run inside another. UnloadPlugIn
  // also reads it, so that a library is not unmapped beneath its running command.
  ++m_running;
  const CRhinoCommandContext context(*m_doc);
  m_lastResult = command->Execute(context);
  --m_running;
  return true;
}

std::optional<std::vector<const CRhinoObject*>> CRhinoApp::PickObjects(const ObjectRequest& request) {
  if (!m_picker) return std::nullopt;
  return m_picker(request);
}

void CRhinoApp::Refuse(const std::string& path, std::wstring_view reason) {
  Print((L"Unable to load plug-in " + host::widen(path) + L": " + std::wstring(reason) + L"\n").c_str());
}

bool CRhinoApp::LoadPlugIn(const std::string& path, const LoadOptions& options) {
  std::error_code ec;
  // An absolute path contains a slash, which keeps dlopen from searching the system's library
  // folders for a bare file name.
  const std::filesystem::path file = std::filesystem::absolute(path, ec);
  Registry& r = registry();
  auto owned = std::make_unique<Library>();
  Library& library = *owned;
  r.loading = &library;
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of a command; RTLD_LOCAL
  // keeps the equally named exports of several plug-ins apart.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  r.loading = nullptr;
  if (!handle) {
    const char* error = dlerror();
    Refuse(path, host::widen(error ? error : "it cannot be opened"));
    return false;
  }
  // Opening a library that is already loaded returns the same handle and raises its use count
  // without running its constructors again. The dlclose gives back that one count, and the first
  // load stays as it was.
  for (const auto& l : r.libraries) {
    if (l->handle == handle) {
      dlclose(handle);
      Refuse(path, L"it is loaded already");
      return false;
    }
  }
  library.handle = handle;
  // From here the registry owns the entry, so destructors run by a refusal can find it. The
  // reference library stays valid, as only the pointer moved.
  r.libraries.push_back(std::move(owned));
  const auto refuse = [&](std::wstring_view reason) {
    // The library is gone before the reason is printed, so a reason must not point to text inside
    // it.
    unload_library(library);
    Refuse(path, reason);
    return false;
  };

  const auto version = reinterpret_cast<int (*)()>(dlsym(handle, kVersionExport));
  if (!version) return refuse(L"it has no export " + host::widen(kVersionExport));
  // All the text exports are looked up before the first is called, and none is called until the
  // version matches.
  for (const char* name : kTextExports)
    if (!dlsym(handle, name)) return refuse(L"it has no export " + host::widen(name));
  if (const int v = version(); v != kHostSdkVersion)
    return refuse(L"it was built for version " + std::to_wstring(v) + L" of the interface, this host has " +
                  std::to_wstring(kHostSdkVersion));
  LoadedPlugIn loaded{file.string(), nullptr, {}};
  for (const char* name : kTextExports) {
    const wchar_t* text = reinterpret_cast<const wchar_t* (*)()>(dlsym(handle, name))();
    loaded.developer.emplace_back(name, text ? text : L"");
  }
  if (library.plugins.size() != 1)
    return refuse(library.plugins.empty() ? L"it holds no plug-in object" : L"it holds more than one plug-in object");

  CRhinoPlugIn& plugin = *library.plugins.front();
  // For /opt/karatool/KTRhino.so the folder is "/opt/karatool/", with the closing slash. A folder
  // from the options is taken as given, with no slash added.
  plugin.m_folder = options.folder ? *options.folder : host::widen(file.parent_path().string()) + L"/";
  // Commands constructed without an owner get the library's plug-in; an owner already set is kept.
  for (CRhinoCommand* c : library.commands)
    if (!c->m_plugin) c->m_plugin = &plugin;
  loaded.plugin = &plugin;
  m_plugins.push_back(std::move(loaded));
  if (!plugin.OnLoadPlugIn()) {
    // OnLoadPlugIn may have added menus before it failed, and their plugin pointers would dangle
    // after the unload.
    std::erase_if(m_menus, [&](const AddedMenu& m) { return m.plugin == &plugin; });
    std::erase_if(m_plugins, [&](const LoadedPlugIn& p) { return p.plugin == &plugin; });
    return refuse(L"the plug-in did not load");
  }
  // Until now the commands were hidden, so a script run from within OnLoadPlugIn cannot find them.
  library.active = true;
  return true;
}

bool CRhinoApp::UnloadPlugIn(CRhinoPlugIn& plugin) {
  Library* library = library_of(plugin);
  const bool loaded = std::any_of(m_plugins.begin(), m_plugins.end(),
                                  [&](const auto& p) { return p.plugin == &plugin; });
  if (!library || !loaded) {
    Print(L"The plug-in is not loaded.\n");
    return false;
  }
  if (m_running > 0) {
    Print(L"A plug-in cannot be unloaded while a command runs.\n");
    return false;
  }
  if (!plugin.AllowUnload()) {
    Print((L"Plug-in \"" + std::wstring(plugin.PlugInName()) + L"\" stays loaded until the host ends.\n").c_str());
    return false;
  }
  // The last call into the plug-in while its menus and list entry still exist. After
  // unload_library below, the plugin reference must not be used.
  plugin.OnUnloadPlugIn();
  std::erase_if(m_menus, [&](const AddedMenu& m) { return m.plugin == &plugin; });
  std::erase_if(m_plugins, [&](const LoadedPlugIn& p) { return p.plugin == &plugin; });
  library->active = false;
  unload_library(*library);
  return true;
}
