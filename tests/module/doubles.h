// Recording stand-ins for the settings and the dialogs, so the hooks and the start-up can be
// tested on their own.
#ifndef TAILWISP_TESTS_MODULE_DOUBLES_H
#define TAILWISP_TESTS_MODULE_DOUBLES_H

#include <windows.h>

struct DoubleCall {
    int Count;   // calls so far
    HWND Owner;  // the dialogs' owner at the latest call
};

struct DoubleRecord {
    DoubleCall Load, Save, Configure, About;
    void (*Trace)(const char* event);  // when set, told of every call: "load", "save", "configure", "about"
};
extern DoubleRecord Doubles;

#endif
