// The simulator's side of its module interface: reading its viewpoint fields, its
// panel-services table with LookupVariable, and its variables in its own units.
#include "hostsim/host/host_side.h"

#include <cstring>

// ---- Viewpoint fields -----------------------------------------------------------------------

template <typename Word>
static Word Read(const uint8_t* area, const HostSideField& field)
{
    static_assert(sizeof(Word) <= 4, "the widest field is 32 bits");
    Word word;
    std::memcpy(&word, area + field.At, sizeof word);  // little-endian, like the host
    return word;
}

HostSideWords HostSide_ReadWords(const uint8_t* area)
{
    HostSideWords words;
    words.LatitudeFraction = Read<uint32_t>(area, HOSTSIDE_LATITUDE_FRACTION);
    words.LatitudeInteger = Read<int32_t>(area, HOSTSIDE_LATITUDE_INTEGER);
    words.LongitudeFraction = Read<uint32_t>(area, HOSTSIDE_LONGITUDE_FRACTION);
    words.LongitudeInteger = Read<int32_t>(area, HOSTSIDE_LONGITUDE_INTEGER);
    words.AltitudeMetres = Read<uint16_t>(area, HOSTSIDE_ALTITUDE_METRES);
    return words;
}

bool HostSide_InField(ptrdiff_t at)
{
    for (const HostSideField& field : HOSTSIDE_FIELDS)
        if (at >= static_cast<ptrdiff_t>(field.At) && at < static_cast<ptrdiff_t>(field.At + field.Bytes))
            return true;
    return false;
}

bool HostSide_FieldsUntouched(const uint8_t* area)
{
    for (size_t at = 0; at < HOSTSIDE_VIEWPOINT_BYTES; ++at)
        if (HostSide_InField(static_cast<ptrdiff_t>(at)) && area[at] != HOSTSIDE_FILL_BYTE)
            return false;
    return true;
}

// ---- Panel services -------------------------------------------------------------------------

// The tables: opaque to modules but for the LookupVariable slot, and the host promises no
// alignment of them. Each has a LookupVariable of its own, since the call names only the
// record. Written by HostSide_PanelServices; read by the modules and LookupVariable.
struct PanelTable {
    unsigned char Bytes[HOSTSIDE_PANEL_SERVICES_BYTES];
    HostSideServeFunction Serve;  // null while the table is unused
};
static PanelTable Tables[HOSTSIDE_PANEL_TABLES];

void HostSide_AnswerLookup(void* record, HostSideServeFunction serve)
{
    unsigned char* bytes = static_cast<unsigned char*>(record);
    uint32_t token;
    std::memcpy(&token, bytes + HOSTSIDE_RECORD_TOKEN_AT, sizeof token);
    const double value = serve(token);
    std::memcpy(bytes + HOSTSIDE_RECORD_VALUE_AT, &value, sizeof value);
}

// The host's LookupVariable of table `TABLE`. The record is the module's: only the value is
// written.
template <int TABLE>
static void HOSTSIDE_CALL LookupVariable(void* record)
{
    HostSide_AnswerLookup(record, Tables[TABLE].Serve);
}
static const HostSideLookupFunction LOOKUPS[HOSTSIDE_PANEL_TABLES] = {LookupVariable<0>, LookupVariable<1>};

void* HostSide_PanelServices(HostSideServeFunction serve)
{
    for (int i = 0; i < HOSTSIDE_PANEL_TABLES; ++i) {
        if (Tables[i].Serve != nullptr && Tables[i].Serve != serve)
            continue;
        Tables[i].Serve = serve;
        HostSide_SetLookupSlot(Tables[i].Bytes, LOOKUPS[i]);
        return Tables[i].Bytes;
    }
    return nullptr;
}

void HostSide_ClearLookupSlot(void* table)
{
    HostSide_SetLookupSlot(table, static_cast<HostSideLookupFunction>(nullptr));
}

// ---- Variables ------------------------------------------------------------------------------

bool HostSide_VariableValue(const HostSideAircraft& aircraft, uint32_t token, double* value)
{
    switch (token) {
    case HOSTSIDE_TOKEN_LATITUDE:
        *value = aircraft.LatitudeDegrees * HOSTSIDE_LATITUDE_UNITS_PER_DEGREE;
        return true;
    case HOSTSIDE_TOKEN_LONGITUDE:
        *value = aircraft.LongitudeDegrees / HOSTSIDE_DEGREES_PER_TURN * HOSTSIDE_LONGITUDE_UNITS_PER_TURN;
        return true;
    case HOSTSIDE_TOKEN_ALTITUDE:
        *value = aircraft.AltitudeMetres;
        return true;
    case HOSTSIDE_TOKEN_HEADING:
        *value = aircraft.HeadingDegrees;
        return true;
    case HOSTSIDE_TOKEN_PITCH:
        *value = aircraft.PitchDegrees;
        return true;
    case HOSTSIDE_TOKEN_SPEED:
        *value = aircraft.SpeedKnots;
        return true;
    default:
        *value = 0.0;
        return false;
    }
}
