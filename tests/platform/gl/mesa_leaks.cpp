// Mesa's offscreen driver keeps the buffers it attaches at make-current for the life of
// the process (a few hundred bytes per context); the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
