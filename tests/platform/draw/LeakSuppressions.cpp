// Fontconfig keeps its font caches for the life of the process and frees them only
// through a teardown that cairo and pango may still be using at exit: those blocks are
// not the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
