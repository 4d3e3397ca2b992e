// The module's life in the host: its instance, the host's main window and the two message
// hooks, set once at load, and the start-up and shut-down sequences.
#ifndef TAILWISP_MODULE_MODULE_H
#define TAILWISP_MODULE_MODULE_H

#include <windows.h>

#include <cstdint>

// Module-wide, set once during process attach, never reset.
extern HINSTANCE ModuleInstance;  // written by DllMain; read by the dialogs (their templates)
extern HWND HostWindow;           // written by Module_Attach, null when not found; read by the hooks
extern HHOOK CallWndProcHook;     // written by Module_Attach, null on failure; read by the hooks and Module_Detach
extern HHOOK GetMessageHook;      // written by Module_Attach, null on failure; read by the hooks and Module_Detach

// Loads the settings, finds the host's main window, points the camera at the host's
// viewpoint fields and installs both hooks. Failures are shown and never stop the load.
void Module_Attach(void);

// Saves the settings, then removes the hooks that were installed.
void Module_Detach(void);

// The module's linkage record for the host's module interface, exported by name (ordinal 2).
// Its layout is the host's; the module neither reads nor writes it while it runs.
struct ModuleLinkage {
    uint32_t Identifier;     // LINKAGE_ID
    void (*Init)(void);      // Linkage_Init
    void (*Deinit)(void);    // Linkage_Deinit
    uint32_t Flags;          // none set
    uint32_t Priority;       // 0
    uint32_t Version;        // LINKAGE_VERSION
    void* Reserved;          // null
};
static_assert(sizeof(ModuleLinkage) == 28, "the linkage record is seven 32-bit words");
static const uint32_t LINKAGE_ID = 0x00000013;
static const uint32_t LINKAGE_VERSION = 0x00000800;

extern "C" ModuleLinkage Linkage;

// Routines named in Linkage for the host; each returns at once. Nothing in the module calls them.
void Linkage_Init(void);
void Linkage_Deinit(void);

#endif
