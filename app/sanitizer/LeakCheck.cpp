// Linked into every executable of a sanitizer build (the game and each test), never into a
// release build. Leak checking stays on; only the software GL driver's own allocations, which it
// keeps for the life of the process, are suppressed by the list in gl-driver.supp.

// Read before anything else runs in the process: a literal, nothing allocated.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" LEGWORK_SOURCE_DIR "/app/sanitizer/gl-driver.supp";
}

// The driver is a library that the GL loader unloads when the context goes, before the leak check
// runs at exit; the check could then not say whose allocations remain, and no suppression would
// match. Libraries stay loaded to the end of the process instead (the executable exports this
// dlclose, so the loaders the GL libraries bring find it first).
extern "C" int dlclose(void*) { return 0; }
