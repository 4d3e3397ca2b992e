// The one piece of the MinGW run-time that the DLL keeps: the hook through which the static
// math library reports domain errors (cos of an infinity, say) after setting errno.

// The run-time passes such a report to a handler that only a program's start-up installs; a
// DLL's run-time has none and drops it, as this does. The result of the math function stands.
extern "C" void __mingw_raise_matherr(int, const char*, double, double, double) {}
