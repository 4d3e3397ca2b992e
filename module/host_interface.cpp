// The module's request for the host's panel services, and the way to its LookupVariable.
#include "module/host_interface.h"

#include <cstring>

extern "C" {
HostImportList ImportTable = {{PANEL_SERVICES_ID, nullptr}, {0, nullptr}};
}

LookupVariableFunction HostInterface_LookupVariableFunction(void)
{
    const unsigned char* table = static_cast<const unsigned char*>(ImportTable.PanelServices.Address);
    if (table == nullptr)
        return nullptr;
    // The slot is read as bytes: the table is the host's and promises no alignment to us.
    LookupVariableFunction lookup;
    std::memcpy(&lookup, table + PANEL_LOOKUP_VARIABLE_OFFSET, sizeof lookup);
    return lookup;
}
