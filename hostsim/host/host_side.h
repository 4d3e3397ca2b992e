// The simulator's side of its module interface, as the simulator states it: where its
// viewpoint fields lie, what its panel-services table holds, the variables it serves and the
// message it ticks with. Every stand-in host builds on this, never on a module's headers.
#ifndef TAILWISP_HOSTSIM_HOST_SIDE_H
#define TAILWISP_HOSTSIM_HOST_SIDE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// The host calls into a module and is called back with the callee-cleans convention of
// 32-bit Windows; elsewhere (the native tests) there is only one convention.
#if defined(_WIN32) && defined(__i386__)
#define HOSTSIDE_CALL __stdcall
#else
#define HOSTSIDE_CALL
#endif

// ---- Viewpoint fields -----------------------------------------------------------------------

// The external viewpoint's five fields, at fixed addresses of the host's process. Offsets
// are bytes from HOSTSIDE_VIEWPOINT_ADDRESS; all little-endian. Each fraction word lies 4
// bytes below its integer word, so each pair is a 64-bit number with 32 fraction bits.
static const uintptr_t HOSTSIDE_VIEWPOINT_ADDRESS = 0x20943D50;
static const size_t HOSTSIDE_VIEWPOINT_BYTES = 24;  // the fields, the gap of 4 below the altitude, the 2 above it

struct HostSideField {
    size_t At;     // bytes from HOSTSIDE_VIEWPOINT_ADDRESS
    size_t Bytes;  // width of the host's field
};
static const HostSideField HOSTSIDE_LATITUDE_FRACTION = {0, 4};    // unsigned, fraction x (2^32 - 1)
static const HostSideField HOSTSIDE_LATITUDE_INTEGER = {4, 4};     // two's complement
static const HostSideField HOSTSIDE_LONGITUDE_FRACTION = {8, 4};   // unsigned, fraction x (2^32 - 1)
static const HostSideField HOSTSIDE_LONGITUDE_INTEGER = {12, 4};   // two's complement
static const HostSideField HOSTSIDE_ALTITUDE_METRES = {20, 2};     // 16 bits, whole metres
static const int HOSTSIDE_FIELD_COUNT = 5;
static const HostSideField HOSTSIDE_FIELDS[HOSTSIDE_FIELD_COUNT] = {
    HOSTSIDE_LATITUDE_FRACTION, HOSTSIDE_LATITUDE_INTEGER, HOSTSIDE_LONGITUDE_FRACTION,
    HOSTSIDE_LONGITUDE_INTEGER, HOSTSIDE_ALTITUDE_METRES};

// Scales of the fields: units of the integer words.
static const double HOSTSIDE_LATITUDE_UNITS_PER_QUARTER_CIRCLE = 10001700.0;  // the host's figure, not 10001750
static const double HOSTSIDE_LONGITUDE_UNITS_PER_HALF_CIRCLE = 2147483648.0;  // 2^31
static const double HOSTSIDE_FRACTION_WORD_SCALE = 4294967295.0;             // 2^32 - 1: a fraction word's 1

// What a stand-in fills the viewpoint's memory with before a module runs: a byte no field
// holds at rest, so that any store, inside the fields or beside them, shows.
static const uint8_t HOSTSIDE_FILL_BYTE = 0xA5;

// The five fields as raw words.
struct HostSideWords {
    uint32_t LatitudeFraction;
    int32_t LatitudeInteger;
    uint32_t LongitudeFraction;
    int32_t LongitudeInteger;
    uint16_t AltitudeMetres;
};

// The words of an area of HOSTSIDE_VIEWPOINT_BYTES bytes laid out as at the fixed address.
HostSideWords HostSide_ReadWords(const uint8_t* area);

// Whether the byte `at` bytes from HOSTSIDE_VIEWPOINT_ADDRESS belongs to one of the five
// fields (it may lie outside the area, on either side).
bool HostSide_InField(ptrdiff_t at);

// Whether every field byte of the area still holds HOSTSIDE_FILL_BYTE.
bool HostSide_FieldsUntouched(const uint8_t* area);

// ---- Panel services -------------------------------------------------------------------------

// A module asks for the panel services with this identifier in its exported ImportTable, a
// list of (identifier, address) pairs of 32-bit words ended by an identifier of 0; the host
// stores its table's address into the pair's second word.
static const uint32_t HOSTSIDE_PANEL_SERVICES_ID = 0x0000000F;

// LookupVariable: a function pointer at this byte offset of the table, called with the
// address of a 32-byte variable record and cleaning the stack itself (HOSTSIDE_CALL). It reads
// the token at RECORD_TOKEN_AT and writes the value, a double, at RECORD_VALUE_AT; nothing else.
static const size_t HOSTSIDE_LOOKUP_SLOT = 0xA0;               // bytes into the table
static const size_t HOSTSIDE_PANEL_SERVICES_BYTES = 0x100;     // the table's size; zero but for the slot
static const size_t HOSTSIDE_RECORD_BYTES = 32;
static const size_t HOSTSIDE_RECORD_TOKEN_AT = 0;  // unsigned 32-bit
static const size_t HOSTSIDE_RECORD_VALUE_AT = 12;  // IEEE double; the record is packed to 4 bytes
typedef void(HOSTSIDE_CALL* HostSideLookupFunction)(void* record);

// What the stand-in serves for a token; called by LookupVariable, once per call.
typedef double (*HostSideServeFunction)(uint32_t token);

// The table that serves through `serve`, its slot holding LookupVariable (again, after a
// HostSide_ClearLookupSlot). One table per serve function, for up to HOSTSIDE_PANEL_TABLES
// stand-ins in one process (a test may run the module's core beside the real module); null
// when all are taken.
static const int HOSTSIDE_PANEL_TABLES = 2;
void* HostSide_PanelServices(HostSideServeFunction serve);

// Clears the slot of a table HostSide_PanelServices gave, as a host whose table lacks
// LookupVariable.
void HostSide_ClearLookupSlot(void* table);

// What LookupVariable does with a record: reads its token and writes what `serve` gives for it
// as the value. For a stand-in that runs the module's code in its own program, where the
// lookup it installs must have the very type the module calls it through.
void HostSide_AnswerLookup(void* record, HostSideServeFunction serve);

// Puts `lookup` in the slot of a table HostSide_PanelServices gave, in place of the host
// side's own LookupVariable (until the next HostSide_PanelServices).
template <typename Lookup>
void HostSide_SetLookupSlot(void* table, Lookup lookup)
{
    static_assert(sizeof lookup == sizeof(HostSideLookupFunction), "the slot holds one function pointer");
    std::memcpy(static_cast<unsigned char*>(table) + HOSTSIDE_LOOKUP_SLOT, &lookup, sizeof lookup);
}

// ---- Variables ------------------------------------------------------------------------------

// The six variables the host serves, by token, and the units LookupVariable gives them in.
static const uint32_t HOSTSIDE_TOKEN_LATITUDE = 0x47;   // degrees x HOSTSIDE_LATITUDE_UNITS_PER_DEGREE
static const uint32_t HOSTSIDE_TOKEN_LONGITUDE = 0x48;  // turns x HOSTSIDE_LONGITUDE_UNITS_PER_TURN, east positive
static const uint32_t HOSTSIDE_TOKEN_ALTITUDE = 0x49;   // metres
static const uint32_t HOSTSIDE_TOKEN_HEADING = 0x56;    // degrees clockwise from north
static const uint32_t HOSTSIDE_TOKEN_PITCH = 0x4D;      // degrees, nose up negative
static const uint32_t HOSTSIDE_TOKEN_SPEED = 0x3D;      // knots
static const int HOSTSIDE_TOKEN_COUNT = 6;
static const uint32_t HOSTSIDE_TOKENS[HOSTSIDE_TOKEN_COUNT] = {
    HOSTSIDE_TOKEN_LATITUDE, HOSTSIDE_TOKEN_LONGITUDE, HOSTSIDE_TOKEN_ALTITUDE,
    HOSTSIDE_TOKEN_HEADING, HOSTSIDE_TOKEN_PITCH, HOSTSIDE_TOKEN_SPEED};

static const double HOSTSIDE_LATITUDE_UNITS_PER_DEGREE = 111130.0;
static const double HOSTSIDE_LONGITUDE_UNITS_PER_TURN = 281474976710656.0;  // 2^48
static const double HOSTSIDE_DEGREES_PER_TURN = 360.0;

// The aircraft in the quantities the host measures it in.
struct HostSideAircraft {
    double LatitudeDegrees;
    double LongitudeDegrees;  // east positive
    double AltitudeMetres;
    double HeadingDegrees;    // clockwise from north
    double PitchDegrees;      // nose up negative, as the host counts it
    double SpeedKnots;
};

// The value LookupVariable gives for `token` on the aircraft. False, and *value 0, for a
// token the host does not serve.
bool HostSide_VariableValue(const HostSideAircraft& aircraft, uint32_t token, double* value);

// ---- The module's settings -------------------------------------------------------------------

// Where the module keeps its settings, under HKEY_LOCAL_MACHINE; a stand-in host writes them
// there before it loads the module and reads them back after it has unloaded it.
static const char HOSTSIDE_SETTINGS_KEY[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0\\Tailwisp";

// The six settings as named in the registry, in the module's order. Macros, so that a usage
// text can spell them inside its literal.
#define HOSTSIDE_SETTING_ACTIVE "FlyByActive"
#define HOSTSIDE_SETTING_DURATION "FlyByDuration"
#define HOSTSIDE_SETTING_REL_ALTITUDE "FlyByRelAltitude"
#define HOSTSIDE_SETTING_MIN_DISTANCE "FlyByMinDistance"
#define HOSTSIDE_SETTING_CAMERA_PLACEMENT "FlyByCameraPlacement"
#define HOSTSIDE_SETTING_TRAVELLING "FlyByTravelling"
static const int HOSTSIDE_SETTING_COUNT = 6;
static const char* const HOSTSIDE_SETTING_NAMES[HOSTSIDE_SETTING_COUNT] = {
    HOSTSIDE_SETTING_ACTIVE,       HOSTSIDE_SETTING_DURATION,         HOSTSIDE_SETTING_REL_ALTITUDE,
    HOSTSIDE_SETTING_MIN_DISTANCE, HOSTSIDE_SETTING_CAMERA_PLACEMENT, HOSTSIDE_SETTING_TRAVELLING};

// The side of the track FlyByCameraPlacement asks for; any other value keeps the side the
// previous pass had (the first pass's: on the track).
static const long HOSTSIDE_PLACEMENT_RIGHT = 0;
static const long HOSTSIDE_PLACEMENT_LEFT = 1;
static const long HOSTSIDE_PLACEMENT_RANDOM = 2;

// How a setting's value reads: a switch (any non-zero value on), a number of its unit, a
// height in feet (also shown in metres), or a side of the track (HOSTSIDE_PLACEMENT_*).
enum HostSideSettingKind { HOSTSIDE_SWITCH, HOSTSIDE_NUMBER, HOSTSIDE_FEET, HOSTSIDE_PLACEMENT };

// One of the six: its registry name, the module's default, its unit ("" for none) and how it
// reads. ORDER: HOSTSIDE_SETTING_NAMES, the module's own.
struct HostSideSetting {
    const char* Name;
    long Default;
    const char* Unit;
    HostSideSettingKind Kind;
};
static const HostSideSetting HOSTSIDE_SETTINGS[HOSTSIDE_SETTING_COUNT] = {
    {HOSTSIDE_SETTING_ACTIVE, 1, "", HOSTSIDE_SWITCH},
    {HOSTSIDE_SETTING_DURATION, 10, "s", HOSTSIDE_NUMBER},
    {HOSTSIDE_SETTING_REL_ALTITUDE, 0, "ft", HOSTSIDE_FEET},
    {HOSTSIDE_SETTING_MIN_DISTANCE, 50, "m", HOSTSIDE_NUMBER},
    {HOSTSIDE_SETTING_CAMERA_PLACEMENT, HOSTSIDE_PLACEMENT_RIGHT, "", HOSTSIDE_PLACEMENT},
    {HOSTSIDE_SETTING_TRAVELLING, 0, "", HOSTSIDE_SWITCH},
};

// ---- The main window and its messages ------------------------------------------------------

// The class of the host's main window, by which modules look it up.
static const char HOSTSIDE_MAIN_WINDOW_CLASS[] = "FS98MAIN";

// The host's tick: posted to its user-interface thread again and again while it simulates.
static const unsigned HOSTSIDE_TICK_MESSAGE = 0x0466;  // WM_USER + 0x66

#endif
