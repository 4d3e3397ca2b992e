// The camera view: it finds the aircraft, and the horizon sits where the view's elevation
// puts it.
#include <gtest/gtest.h>

#include <cmath>

#include "hostsim/flight/earth.h"
#include "hostsim/pictures/camera_view.h"
#include "tests/hostsim/pictures.h"

static bool IsSky(const Image& image, int x, int y)
{
    const uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 3];
    return p[2] > p[1] && p[2] > p[0];  // blue dominates
}

static int AircraftPixels(const Image& image)
{
    int count = 0;
    for (size_t i = 0; i < image.Pixels.size(); i += 3) {
        const uint8_t r = image.Pixels[i], g = image.Pixels[i + 1], b = image.Pixels[i + 2];
        const bool red = r > 120 && g < 80 && b < 80;
        const bool white = r > 150 && g > 150 && b > 140 && std::abs(r - b) < 30;
        count += red || white;
    }
    return count;
}

TEST(CameraView, AircraftGrowsAsItComesNearAndHorizonFollowsTheElevation)
{
    // Viewpoint distance ahead of the aircraft (metres; a third of that to the side), and the
    // range of pixels the aircraft covers in a 320 x 200 view.
    const struct { double Ahead; int MinPixels, MaxPixels; } cases[] = {
        {1000.0, 1, 60},
        {100.0, 50, 8000},
        {30.0, 500, 60000},
    };
    int previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewpoint " << c.Ahead << " m ahead");
        const Flight s = OneLeg(10.0, 20.0);
        FlightState aircraft = Flight_Start(s);
        aircraft.Altitude = 300.0;
        Viewpoint view = {aircraft.Latitude + c.Ahead / METRES_PER_DEGREE,
                          aircraft.Longitude + c.Ahead / 3.0 / (METRES_PER_DEGREE * std::cos(10.0 * 3.141592653589793 / 180.0)), 300.0};
        Image image = Image_Make(320, 200);
        CameraView_Draw(&image, s, aircraft, view, true);
        const int pixels = AircraftPixels(image);
        EXPECT_GE(pixels, c.MinPixels);
        EXPECT_LE(pixels, c.MaxPixels);
        EXPECT_GT(pixels, previous);
        previous = pixels;
        // Looking level: the horizon is the middle row; sky above, ground below.
        EXPECT_TRUE(IsSky(image, 5, 90));
        EXPECT_FALSE(IsSky(image, 5, 110));
    }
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
