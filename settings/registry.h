// One registry value at a time, as text, through a request record: the reads and writes
// behind the settings' load and save.
#ifndef TAILWISP_SETTINGS_REGISTRY_H
#define TAILWISP_SETTINGS_REGISTRY_H

#include <windows.h>

static const int REGISTRY_TEXT_CHARS = 300;  // each text field: 299 characters and the terminator

// One registry operation. The caller owns it; the routines keep nothing of it.
struct RegistryRequest {
    HKEY RootKey;                         // a predefined root key; the settings use HKEY_LOCAL_MACHINE
    char KeyPath[REGISTRY_TEXT_CHARS];    // zero-terminated path of the key below RootKey
    char ValueName[REGISTRY_TEXT_CHARS];  // zero-terminated name of the value
    char ValueText[REGISTRY_TEXT_CHARS];  // zero-terminated text: filled by a read, supplied for a write
};

// Reads the value `ValueName` of the key `KeyPath` as text into `ValueText`, whatever the
// value's type. Returns 1 on success; 0 when the key cannot be opened with full access, the
// value is missing or its data exceed 256 bytes, and then `ValueText` is left as it was.
int Registry_ReadString(RegistryRequest* request);

// Stores `ValueText` as the REG_SZ value `ValueName`, its terminator included, creating the
// key and any missing keys above it. Returns 1 when the value was stored, else 0.
int Registry_WriteString(const RegistryRequest* request);

#endif
