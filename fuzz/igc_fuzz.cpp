// Fuzzes the reader of recorded flights (IGC) with arbitrary text: every input is either a
// track whose fixes are in range and strictly later one after another, or a refusal that names
// the source; never a crash or a read past the text. A track is then flown, at the host's tick
// over its first minute and at a fix's pace past its last: every value the host serves finite.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "hostsim/flight/flight.h"
#include "hostsim/flight/igc.h"

static const char SOURCE[] = "fuzzed.igc";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IgcTrack track;
    std::string error;
    if (!Igc_Parse(text, SOURCE, &track, &error)) {
        FUZZ_REQUIRE(error.compare(0, sizeof SOURCE - 1, SOURCE) == 0);
        FUZZ_REQUIRE(error.size() > sizeof SOURCE);
        return 0;
    }
    FUZZ_REQUIRE(!track.Fixes.empty());
    double previous = -1.0;
    for (const IgcFix& fix : track.Fixes) {
        FUZZ_REQUIRE(std::fabs(fix.Latitude) <= 90.0 && std::fabs(fix.Longitude) <= 180.0);
        FUZZ_REQUIRE(fix.Seconds > previous);
        FUZZ_REQUIRE(std::isfinite(fix.PressureAltitude) && std::isfinite(fix.GnssAltitude));
        previous = fix.Seconds;
    }
    const Flight flight = Flight_OfLog(track, "fuzzed");
    FlightState state = Flight_Start(flight);
    const double seconds = Flight_Seconds(flight);
    for (int step = 0; step < 2000 && state.Seconds <= seconds + 1.0; ++step) {
        Flight_Advance(&state, flight, step < 1000 ? 0.055 : std::fmax(0.055, seconds / 1000.0));
        FUZZ_REQUIRE(std::isfinite(state.Latitude) && std::isfinite(state.Longitude) && std::isfinite(state.Altitude));
        FUZZ_REQUIRE(std::isfinite(state.Heading) && state.Heading >= 0.0 && state.Heading < 360.0);
        FUZZ_REQUIRE(std::isfinite(state.Pitch) && std::isfinite(state.Bank) && std::isfinite(state.SpeedKnots));
    }
    return 0;
}
