// The SVG plot and the summary: what a reader needs to read them is in them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/flight.h"
#include "hostsim/flight/scenario.h"
#include "hostsim/pictures/plot.h"
#include "hostsim/program/summary.h"
#include "hostsim/record/pass_starts.h"
#include "hostsim/record/trace.h"

// A flight north at about 46 m/s, 60 s long from `longitude`, with the viewpoint placed
// 230 m ahead and 25 m to the right every 10 s, passed abeam 5 s later. `eastPerSecond` (degrees) moves it east too.
static std::vector<TraceRow> Track(double longitude, double eastPerSecond)
{
    std::vector<TraceRow> rows;
    PassStarts watch = {};
    Viewpoint view = {};
    for (int tick = 0; tick <= 600; ++tick) {
        const double seconds = tick * 0.1;
        FlightState aircraft = {};
        aircraft.Latitude = 10.0 + seconds * 46.0 / METRES_PER_DEGREE;
        aircraft.Longitude = Earth_WrapLongitude(longitude + seconds * eastPerSecond);
        aircraft.Altitude = 500.0 + seconds * 0.3;
        aircraft.SpeedKnots = 90.0;
        if (tick % 100 == 0) {
            view.Latitude = aircraft.Latitude + 230.0 / METRES_PER_DEGREE;
            view.Longitude = Earth_WrapLongitude(aircraft.Longitude + 25.0 / (METRES_PER_DEGREE * std::cos(10.0 * HOSTSIM_PI / 180.0)));
            view.Altitude = aircraft.Altitude + 15.0;
        }
        TraceRow row = Trace_Row(seconds, aircraft, view);
        PassStarts_Observe(&watch, true, &row);
        rows.push_back(row);
    }
    return rows;
}

// Ground at 480 m, and a runway of 1000 m north from the tracks' start (10 N).
static Scenery Airfield(double longitude)
{
    Scenery s = {};
    s.GroundMetres = 480.0;
    s.HasRunway = true;
    s.RunwayLatitude = 10.0 + 500.0 / METRES_PER_DEGREE;
    s.RunwayLongitude = longitude;
    s.RunwayHeading = 0.0;
    s.RunwayLength = 1000.0;
    s.RunwayWidth = 30.0;
    return s;
}

static std::string Plot(const std::vector<TraceRow>& rows, const char* name, const std::string& title = "title",
                        const Scenery& scenery = Airfield(6.6))
{
    const std::string path = testing::TempDir() + name;
    EXPECT_TRUE(Plot_Write(path, title, rows, Passes_Find(rows), scenery));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Plot, ExplainsItselfWithScalesLegendAndAxes)
{
    const std::string title = "circuit: Active 1 (on), Duration 10 s, RelAltitude 50 ft (+15.2 m), MinDistance 50 m, "
                              "CameraPlacement 0 (right), Travelling 0 (off)";
    const std::string svg = Plot(Track(6.6, 0.0), "plot_test.svg", title);
    // What the plot must hold, and why.
    const struct { const char* Text; const char* Why; } needed[] = {
        {">circuit: Active 1 (on), Duration 10 s, RelAltitude 50 ft (+15.2 m), MinDistance 50 m,</text>",
         "a long title broken after a comma"},
        {">CameraPlacement 0 (right), Travelling 0 (off)</text>", "the rest of the title on its own line"},
        {"<g id=\"north-arrow\"", "north arrow"},
        {"<g id=\"scale-bar\"", "scale bar"},
        {">500 m</text>", "a scale bar of a round length"},
        {"<g id=\"legend\"", "legend"},
        {"track flown of the aircraft (top), its altitude (side)", "legend: the aircraft"},
        {"viewpoint at a pass start, its number", "legend: the pass starts"},
        {"sight line at the closest approach", "legend: the sight lines"},
        {"<polygon id=\"runway\"", "the runway in the top view"},
        {"runway (top); over it (side)", "legend: the runway"},
        {"<line class=\"over-runway\"", "the side view shows when the aircraft is over the runway"},
        {"<g id=\"ground\"", "the ground in the side view"},
        {">480 m</text>", "the side view reaches down to the ground"},
        {">ground level 480 m</text>", "the ground's line says its level"},
        {"ground level (side)", "legend: the ground"},
        {">25 m</text>", "the closest approach's distance, readable whatever the scale"},
        {">500 m</text>", "an altitude tick"},
        {">510 m</text>", "an altitude tick at a round value"},
        {">520 m</text>", "an altitude tick at a round value"},
        {">0 s</text>", "the time axis starts at 0"},
        {">10 s</text>", "a time tick at a round value"},
        {">60 s</text>", "the time axis ends at the flight's end"},
    };
    for (const auto& n : needed)
        EXPECT_NE(std::string::npos, svg.find(n.Text)) << n.Why << ": " << n.Text;
    EXPECT_EQ(std::string::npos, svg.find("antimeridian")) << "no crossing, no mark";
    EXPECT_EQ(std::string::npos, svg.find("pole")) << "no pole near, no mark";
}

TEST(Plot, MarksTheAntimeridianWhereTheTrackCrossesIt)
{
    // From 179.99 E eastward at 0.0005 degrees a second: across 180 after 20 s.
    const std::vector<TraceRow> rows = Track(179.99, 0.0005);
    const std::string svg = Plot(rows, "plot_antimeridian_test.svg");
    EXPECT_NE(std::string::npos, svg.find("<g id=\"antimeridian\"")) << svg.substr(0, 2000);
    EXPECT_NE(std::string::npos, svg.find("crossed at 20.0 s"));
    EXPECT_NE(std::string::npos, svg.find("the antimeridian, 180&#176; of longitude")) << "in the legend too";
}

// The boxes of the top view's labels, from their place, size and anchor, a character taken
// as wide as a sans-serif digit (0.55 of the size) at the least.
struct LabelBox {
    double Left, Top, Right, Bottom;
    std::string Text;
};
static std::vector<LabelBox> TopViewLabels(const std::string& svg)
{
    std::vector<LabelBox> boxes;
    for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
        const std::string element = svg.substr(at, svg.find("</text>", at) - at);
        double x = 0, y = 0, size = 0;
        if (std::sscanf(element.c_str(), "<text x=\"%lf\" y=\"%lf\" font-size=\"%lf\"", &x, &y, &size) != 3)
            continue;
        if (y < 75.0 || y > 640.0)
            continue;  // the titles above, the side view below
        const std::string text = element.substr(element.find('>') + 1);
        const double width = 0.55 * size * static_cast<double>(text.size());
        const double left = element.find("text-anchor=\"end\"") != std::string::npos ? x - width
                            : element.find("text-anchor=\"middle\"") != std::string::npos ? x - width / 2 : x;
        boxes.push_back(LabelBox{left, y - 0.7 * size, left + width, y + 0.15 * size, text});
    }
    return boxes;
}

// A glider circling: a circle of 150 m every 30 s for `minutes`, a pass every 4 s, the
// viewpoint 80 m ahead; `latitude` at the circle's centre.
static std::vector<TraceRow> Circling(double latitude, double minutes)
{
    std::vector<TraceRow> rows;
    PassStarts watch = {};
    Viewpoint view = {};
    const double cosine = std::cos(latitude * HOSTSIM_RADIANS_PER_DEGREE);
    for (int tick = 0; tick <= static_cast<int>(minutes * 600.0); ++tick) {
        const double seconds = tick * 0.1, angle = seconds / 30.0 * 2.0 * HOSTSIM_PI;
        FlightState aircraft = {};
        aircraft.Latitude = latitude + 150.0 * std::cos(angle) / METRES_PER_DEGREE;
        aircraft.Longitude = 7.0 + 150.0 * std::sin(angle) / (METRES_PER_DEGREE * cosine);
        aircraft.Altitude = 1500.0 + seconds * 0.5;
        aircraft.SpeedKnots = 60.0;
        if (tick % 40 == 0) {
            view.Latitude = aircraft.Latitude - 80.0 * std::sin(angle) / METRES_PER_DEGREE;
            view.Longitude = aircraft.Longitude + 80.0 * std::cos(angle) / (METRES_PER_DEGREE * cosine);
            view.Altitude = aircraft.Altitude;
        }
        TraceRow row = Trace_Row(seconds, aircraft, view);
        PassStarts_Observe(&watch, true, &row);
        rows.push_back(row);
    }
    return rows;
}

TEST(Plot, LabelsAreDrawnOnlyWhereTheyHaveRoom)
{
    // Where the passes crowd (a glider circling, a straight flight's passes close together)
    // no label overlaps another; the start's label and the first pass's are among those drawn.
    const struct { const char* Name; std::vector<TraceRow> Rows; } cases[] = {
        {"circling for ten minutes", Circling(46.0, 10.0)},
        {"straight, a pass every 10 s", Track(6.6, 0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<LabelBox> boxes = TopViewLabels(Plot(c.Rows, "plot_labels_test.svg"));
        bool start = false, first = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            start = start || boxes[i].Text == "start";
            first = first || boxes[i].Text == "1";
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const LabelBox &a = boxes[i], &b = boxes[j];
                EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                    << "\"" << a.Text << "\" overlaps \"" << b.Text << "\"";
            }
        }
        EXPECT_TRUE(start);
        EXPECT_TRUE(first);
        EXPECT_GT(boxes.size(), 4u) << "labels are thinned, not all left out";
    }
}

TEST(Plot, MarksThePoleTheTrackComesNear)
{
    // North up the meridian of Greenwich at 46 m/s, over the pole 20 s in, then south on the
    // meridian of 180 degrees: the pole lies on the track, marked and named.
    std::vector<TraceRow> rows;
    PassStarts watch = {};
    for (int tick = 0; tick <= 600; ++tick) {
        const double seconds = tick * 0.1, fromPole = (seconds - 20.0) * 46.0;  // metres, negative before it
        FlightState aircraft = {};
        aircraft.Latitude = 90.0 - std::fabs(fromPole) / METRES_PER_DEGREE;
        aircraft.Longitude = fromPole < 0.0 ? 0.0 : 180.0;
        aircraft.Altitude = 1000.0;
        const Viewpoint view = {aircraft.Latitude, aircraft.Longitude, 1000.0};
        TraceRow row = Trace_Row(seconds, aircraft, view);
        PassStarts_Observe(&watch, true, &row);
        rows.push_back(row);
    }
    const std::string svg = Plot(rows, "plot_pole_test.svg");
    EXPECT_NE(std::string::npos, svg.find("<g id=\"pole\""));
    EXPECT_NE(std::string::npos, svg.find(">north pole</text>"));
    EXPECT_NE(std::string::npos, svg.find(">the pole</text>")) << "in the legend too";
}

TEST(Summary, ColumnsAndSettingsCarryTheirUnits)
{
    const std::string path = testing::TempDir() + "summary_test.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, file);
    Summary_Print(file, Passes_Find(Track(6.6, 0.0)));
    std::fclose(file);
    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    for (const char* column : {"start s", "speed kt", "ahead m", "closest m", "at s", "height m", "turn deg"})
        EXPECT_NE(std::string::npos, header.find(column)) << header;

    Scenario s;
    std::string error;
    ASSERT_TRUE(Scenario_Parse("start 1 2 3 4\nsetting FlyByRelAltitude 50\nsetting FlyByCameraPlacement 2\n"
                               "leg 1 speed 90\n", "circuit", &s, &error)) << error;
    // The scenario's settings, then --set ones; the last for a name wins.
    const std::vector<ScenarioSetting> sets = {{"FlyByTravelling", 1}, {"FlyByDuration", 0}, {"FlyByDuration", 12}};
    EXPECT_EQ("circuit: Active 1 (on), Duration 12 s, RelAltitude 50 ft (+15.2 m), MinDistance 50 m, "
              "CameraPlacement 2 (random), Travelling 1 (on)", Summary_SettingsLine(Flight_OfScenario(s), sets));
    const std::vector<ScenarioSetting> odd = {{"FlyByRelAltitude", -100}, {"FlyByCameraPlacement", 7}, {"FlyByActive", 0}};
    EXPECT_EQ("circuit: Active 0 (off), Duration 10 s, RelAltitude -100 ft (-30.5 m), MinDistance 50 m, "
              "CameraPlacement 7 (not 0, 1 or 2: on the track), Travelling 0 (off)", Summary_SettingsLine(Flight_OfScenario(s), odd));
}

TEST(Summary, SaysWhatARecordedLogHeldAndWhere)
{
    // From 23:59:50: a gap of 15 s, a repeated fix, one back in time (out of order), midnight, and a fix
    // without a 3-D fix.
    IgcTrack log;
    std::string error;
    ASSERT_TRUE(Igc_Parse("AXXX\n"
                          "B2359504600000N00700000EA0100001000\n"
                          "B2359514600001N00700000EA0100001000\n"
                          "B0000064600002N00700000EA0100001000\n"
                          "B0000064600003N00700000EA0100001000\n"
                          "B0000054600003N00700000EA0100001000\n"
                          "B0000074600004N00700000EV0100001000\n",
                          "log.igc", &log, &error))
        << error;
    EXPECT_EQ("recorded: 4 fixes from 23:59:50 to 00:00:07 UTC (17 s), GNSS altitudes; in the log:\n"
              "  gaps of more than 10 s, flown straight across: 1: 15 s to 00:00:06 (line 4)\n"
              "  repeated fixes (the time of the one before), left out: 1: 00:00:06 (line 5)\n"
              "  times out of order (out of the run of the fixes around them), left out: 1: 00:00:05 (line 6)\n"
              "  midnights crossed (UTC), the next day's times taken: 1: 00:00:06 (line 4)\n"
              "  fixes without a 3-D fix (V), flown as recorded: 1: 00:00:07 (line 7)\n",
              Summary_Recording(Flight_OfLog(log, "log")));

    // Of many, the first few and a count of the rest; a regular log says it is one.
    std::string text = "AXXX\n";
    for (int minute = 0; minute < 8; ++minute)
        text += "B10" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + "004600000N00700000EA0100001000\n";
    ASSERT_TRUE(Igc_Parse(text, "gaps.igc", &log, &error)) << error;
    const std::string gaps = Summary_Recording(Flight_OfLog(log, "gaps"));
    EXPECT_NE(std::string::npos, gaps.find(": 7: 60 s to 10:01:00 (line 3), 60 s to 10:02:00 (line 4), 60 s to 10:03:00 "
                                           "(line 5), 60 s to 10:04:00 (line 6), 60 s to 10:05:00 (line 7) and 2 more\n"))
        << gaps;
    ASSERT_TRUE(Igc_Parse("AXXX\nB1000004600000N00700000EA0100001000\nB1000014600000N00700000EA0100001000\n", "one.igc",
                          &log, &error));
    EXPECT_EQ("recorded: 2 fixes from 10:00:00 to 10:00:01 UTC (1 s), GNSS altitudes; no gap, repeated fix, fault or "
              "midnight\n",
              Summary_Recording(Flight_OfLog(log, "one")));
    Scenario scripted;
    ASSERT_TRUE(Scenario_Parse("start 1 2 3 4\nleg 1 speed 90\n", "s", &scripted, &error)) << error;
    EXPECT_EQ("", Summary_Recording(Flight_OfScenario(scripted)));
}

// `flights` times the flight of Track(), one after the other: six passes each.
static std::vector<TraceRow> Flights(int flights)
{
    std::vector<TraceRow> rows;
    for (int flight = 0; flight < flights; ++flight) {
        std::vector<TraceRow> more = Track(6.6 + flight * 0.01, 0.0);
        for (TraceRow& row : more) {
            row.Seconds += flight * 61.0;
            row.Pass += flight * 7;
        }
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

TEST(Plot, KeepsItsSizeForAFlightOfHours)
{
    // Twice the passes, twice the trace: a plot of the same size, its marks thinned.
    const size_t size = Plot(Flights(200), "plot_1200.svg").size();
    const std::string twice = Plot(Flights(400), "plot_2400.svg");
    EXPECT_LT(twice.size(), size + size / 10) << size << " bytes, then " << twice.size();
    EXPECT_NE(std::string::npos, twice.find(", one in ")) << "the legend says which passes are marked";
}
