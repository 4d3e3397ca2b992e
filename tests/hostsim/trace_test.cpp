// The trace, the detection of pass starts and the per-pass summary.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight/earth.h"
#include "hostsim/program/summary.h"
#include "hostsim/record/pass_starts.h"
#include "hostsim/record/trace.h"

// A row with the aircraft at (north, east) metres from 46.5 N 6.6 E heading north, and the
// viewpoint at its own offsets; altitudes in metres.
static TraceRow Row(double seconds, double aircraftNorth, double viewEast, double viewNorth, double viewAltitude = 500.0)
{
    FlightState aircraft = {};
    aircraft.Latitude = 46.5 + aircraftNorth / METRES_PER_DEGREE;
    aircraft.Longitude = 6.6;
    aircraft.Altitude = 500.0;
    aircraft.SpeedKnots = 100.0;
    Viewpoint view;
    view.Latitude = 46.5 + viewNorth / METRES_PER_DEGREE;
    view.Longitude = 6.6 + viewEast / (METRES_PER_DEGREE * std::cos(46.5 * 3.141592653589793 / 180.0));
    view.Altitude = viewAltitude;
    return Trace_Row(seconds, aircraft, view);
}

TEST(Trace, WritesAndReadsBack)
{
    const std::string path = testing::TempDir() + "trace_test.csv";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, file);
    Trace_WriteHeader(file);
    TraceRow row = Row(1.25, 10.0, -20.0, 300.0, 517.0);
    row.Pass = 3;
    row.PassStart = true;
    row.ViewWritten = true;
    Trace_WriteRow(file, row);
    std::fclose(file);

    std::vector<TraceRow> rows;
    std::string error;
    ASSERT_TRUE(Trace_Read(path, &rows, &error)) << error;
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(1.25, rows[0].Seconds);
    EXPECT_EQ(3, rows[0].Pass);
    EXPECT_TRUE(rows[0].PassStart);
    EXPECT_NEAR(row.AircraftLatitude, rows[0].AircraftLatitude, 1e-9);
    EXPECT_NEAR(row.View.Longitude, rows[0].View.Longitude, 1e-9);
    EXPECT_EQ(517.0, rows[0].View.Altitude);

    file = std::fopen(path.c_str(), "a");
    std::fprintf(file, "1,2,3\n");
    std::fclose(file);
    EXPECT_FALSE(Trace_Read(path, &rows, &error));
    EXPECT_NE(std::string::npos, error.find(":3: not a trace row")) << error;
    std::remove(path.c_str());
}

TEST(PassStarts, JumpsStartPassesAndTravellingDoesNot)
{
    // Aircraft north at 25 m per tick; the viewpoint: nothing yet, placed (pass 1), still,
    // stepping aside by up to the aircraft's step (travelling), jumping ahead (pass 2).
    const struct { double AircraftNorth, ViewEast, ViewNorth; bool Written; bool Start; int Pass; } ticks[] = {
        {0, 0, 0, false, false, 0},
        {25, 25, 275, true, true, 1},
        {50, 25, 275, true, false, 1},
        {75, 49, 275, true, false, 1},   // moved 24 m aside, the aircraft 25 m
        {100, 49, 276, true, false, 1},  // a unit of latitude of jitter
        {125, 20, 600, true, true, 2},
    };
    PassStarts watch = {};
    for (const auto& t : ticks) {
        SCOPED_TRACE(testing::Message() << "aircraft at " << t.AircraftNorth << " m");
        TraceRow row = Row(0, t.AircraftNorth, t.ViewEast, t.ViewNorth);
        PassStarts_Observe(&watch, t.Written, &row);
        EXPECT_EQ(t.Start, row.PassStart);
        EXPECT_EQ(t.Pass, row.Pass);
    }
}

// A module that re-places the viewpoint where it was (an aircraft at rest) writes the fields
// without moving them: each write after ticks without one is a pass of its own.
TEST(PassStarts, AWriteInPlaceAfterTicksWithoutOneStartsAPass)
{
    // Whether the module wrote the fields on the tick, whether that starts a pass, the pass.
    const struct { bool Written, Start; int Pass; } ticks[] = {
        {false, false, 0}, {true, true, 1}, {false, false, 1}, {false, false, 1},
        {true, true, 2},   {false, false, 2}, {true, true, 3},
    };
    PassStarts watch = {};
    int tick = 0;
    for (const auto& t : ticks) {
        SCOPED_TRACE(testing::Message() << "tick " << ++tick);
        TraceRow row = Row(tick, 0.0, 0.0, 50.0);  // aircraft and viewpoint still
        PassStarts_Observe(&watch, t.Written, &row);
        EXPECT_EQ(t.Start, row.PassStart);
        EXPECT_EQ(t.Pass, row.Pass);
    }
}

// What the window's status panel says of the passes, as the fields show them: pass starts
// every 10 s at 0 and 10 s (or one only), then silence when the fly-by is switched off.
TEST(PassStarts, StatusSaysWhetherPassesAreHappening)
{
    // Pass starts seen (at 0, 10, 20 s... up to that many), the time asked, the line.
    const struct { int Starts; double Now; const char* Line; } cases[] = {
        {0, 5.0, "no pass yet: the viewpoint has not been written"},
        {1, 2.5, "the latest began 2.5 s ago"},
        {1, 400.0, "the latest began 400.0 s ago"},  // no period yet to judge by
        {2, 13.5, "the latest began 3.5 s ago (every 10.0 s)"},
        {2, 30.5, "the latest began 20.5 s ago (every 10.0 s)"},  // one late: a longer duration?
        {2, 31.5, "none for 22 s (every 10.0 s before): fly-by off?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Starts << " starts, at " << c.Now << " s");
        PassStarts watch = {};
        for (int i = 0; i < c.Starts; ++i) {
            TraceRow row = Row(10.0 * i, 0.0, 0.0, 250.0 * (i + 1));  // a new viewpoint, 250 m further on
            PassStarts_Observe(&watch, true, &row);
            ASSERT_TRUE(row.PassStart);
        }
        EXPECT_EQ(c.Line, PassStarts_Status(watch, c.Now));
    }
}

// A flight that restarts at its end: the aircraft jumps 2 km back to the start while the
// viewpoint holds the last pass's place. That jump is no pass start, and the silence of a
// fly-by switched off goes on counting across it; a viewpoint the module places on the new
// flight's first tick is one.
TEST(PassStarts, RestartedFlightStartsNoPassOfItsOwn)
{
    // The viewpoint's north on the first tick of the new flight (the aircraft 10 m from the
    // start), whether that starts a pass.
    const struct { double ViewNorth; bool Start; } cases[] = {
        {2250.0, false},  // where the module left it: off
        {260.0, true},    // a new pass 250 m ahead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewpoint at " << c.ViewNorth << " m");
        PassStarts watch = {};
        TraceRow row = Row(0.0, 1500.0, 0.0, 1750.0);
        PassStarts_Observe(&watch, true, &row);
        row = Row(10.0, 1525.0, 0.0, 2250.0);  // the second pass's viewpoint
        PassStarts_Observe(&watch, true, &row);
        ASSERT_TRUE(row.PassStart);
        row = Row(30.0, 2000.0, 0.0, 2250.0);  // off since 10 s: the viewpoint stays
        PassStarts_Observe(&watch, true, &row);
        ASSERT_FALSE(row.PassStart);

        const TraceRow start = Row(0.0, 0.0, 0.0, 0.0);
        PassStarts_NewFlight(&watch, 30.0, start.AircraftLatitude, start.AircraftLongitude);
        row = Row(0.5, 10.0, 0.0, c.ViewNorth);
        PassStarts_Observe(&watch, true, &row);
        EXPECT_EQ(c.Start, row.PassStart);
        EXPECT_EQ(c.Start ? 1 : 0, row.Pass);
        if (!c.Start) {
            EXPECT_EQ("none for 22 s (every 10.0 s before): fly-by off?", PassStarts_Status(watch, 2.0));
        }
    }
}

// Just after a restart, before the new flight's first pass: the panel's latest pass is the
// flight before's, and the line says so rather than that this flight had one.
TEST(PassStarts, StatusBeforeTheFirstPassOfARestartedFlight)
{
    PassStarts watch = {};
    TraceRow row = Row(0.0, 0.0, 0.0, 250.0);
    PassStarts_Observe(&watch, true, &row);
    row = Row(10.0, 250.0, 0.0, 750.0);  // 500 m ahead: a new pass
    PassStarts_Observe(&watch, true, &row);
    ASSERT_TRUE(row.PassStart);
    PassStarts_NewFlight(&watch, 12.0, 0.0, 0.0);
    EXPECT_EQ("none yet this flight: the latest began 3.0 s ago, before the restart", PassStarts_Status(watch, 1.0));
    // A slew 100 s on: the latest began as long ago as before, in the time flown.
    watch = {};
    row = Row(0.0, 0.0, 0.0, 250.0);
    PassStarts_Observe(&watch, true, &row);
    PassStarts_Slewed(&watch, 100.0);
    EXPECT_EQ("the latest began 2.0 s ago", PassStarts_Status(watch, 102.0));
}

// A viewpoint within the fields' resolution of the track (a unit of latitude, 1.0 m) is on it,
// on neither side; beyond that, on the side it lies.
TEST(Summary, ASideOnlyBeyondTheFieldsResolution)
{
    // The viewpoint east of the northbound track at its closest approach (metres), the side.
    const struct { double East; int Side; } cases[] = {{0.0, 0}, {1.0, 0}, {-1.2, 0}, {2.0, +1}, {-2.0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.East << " m east");
        std::vector<TraceRow> rows;
        PassStarts watch = {};
        for (int i = 0; i <= 20; ++i) {
            TraceRow row = Row(i, 25.0 * i, c.East, 250.0);
            PassStarts_Observe(&watch, i == 0, &row);
            rows.push_back(row);
        }
        const std::vector<PassSummary> passes = Passes_Find(rows);
        ASSERT_EQ(1u, passes.size());
        EXPECT_EQ(c.Side, passes[0].Side);
    }
}

// The console's digest: a short table whole; a long one by its ends, the number left out,
// where the whole table is, and the range of what was left out.
TEST(Summary, DigestOfALongTableNamesTheFileWithTheWhole)
{
    // Passes, lines the digest prints, whether it names the file.
    const struct { size_t Passes; size_t Lines; bool NamesFile; } cases[] = {
        {1, 2, false}, {SUMMARY_DIGEST_MOST_ROWS, SUMMARY_DIGEST_MOST_ROWS + 1, false}, {8647, 16, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Passes << " passes");
        std::vector<PassSummary> passes(c.Passes);
        for (size_t i = 0; i < passes.size(); ++i) {
            passes[i].Number = static_cast<int>(i + 1);
            passes[i].ClosestMetres = 80.0 + static_cast<double>(i % 7);
            passes[i].Side = i % 2 == 0 ? +1 : -1;
        }
        const std::string text = Summary_Digest(passes, "out/long-summary.txt");
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        EXPECT_EQ(c.Lines, lines) << text;
        EXPECT_EQ(c.NamesFile, text.find("... 8634 passes more; the whole table is in out/long-summary.txt") != std::string::npos)
            << text;
        if (c.NamesFile) {
            EXPECT_NE(std::string::npos, text.find("all 8647 passes: closest 80.0 to 86.0 m; 4324 right, 4323 left, 0 on"))
                << text;
        }
    }
}

TEST(Summary, ClosestApproachSideAndHeight)
{
    // A pass with the viewpoint 250 m ahead and 30 m right of a northbound track, 15 m up;
    // the aircraft flies 25 m per second past it. Then a second pass on the left, 15 m down.
    std::vector<TraceRow> rows;
    PassStarts watch = {};
    for (int i = 0; i <= 20; ++i) {
        TraceRow row = i < 12 ? Row(i, 25.0 * i, 30.0, 250.0, 515.0) : Row(i, 25.0 * i, -30.0, 450.0, 485.0);
        PassStarts_Observe(&watch, true, &row);
        rows.push_back(row);
    }
    const std::vector<PassSummary> passes = Passes_Find(rows);
    ASSERT_EQ(2u, passes.size());
    EXPECT_TRUE(passes[0].Complete);
    EXPECT_FALSE(passes[1].Complete);
    EXPECT_NEAR(250.0, passes[0].LeadMetres, 0.01);
    EXPECT_NEAR(30.0, passes[0].ClosestMetres, 0.01);
    EXPECT_EQ(10.0, passes[0].ClosestSeconds);
    EXPECT_EQ(+1, passes[0].Side);
    EXPECT_NEAR(15.0, passes[0].HeightMetres, 1e-9);
    EXPECT_EQ(-1, passes[1].Side);
    EXPECT_NEAR(-15.0, passes[1].HeightMetres, 1e-9);
    EXPECT_NEAR(30.0, passes[1].ClosestMetres, 0.01);
    EXPECT_EQ(18.0, passes[1].ClosestSeconds);
}
