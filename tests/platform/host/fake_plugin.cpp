// A small plug-in for the host's own tests: one command, and the host's own answers to
// everything else (it stays loaded once loaded). FAKE_SDK_VERSION may name another
// interface version.
#include "platform/host/host_app.h"

#ifndef FAKE_SDK_VERSION
#define FAKE_SDK_VERSION kHostSdkVersion
#endif

// C linkage keeps the names unmangled so that they can be looked up by name, and default
// visibility exports them even if the library is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT int RhinoPlugInSdkVersion() { return FAKE_SDK_VERSION; }
FAKE_EXPORT const wchar_t* RhinoPlugInDeveloperOrganization() { return L"Fake"; }
FAKE_EXPORT const wchar_t* RhinoPlugInDeveloperAddress() { return L""; }
FAKE_EXPORT const wchar_t* RhinoPlugInDeveloperCountry() { return L""; }
FAKE_EXPORT const wchar_t* RhinoPlugInDeveloperPhone() { return L""; }
FAKE_EXPORT const wchar_t* RhinoPlugInDeveloperFax() { return L""; }
FAKE_EXPORT const wchar_t* RhinoPlugInDeveloperEmail() { return L""; }
FAKE_EXPORT const wchar_t* RhinoPlugInDeveloperWebsite() { return L""; }
FAKE_EXPORT const wchar_t* RhinoPlugInUpdateURL() { return L""; }

namespace {

class FakePlugIn final : public CRhinoPlugIn {
 public:
  // The assignment fills the caller's id and is also the value returned.
  ON_UUID GetPlugInId(ON_UUID& id) const override { return id = ON_UUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}; }
  const wchar_t* PlugInName() const override { return L"Fake"; }
  const wchar_t* PlugInVersion() const override { return L"1"; }
};

class HelloCommand final : public CRhinoCommand {
 public:
  ON_UUID CommandId() const override { return ON_UUID{5, 6, 7, {}}; }
  const wchar_t* EnglishName() const override { return L"FakeHello"; }
  int Execute(const CRhinoCommandContext&) override {
    // The host's test compares this text exactly, line break included.
    RhinoApp().Print(L"Hello from the fake plug-in\n");
    return success;
  }
};

// Both are constructed while the library is being loaded, before an export can be called. The
// order of definition counts: the plug-in object exists before the command.
FakePlugIn thePlugIn;
HelloCommand theHello;

}  // namespace
