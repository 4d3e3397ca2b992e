// The trace of a headless run: its rows, written as CSV and read back.
#include "hostsim/record/trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>


static const char TRACE_HEADER[] =
    "seconds,pass,pass_start,view_written,aircraft_latitude,aircraft_longitude,aircraft_altitude_m,"
    "heading_deg,pitch_deg,speed_kt,view_latitude,view_longitude,view_altitude_m";
static const int TRACE_COLUMNS = 13;

TraceRow Trace_Row(double seconds, const FlightState& aircraft, const Viewpoint& view)
{
    TraceRow row = {};
    row.Seconds = seconds;
    row.AircraftLatitude = aircraft.Latitude;
    row.AircraftLongitude = aircraft.Longitude;
    row.AircraftAltitude = aircraft.Altitude;
    row.Heading = aircraft.Heading;
    row.Pitch = aircraft.Pitch;
    row.SpeedKnots = aircraft.SpeedKnots;
    row.View = view;
    return row;
}

void Trace_WriteHeader(FILE* file)
{
    std::fprintf(file, "%s\n", TRACE_HEADER);
}

// The longest a number of the row can be written: a double's 309 whole digits, its sign, the
// point, nine decimals and the comma after it.
static const size_t MOST_NUMBER_CHARACTERS = 321;

// printf's "%.<decimals>f" and a comma. Its digits are std::to_chars's, the same correctly
// rounded ones; msvcrt's printf takes over a microsecond a number under Wine, which was most
// of a long headless run's time.
static char* Fixed(char* at, char* end, double value, int decimals)
{
    const std::to_chars_result written = std::to_chars(at, end, value, std::chars_format::fixed, decimals);
    *written.ptr = ',';
    return written.ptr + 1;
}

static char* Whole(char* at, char* end, int value)
{
    const std::to_chars_result written = std::to_chars(at, end, value);
    *written.ptr = ',';
    return written.ptr + 1;
}

void Trace_WriteRow(FILE* file, const TraceRow& r)
{
    char line[TRACE_COLUMNS * MOST_NUMBER_CHARACTERS];
    char* const end = line + sizeof line;
    char* at = Fixed(line, end, r.Seconds, 3);
    at = Whole(at, end, r.Pass);
    at = Whole(at, end, r.PassStart ? 1 : 0);
    at = Whole(at, end, r.ViewWritten ? 1 : 0);
    at = Fixed(at, end, r.AircraftLatitude, 9);
    at = Fixed(at, end, r.AircraftLongitude, 9);
    at = Fixed(at, end, r.AircraftAltitude, 3);
    at = Fixed(at, end, r.Heading, 4);
    at = Fixed(at, end, r.Pitch, 4);
    at = Fixed(at, end, r.SpeedKnots, 3);
    at = Fixed(at, end, r.View.Latitude, 9);
    at = Fixed(at, end, r.View.Longitude, 9);
    at = Fixed(at, end, r.View.Altitude, 0);
    at[-1] = '\n';  // in place of the last comma
    std::fwrite(line, 1, static_cast<size_t>(at - line), file);
}

// Reads the fields with strtod: a column that is not a number (say "nan") is kept as it
// is, so that a caller can find it.
static bool ParseRow(const std::string& line, TraceRow* r)
{
    double v[TRACE_COLUMNS];
    std::istringstream in(line);
    std::string field;
    int count = 0;
    while (std::getline(in, field, ',')) {
        if (count == TRACE_COLUMNS)
            return false;
        char* end = nullptr;
        v[count] = std::strtod(field.c_str(), &end);
        if (field.empty() || *end != '\0')
            return false;
        ++count;
    }
    if (count != TRACE_COLUMNS)
        return false;
    r->Seconds = v[0];
    r->Pass = static_cast<int>(v[1]);
    r->PassStart = v[2] != 0.0;
    r->ViewWritten = v[3] != 0.0;
    r->AircraftLatitude = v[4];
    r->AircraftLongitude = v[5];
    r->AircraftAltitude = v[6];
    r->Heading = v[7];
    r->Pitch = v[8];
    r->SpeedKnots = v[9];
    r->View.Latitude = v[10];
    r->View.Longitude = v[11];
    r->View.Altitude = v[12];
    return true;
}

bool Trace_Read(const std::string& path, std::vector<TraceRow>* rows, std::string* error)
{
    std::ifstream file(path);
    if (!file) {
        *error = path + ": cannot open";
        return false;
    }
    rows->clear();
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1) {
            if (line != TRACE_HEADER) {
                *error = path + ":1: not a trace header";
                return false;
            }
            continue;
        }
        TraceRow row;
        if (!ParseRow(line, &row)) {
            *error = path + ":" + std::to_string(number) + ": not a trace row";
            return false;
        }
        rows->push_back(row);
    }
    if (number == 0) {
        *error = path + ": empty";
        return false;
    }
    return true;
}
