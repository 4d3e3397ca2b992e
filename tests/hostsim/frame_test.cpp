// A headless run's frame: the map half and the camera half each say what they show, and the
// caption gives the flight time and the pass.
#include <gtest/gtest.h>

#include <string>

#include "hostsim/pictures/frame.h"
#include "hostsim/pictures/legend.h"
#include "tests/hostsim/pictures.h"

static const int MAP_WIDTH = 300;  // pixels: the map half, left of the camera half

TEST(Frame, HalvesAreLabelledAndTheCaptionGivesTimeAndPass)
{
    // The pass and the note passed in, whether the module has written the viewpoint, and what
    // the caption and the camera half's label must then read.
    const struct { int Pass; const char* Note; bool Written; const char* Caption; const char* CameraLabel; } cases[] = {
        {0, "", false, "straight   t = 12.4 s   no pass yet", "from behind the aircraft: no viewpoint yet"},
        {3, "", true, "straight   t = 12.4 s   pass 3", "the viewpoint's view"},
        {12, "in the turn", true, "straight   t = 12.4 s   pass 12   in the turn", "the viewpoint's view"},
    };
    const Flight s = OneLeg(47.0, 8.0);
    const MapScene scene = Map_Plan(s, 1.0);
    FlightState aircraft = Flight_Start(s);
    aircraft.Altitude = 300.0;
    aircraft.Seconds = 12.44;
    const Viewpoint view = {aircraft.Latitude + 200.0 / METRES_PER_DEGREE, aircraft.Longitude, 310.0};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pass " << c.Pass << ", note \"" << c.Note << "\"");
        const Image frame = Frame_Compose(s, scene, aircraft, view, c.Written, c.Pass, c.Note);
        ASSERT_EQ(780, frame.Width);
        ASSERT_GT(frame.Height, 300);
        // The caption runs under both halves.
        EXPECT_TRUE(FindText(frame, c.Caption, TEXT_INK, TEXT_PLATE, 0, 300, 20, frame.Height).Found);
        // Each half's label near its own top left corner.
        EXPECT_TRUE(FindText(frame, c.CameraLabel, TEXT_INK, TEXT_PLATE, MAP_WIDTH, 0, MAP_WIDTH + 20, 20).Found);
        // The map half carries the map's legend, every mark named.
        for (const char* word : {LEGEND_AIRCRAFT, LEGEND_VIEWPOINT, LEGEND_SIGHT_LINE, LEGEND_FLOWN, LEGEND_PLANNED,
                                 LEGEND_RUNWAY, LEGEND_PASS_START})
            EXPECT_TRUE(FindText(frame, word, TEXT_INK, TEXT_PLATE, 0, 0, 40, 100).Found) << word;
    }
}
