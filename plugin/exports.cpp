// The library's exports: plain C functions the host calls before it uses anything
// else of the plug-in. The texts are constants of the library.
#include "ktrhino_maker.h"
#include "platform/host/plugin_sdk.h"

#define KTRHINO_EXPORT extern "C" __attribute__((visibility("default")))

KTRHINO_EXPORT int RhinoPlugInSdkVersion() { return kHostSdkVersion; }
KTRHINO_EXPORT const wchar_t* RhinoPlugInDeveloperOrganization() { return KTRHINO_DEVELOPER_ORGANIZATION; }
KTRHINO_EXPORT const wchar_t* RhinoPlugInDeveloperAddress() { return KTRHINO_DEVELOPER_ADDRESS; }
KTRHINO_EXPORT const wchar_t* RhinoPlugInDeveloperCountry() { return KTRHINO_DEVELOPER_COUNTRY; }
KTRHINO_EXPORT const wchar_t* RhinoPlugInDeveloperPhone() { return KTRHINO_DEVELOPER_PHONE; }
KTRHINO_EXPORT const wchar_t* RhinoPlugInDeveloperFax() { return KTRHINO_DEVELOPER_FAX; }
KTRHINO_EXPORT const wchar_t* RhinoPlugInDeveloperEmail() { return KTRHINO_DEVELOPER_EMAIL; }
KTRHINO_EXPORT const wchar_t* RhinoPlugInDeveloperWebsite() { return KTRHINO_DEVELOPER_WEBSITE; }
// The update address is the web-site address: one body under both names.
KTRHINO_EXPORT const wchar_t* RhinoPlugInUpdateURL() __attribute__((alias("RhinoPlugInDeveloperWebsite")));
