// The camera view: the aircraft at its true size through the stated field of view, and the
// horizon where the eye's height puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hostsim/flight/earth.h"
#include "hostsim/pictures/camera_view.h"
#include "tests/hostsim/pictures.h"

static bool IsSky(const Image& image, int x, int y)
{
    const uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 3];
    return p[2] > p[1] && p[2] > p[0];  // blue dominates
}

// The columns and rows that differ from the row's first pixel, above `belowRow`: the sky is
// one colour along a row (the camera has no roll), so this is what stands against it.
struct Extent {
    int Left, Right, Top, Bottom;  // pixels, inclusive; Left > Right when nothing differs
};
static Extent AgainstTheSky(const Image& image, int belowRow)
{
    Extent e = {image.Width, -1, image.Height, -1};
    for (int y = 0; y < belowRow; ++y)
        for (int x = 1; x < image.Width; ++x) {
            const uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 3];
            const uint8_t* first = &image.Pixels[static_cast<size_t>(y) * image.Width * 3];
            if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) {
                e.Left = std::min(e.Left, x);
                e.Right = std::max(e.Right, x);
                e.Top = std::min(e.Top, y);
                e.Bottom = std::max(e.Bottom, y);
            }
        }
    return e;
}

// A view `distance` metres from the aircraft flying north at 300 m over the sea, looking at it
// from `bearing` degrees off its nose (0: head-on, 90: from its right), from a little below so
// that it stands against the sky.
static Image ViewOfAircraft(double distance, double bearing, double zoom)
{
    const Flight s = OneLeg(10.0, 20.0);
    FlightState aircraft = Flight_Start(s);
    aircraft.Altitude = 300.0;
    const double b = bearing * HOSTSIM_RADIANS_PER_DEGREE;
    const Viewpoint view = {aircraft.Latitude + distance * std::cos(b) / METRES_PER_DEGREE,
                            aircraft.Longitude + distance * std::sin(b) / (METRES_PER_DEGREE * std::cos(10.0 * HOSTSIM_RADIANS_PER_DEGREE)),
                            300.0 - distance * 0.1};
    Image image = Image_Make(CAMERA_VIEW_WIDTH, CAMERA_VIEW_HEIGHT);
    CameraView_Draw(&image, s, aircraft, view, true, zoom);
    return image;
}

TEST(CameraView, AircraftShowsItsTrueSizeAtTheFieldOfView)
{
    // Head-on its width is the span (11 m), side-on its length: a pinhole of the stated field
    // of view makes `metres` at `distance` span metres * focal / distance pixels, focal being
    // half the width over tan(half the field of view). The outline adds a pixel each side.
    const struct { double Distance, Bearing, Zoom, Metres; } cases[] = {
        {100.0, 0.0, 1.0, 11.0},
        {300.0, 0.0, 1.0, 11.0},
        {300.0, 0.0, 4.0, 11.0},
        {150.0, 90.0, 1.0, CAMERA_VIEW_AIRCRAFT_LENGTH},
        {150.0, 90.0, 2.0, CAMERA_VIEW_AIRCRAFT_LENGTH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Distance << " m, " << c.Bearing << " degrees off the nose, zoom " << c.Zoom);
        const Image image = ViewOfAircraft(c.Distance, c.Bearing, c.Zoom);
        const Extent e = AgainstTheSky(image, CAMERA_VIEW_HEIGHT / 2 + 40);
        const double slant = c.Distance * std::sqrt(1.01);
        const double focal = CAMERA_VIEW_WIDTH * 0.5 / std::tan(CameraView_Degrees(c.Zoom) * 0.5 * HOSTSIM_RADIANS_PER_DEGREE);
        const double expected = c.Metres * focal / slant;
        EXPECT_NEAR(e.Right - e.Left + 1, expected + 2.0, 3.0);
        // Not a bar: it stands a good part of its width tall (wheels to fin, 2.7 m of 11 or 8).
        EXPECT_GT(e.Bottom - e.Top + 1, expected * 0.15);
        // Head-on, the wing is centred on the point the camera looks at.
        if (c.Bearing == 0.0) {
            EXPECT_NEAR((e.Left + e.Right) * 0.5, CAMERA_VIEW_WIDTH * 0.5, 3.0);
        }
    }
}

TEST(CameraView, FieldOfViewNarrowsWithTheZoomWithinItsRange)
{
    EXPECT_DOUBLE_EQ(CAMERA_VIEW_DEGREES_AT_ZOOM_1, CameraView_Degrees(1.0));
    EXPECT_NEAR(2.0 * std::atan(std::tan(30.0 * HOSTSIM_RADIANS_PER_DEGREE) / 2.0) * HOSTSIM_DEGREES_PER_RADIAN,
                CameraView_Degrees(2.0), 1e-9);
    EXPECT_DOUBLE_EQ(2.0, CameraView_Zoomed(1.0, 2));  // two steps double it
    EXPECT_NEAR(1.0, CameraView_Zoomed(CameraView_Zoomed(1.0, 3), -3), 1e-12);
    EXPECT_DOUBLE_EQ(CAMERA_VIEW_ZOOM_MOST, CameraView_Zoomed(1.0, 50));
    EXPECT_DOUBLE_EQ(CAMERA_VIEW_ZOOM_LEAST, CameraView_Zoomed(1.0, -50));
}

// The first row of ground in the view's first column.
static int FirstGroundRow(const Image& image)
{
    for (int y = 0; y < image.Height; ++y)
        if (!IsSky(image, 0, y))
            return y;
    return image.Height;
}

TEST(CameraView, HorizonLiesBelowTheEyesLevelByTheEarthsCurve)
{
    // Looking level from `height` over the ground at an aircraft far ahead at the same height:
    // the horizon is acos(R / (R + h)) below the middle row (1.76 degrees, 12.7 pixels at
    // 3000 m), not on it.
    const double R = EARTH_RADIUS_METRES;
    for (double height : {300.0, 3000.0}) {
        SCOPED_TRACE(testing::Message() << height << " m over the ground");
        Flight s = OneLeg(10.0, 20.0);
        s.GroundMetres = 100.0;
        FlightState aircraft = Flight_Start(s);
        aircraft.Altitude = 100.0 + height;
        const Viewpoint view = {aircraft.Latitude + 2000.0 / METRES_PER_DEGREE, aircraft.Longitude, aircraft.Altitude};
        Image image = Image_Make(CAMERA_VIEW_WIDTH, CAMERA_VIEW_HEIGHT);
        CameraView_Draw(&image, s, aircraft, view, true);
        const double focal = CAMERA_VIEW_WIDTH * 0.5 / std::tan(CAMERA_VIEW_DEGREES_AT_ZOOM_1 * 0.5 * HOSTSIM_RADIANS_PER_DEGREE);
        const double expected = CAMERA_VIEW_HEIGHT * 0.5 + focal * std::tan(std::acos(R / (R + height)));
        EXPECT_NEAR(FirstGroundRow(image), expected, 1.0);
        EXPECT_NEAR(CameraView_HorizonRow(CAMERA_VIEW_WIDTH, CAMERA_VIEW_HEIGHT, 1.0, height, 0.0), expected, 1e-9);
    }
}

TEST(CameraView, EyeBelowTheGroundStillSeesTheGround)
{
    // A viewpoint under the flat ground drawn (a log over a valley) looks from just above it:
    // ground below the horizon, not sky all over.
    Flight s = OneLeg(10.0, 20.0);
    s.GroundMetres = 500.0;
    FlightState aircraft = Flight_Start(s);
    aircraft.Altitude = 450.0;
    const Viewpoint view = {aircraft.Latitude + 300.0 / METRES_PER_DEGREE, aircraft.Longitude, 440.0};
    Image image = Image_Make(CAMERA_VIEW_WIDTH, CAMERA_VIEW_HEIGHT);
    CameraView_Draw(&image, s, aircraft, view, true);
    EXPECT_TRUE(IsSky(image, 0, 5));
    EXPECT_FALSE(IsSky(image, 0, CAMERA_VIEW_HEIGHT - 5));
}

TEST(CameraView, LookingSteeplyDownShowsNoSky)
{
    const Flight s = OneLeg(10.0, 20.0);
    FlightState aircraft = Flight_Start(s);
    aircraft.Altitude = 300.0;
    // 100 m ahead and 100 m above: the camera looks 45 degrees down, the horizon is at
    // tan(45) * focal = 440 pixels above the centre: off the image, all ground.
    const Viewpoint view = {aircraft.Latitude + 100.0 / METRES_PER_DEGREE, aircraft.Longitude, 400.0};
    Image image = Image_Make(320, 200);
    CameraView_Draw(&image, s, aircraft, view, true);
    EXPECT_FALSE(IsSky(image, 5, 2));
}
