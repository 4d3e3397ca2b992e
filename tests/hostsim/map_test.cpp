// The map's scale and north: the scale bar is a round length, labelled, exactly as long as
// that length at the map's scale, and the north arrow points up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hostsim/pictures/legend.h"
#include "hostsim/pictures/map.h"
#include "tests/hostsim/pictures.h"

// The lengths a scale bar may show, as its label reads: 1, 2 or 5 times a power of ten.
static std::vector<std::pair<double, std::string>> RoundLengths(void)
{
    std::vector<std::pair<double, std::string>> lengths;
    for (double decade = 1.0; decade <= 100000.0; decade *= 10.0)
        for (const double times : {1.0, 2.0, 5.0}) {
            const double metres = times * decade;
            const long shown = std::lround(metres >= 1000.0 ? metres / 1000.0 : metres);
            lengths.push_back({metres, std::to_string(shown) + (metres >= 1000.0 ? " km" : " m")});
        }
    return lengths;
}

// The longest run of ink along one row within the region: the scale bar's extent.
static int LongestInkRun(const Image& image, int left, int top, int right, int bottom, int* runLeft)
{
    int best = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left, run = 0; x < right; ++x) {
            run = IsColour(image, x, y, TEXT_INK) ? run + 1 : 0;
            if (run > best) {
                best = run;
                *runLeft = x - run + 1;
            }
        }
    return best;
}

TEST(Map, ScaleBarIsARoundLengthAsLongAsItsLabelSays)
{
    // The map's size in pixels, its width in metres, and whether it follows the aircraft
    // (a frame of a headless run) or shows the whole planned track (the window).
    const struct { int Width, Height; double Metres; bool Follow; } cases[] = {
        {300, 300, 600.0, true},      // the slowest frame: 0.5 px/m
        {300, 300, 1543.2, true},     // a frame at 100 kt
        {300, 300, 3086.4, true},     // 200 kt
        {480, 480, 1000.0, false},    // the smallest whole-track map
        {480, 480, 5520.0, false},    // a circuit
        {480, 480, 48000.0, false},   // a long straight
        {480, 300, 900.0, true},      // not square: the scale comes from the shorter side
    };
    const Flight s = OneLeg(47.0, 8.0);
    const FlightState aircraft = Flight_Start(s);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " px, " << c.Metres << " m across");
        MapScene scene = {};
        scene.OriginLatitude = s.StartLatitude;
        scene.OriginLongitude = s.StartLongitude;
        scene.MetresAcross = c.Follow ? 1e6 : c.Metres;  // a following map ignores it
        Image image = Image_Make(c.Width, c.Height);
        Map_Draw(&image, s, scene, aircraft, Viewpoint{}, false, c.Follow ? c.Metres : 0.0);
        const double pixelsPerMetre = std::min(c.Width, c.Height) / c.Metres;

        const int left = 0, top = c.Height * 3 / 4, right = c.Width / 2, bottom = c.Height;
        std::string labels;
        int found = 0;
        double metres = 0.0;
        for (const auto& length : RoundLengths())
            if (FindText(image, length.second, TEXT_INK, TEXT_PLATE, left, top, right, bottom).Found) {
                labels += "\"" + length.second + "\" ";
                metres = length.first;
                ++found;
            }
        ASSERT_EQ(1, found) << "scale labels at the bottom left: " << labels;
        int barLeft = 0;
        const int run = LongestInkRun(image, left, top, right, bottom, &barLeft);
        // From end tick to end tick, within the rounding to whole pixels.
        EXPECT_NEAR(metres * pixelsPerMetre, run - 1, 0.5 + 1e-9) << "label " << labels;
        // A round length near a quarter of the map's width: the next round length is at most
        // 2.5 times the one shown.
        EXPECT_LE(run - 1, c.Width / 4);
        EXPECT_GT(run - 1, c.Width / 10);
    }
}

TEST(Map, NorthArrowPointsUpAtTheTopRight)
{
    const Flight s = OneLeg(47.0, 8.0);
    MapScene scene = {};
    scene.OriginLatitude = s.StartLatitude;
    scene.OriginLongitude = s.StartLongitude;
    scene.MetresAcross = 2000.0;
    Image image = Image_Make(300, 300);
    Map_Draw(&image, s, scene, Flight_Start(s), Viewpoint{}, false);
    const FoundText n = FindText(image, "N", TEXT_INK, TEXT_PLATE, 240, 0, 300, 60);
    ASSERT_TRUE(n.Found);
    // Above the N, the arrowhead widens downward: its tip is north.
    std::vector<int> widths;
    for (int y = 0; y < n.Y; ++y) {
        int width = 0;
        for (int x = n.X - 10; x < n.X + 15; ++x)
            width += IsColour(image, x, y, TEXT_INK);
        if (width > 0)
            widths.push_back(width);
    }
    ASSERT_GE(widths.size(), 5u);
    EXPECT_LE(widths.front(), 2);
    EXPECT_GE(widths.back(), 7);
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_GE(widths[i], widths[i - 1]);
}

// A long scenario keeps a bounded track: the planned points thin out evenly, and the track
// still runs from the start to where the flight ends.
TEST(Map, PlannedTrackStaysBoundedAndKeepsItsEnds)
{
    const struct {
        double LegSeconds;
        size_t Least, Most;  // planned points, at one-second steps
    } cases[] = {
        {60.0, 61, 61},                                                          // every step
        {3.0 * MAP_MOST_PLANNED_POINTS, 15001, 15001},                           // every fourth and the last
        {1e6, MAP_MOST_PLANNED_POINTS / 2, MAP_MOST_PLANNED_POINTS + 1},          // 11 days of flight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LegSeconds);
        Scenario legs = OneLegScenario(10.0, 20.0);
        legs.Legs[0].Seconds = c.LegSeconds;
        const Flight s = Flight_OfScenario(legs);
        const MapScene scene = Map_Plan(s, 1.0);
        EXPECT_GE(scene.Planned.size(), c.Least);
        EXPECT_LE(scene.Planned.size(), c.Most);

        FlightState end = Flight_Start(s);
        while (!Flight_Finished(end, s))
            Flight_Advance(&end, s, 1.0);
        const EastNorth first = Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, s.StartLatitude, s.StartLongitude);
        const EastNorth last = Earth_Offset(scene.OriginLatitude, scene.OriginLongitude, end.Latitude, end.Longitude);
        EXPECT_NEAR(first.East, scene.Planned.front().East, 1e-6);
        EXPECT_NEAR(first.North, scene.Planned.front().North, 1e-6);
        EXPECT_NEAR(last.East, scene.Planned.back().East, 1e-6);
        EXPECT_NEAR(last.North, scene.Planned.back().North, 1e-6);
    }
}

// The window's map kept as a layer: each repaint draws only what was recorded since the last
// (the same few segments an hour into the flight as at its start), and shows the very pixels
// of the map drawn whole; a new flight draws the layer anew.
TEST(Map, LayerDrawsOnlyWhatIsNewAndMatchesTheWholeMap)
{
    const Flight s = OneLeg(46.5, 6.6);
    MapScene scene = Map_Plan(s, 1.0);
    MapLayer layer;
    FlightState aircraft = Flight_Start(s);
    const Viewpoint view = {aircraft.Latitude + 0.001, aircraft.Longitude, 800.0};
    // Ticks recorded before the repaint (a pass starting on the first of them), the flight
    // begun again first, what the repaint draws: segments and anchors.
    const struct { int Ticks; bool PassStart, NewFlight; size_t Drawn; } repaints[] = {
        {1, true, false, 1},     // the first point begins the track: its anchor only
        {3, false, false, 3},
        {3, true, false, 4},
        {2000, false, false, 2000},
        {3, false, false, 3},   // as many as at the start
        {3, true, true, 3},     // a new flight: drawn anew, its first point begins the track again
        {1, false, false, 1},
    };
    for (const auto& r : repaints) {
        SCOPED_TRACE(testing::Message() << r.Ticks << " ticks, after " << scene.Flown.size() << " points");
        if (r.NewFlight) {
            Map_NewFlight(&scene);
            aircraft = Flight_Start(s);
        }
        for (int tick = 0; tick < r.Ticks; ++tick) {
            Flight_Advance(&aircraft, s, 0.055);
            Map_Record(&scene, aircraft, view, r.PassStart && tick == 0);
        }
        EXPECT_EQ(r.Drawn, Map_UpdateLayer(&layer, 480, 480, s, scene));
        Image fromLayer, whole = Image_Make(480, 480);
        Map_DrawOverLayer(&fromLayer, layer, scene, aircraft, view, true);
        Map_Draw(&whole, s, scene, aircraft, view, true);
        EXPECT_TRUE(fromLayer.Pixels == whole.Pixels) << "the layer's map differs from the map drawn whole";
    }
}

// Whether a pixel of `colour` lies in the region.
static bool HasColour(const Image& image, int left, int top, int right, int bottom, Rgb colour)
{
    for (int y = std::max(0, top); y < std::min(bottom, image.Height); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.Width); ++x)
            if (IsColour(image, x, y, colour))
                return true;
    return false;
}

// The legend at the map's top left names every mark in the words of hostsim/pictures/legend.h,
// each beside a sample drawn in the mark's own colour, in the window's map and a frame's alike.
TEST(Map, LegendNamesEachMarkBesideItsSample)
{
    const Rgb BLACK = {20, 20, 20}, RUNWAY_GREY = {84, 84, 88}, PLANNED_GREY = {190, 196, 205};
    const struct { const char* Words; Rgb Sample; } marks[] = {
        {LEGEND_AIRCRAFT, BLACK},
        {LEGEND_VIEWPOINT, MAP_VIEWPOINT_COLOUR},
        {LEGEND_SIGHT_LINE, MAP_SIGHT_COLOUR},
        {LEGEND_FLOWN, MAP_FLOWN_COLOUR},
        {LEGEND_PLANNED, PLANNED_GREY},
        {LEGEND_RUNWAY, RUNWAY_GREY},
        {LEGEND_PASS_START, MAP_VIEWPOINT_COLOUR},
    };
    const Flight s = OneLeg(47.0, 8.0);
    const MapScene scene = Map_Plan(s, 1.0);
    const FlightState aircraft = Flight_Start(s);
    const Viewpoint view = {aircraft.Latitude + 0.001, aircraft.Longitude, 800.0};
    for (const int size : {300, 480}) {
        SCOPED_TRACE(testing::Message() << size << " px");
        Image image = Image_Make(size, size);
        Map_Draw(&image, s, scene, aircraft, view, true, size == 300 ? 900.0 : 0.0);
        for (const auto& m : marks) {
            const FoundText at = FindText(image, m.Words, TEXT_INK, TEXT_PLATE, 0, 0, 40, 100);
            ASSERT_TRUE(at.Found) << m.Words;
            EXPECT_TRUE(HasColour(image, at.X - 20, at.Y, at.X, at.Y + TEXT_GLYPH_HEIGHT, m.Sample)) << m.Words;
        }
    }
}
