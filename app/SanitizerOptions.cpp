// In sanitizer builds (the test preset), Mesa's software driver keeps a few allocations for the
// life of the process; a leak report about them would turn every windowless run into a failure.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
