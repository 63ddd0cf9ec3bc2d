// For a test program that runs Qt's X11 platform in its own process: include in one
// source file of the program.
#pragma once

// The X keyboard library Qt loads reads key names with strndup past the end of its
// buffer when the server's names fill it (the X server under test does): the
// sanitizer's strndup check is left out of this program.
extern "C" const char* __asan_default_options() { return "intercept_strndup=0"; }
// The X platform's session bus, font and keyboard libraries keep a few blocks for the life of
// the process; Mesa's drivers too.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libxkbcommon.so\nleak:libOSMesa.so\nleak:libGLX_mesa.so\n";
}
