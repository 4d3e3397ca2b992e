// Registry reads and writes of one text value, with full access as the settings ask for it.
#include "settings/registry.h"

#include <cstring>

#include "settings/conversion.h"

// The most a value may hold to be read: 255 characters and a terminator. Longer data make
// the query fail, and the setting keeps its default.
static const DWORD QUERY_BYTES = 256;

int Registry_ReadString(RegistryRequest* request)
{
    // Full access even for a read: a key the user may read but not write is not used at all.
    HKEY key;
    if (RegOpenKeyExA(request->RootKey, request->KeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return 0;
    BYTE data[QUERY_BYTES];
    DWORD size = QUERY_BYTES;
    DWORD type;  // not examined: whatever the value holds is taken as text
    int result = 0;
    if (RegQueryValueExA(key, request->ValueName, nullptr, &type, data, &size) == ERROR_SUCCESS) {
        // The data need not end in a zero byte, whatever their type says.
        Conversion_BytesToText(data, size < QUERY_BYTES ? size : QUERY_BYTES, request->ValueText,
                               sizeof request->ValueText);
        result = 1;
    }
    RegCloseKey(key);
    return result;
}

int Registry_WriteString(const RegistryRequest* request)
{
    HKEY key;
    if (RegOpenKeyExA(request->RootKey, request->KeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        char noClass[] = "";  // an empty class text, not a null pointer
        DWORD disposition;    // created or opened: either will do
        if (RegCreateKeyExA(request->RootKey, request->KeyPath, 0, noClass, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
            return 0;
    }
    // The stored length counts the terminator: "-2147483648" takes 12 bytes.
    const DWORD length = static_cast<DWORD>(std::strlen(request->ValueText) + 1);
    const LONG status = RegSetValueExA(key, request->ValueName, 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(request->ValueText), length);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}
