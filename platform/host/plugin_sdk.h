// What a plug-in library derives from: the plug-in class and the command class. Both
// register themselves with the host when constructed, which for a plug-in's static
// objects is while its library is being loaded, and unregister when destroyed, which
// is while it is being unloaded.
//
// A plug-in library holds one static plug-in object and any number of static command
// objects, and exports plain C functions the host calls before it uses anything else:
//   int RhinoPlugInSdkVersion()       must return kHostSdkVersion
//   const wchar_t* RhinoPlugInDeveloperOrganization(), ...Address(), ...Country(),
//     ...Phone(), ...Fax(), ...Email(), ...Website(), RhinoPlugInUpdateURL()
#pragma once

#include "platform/host/export.h"
#include "platform/host/on_geometry.h"

// The version of this interface; the host loads only plug-ins built against it.
inline constexpr int kHostSdkVersion = 200211190;

class CRhinoDoc;

class KTHOST_API CRhinoPlugIn {
 public:
  enum plugin_type { general_plugin = 0, utility_plugin = 1 };

  CRhinoPlugIn();
  virtual ~CRhinoPlugIn();
  CRhinoPlugIn(const CRhinoPlugIn&) = delete;
  CRhinoPlugIn& operator=(const CRhinoPlugIn&) = delete;

  // Fills `id` with the plug-in's identifier and returns it.
  virtual ON_UUID GetPlugInId(ON_UUID& id) const = 0;
  virtual const wchar_t* PlugInName() const = 0;
  virtual const wchar_t* PlugInVersion() const = 0;
  // Called once after the library was loaded; 0 makes the host unload it again.
  // The host's own returns 1.
  virtual int OnLoadPlugIn();
  // Called before the library is unloaded. The host's own does nothing.
  virtual void OnUnloadPlugIn();
  // 1 when the host may unload the library before it ends; the host's own says 0,
  // so a plug-in stays loaded unless it says otherwise.
  virtual int AllowUnload() const;
  // An item of a menu the plug-in added (CRhinoApp::AddMenu) was picked; 1 when the
  // plug-in handled it. The host's own handles nothing (0).
  virtual int OnMenuCommand(int id);
  virtual plugin_type PlugInType() const;

  // The folder the plug-in's library was loaded from, as the host gives it (this
  // host: an absolute path ending with '/').
  void GetPlugInFolder(ON_wString& folder) const;

 private:
  friend class CRhinoApp;
  ON_wString m_folder;
};

class KTHOST_API CRhinoUtilityPlugIn : public CRhinoPlugIn {
 public:
  plugin_type PlugInType() const override { return utility_plugin; }
};

// What a command run works on.
class KTHOST_API CRhinoCommandContext {
 public:
  explicit CRhinoCommandContext(CRhinoDoc& doc) : m_doc(doc) {}
  CRhinoDoc& Document() const { return m_doc; }

 private:
  CRhinoDoc& m_doc;
};

class KTHOST_API CRhinoCommand {
 public:
  // Results of a run.
  static constexpr int success = 0;
  static constexpr int cancel = 1;  // cancelled, or refused before it did anything

  // transparent: the command may run while another command runs. plugin: the
  // plug-in it belongs to; null: the plug-in whose library is being loaded, or the
  // host itself outside a load. reserved1, reserved2: 0.
  explicit CRhinoCommand(int transparent = 0, int reserved1 = 0, CRhinoPlugIn* plugin = nullptr, int reserved2 = 0);
  virtual ~CRhinoCommand();
  CRhinoCommand(const CRhinoCommand&) = delete;
  CRhinoCommand& operator=(const CRhinoCommand&) = delete;

  virtual ON_UUID CommandId() const = 0;
  // The name scripts use.
  virtual const wchar_t* EnglishName() const = 0;
  // The name shown to the user; the host's own is the English name.
  virtual const wchar_t* LocalCommandName() const;
  // Runs the command; success or cancel.
  virtual int Execute(const CRhinoCommandContext& context) = 0;

  bool IsTransparent() const { return m_transparent != 0; }
  CRhinoPlugIn* PlugIn() const { return m_plugin; }

 private:
  friend class CRhinoApp;
  int m_transparent;
  CRhinoPlugIn* m_plugin;
};
