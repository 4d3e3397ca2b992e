// What the module relies on the simulator for: the records of its module interface, its
// panel services and the variable record through which it reports the aircraft.
// Portable: the layouts are the host's, written out here for the 32-bit build.
#ifndef TAILWISP_MODULE_HOST_INTERFACE_H
#define TAILWISP_MODULE_HOST_INTERFACE_H

#include <cstddef>
#include <cstdint>

// The host's calls use the callee-cleans convention of 32-bit Windows; elsewhere (the native
// tests) there is only one convention.
#if defined(_WIN32) && defined(__i386__)
#define HOST_CALL __stdcall
#else
#define HOST_CALL
#endif

// One host variable as the host reports it. Packed to 4 bytes by the host's interface, so
// Value does not start on an 8-byte boundary. The module sets TokenId once and reads Value;
// the other bytes are the host's.
#pragma pack(push, 4)
struct HostVariable {
    uint32_t TokenId;          // the host's number of the variable
    uint8_t HostReserved1[8];  // the host's; zero at load, never touched by the module
    double Value;              // filled by LookupVariable
    uint8_t HostReserved2[12]; // the host's; zero at load, never touched by the module
};
#pragma pack(pop)
static_assert(sizeof(HostVariable) == 32, "host variable record is 32 bytes");
static_assert(offsetof(HostVariable, Value) == 12, "Value sits at byte 12");

// The host's panel-services table is opaque but for one slot: LookupVariable, a function
// pointer at this byte offset, which fills Value of the record it is given.
typedef void(HOST_CALL* LookupVariableFunction)(HostVariable* variable);
static const size_t PANEL_LOOKUP_VARIABLE_OFFSET = 0xA0;  // bytes into the table

// The module's request for host services: a list of (identifier, address) pairs ended by two
// zeros. The host stores the address of its panel-services table into PanelServices.Address.
struct HostImportEntry {
    uint32_t Identifier;
    void* Address;
};
struct HostImportList {
    HostImportEntry PanelServices;  // identifier PANEL_SERVICES_ID; address set by the host
    HostImportEntry End;            // 0, null
};
static const uint32_t PANEL_SERVICES_ID = 0x0000000F;

// Exported by name; the module never writes it. Written by the host at load; read by the
// fly-by tick before every lookup.
extern "C" HostImportList ImportTable;

// LookupVariable as the host's table currently holds it, or null while the host has not
// delivered its table or the table has no such entry. Read afresh on every call.
LookupVariableFunction HostInterface_LookupVariableFunction(void);

#endif
