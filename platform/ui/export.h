// The window layer is one shared library for the whole process: the program and every
// library it loads see the same windows, focus and services. Only what is marked here
// is visible outside it.
#pragma once

#define KARATOOL_UI_API __attribute__((visibility("default")))
