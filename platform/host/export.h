// The host's side is one shared library for the host program and the plug-ins it
// loads: they share one application object, one command table and one menu bar. Only
// what is marked here is visible outside it.
#pragma once

#define KTHOST_API __attribute__((visibility("default")))
