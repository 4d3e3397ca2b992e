// What the pictures' tests share: a scenario of one straight leg, and a search for a text in
// a picture.
#ifndef TAILWISP_TESTS_HOSTSIM_PICTURES_H
#define TAILWISP_TESTS_HOSTSIM_PICTURES_H

#include <algorithm>
#include <string>

#include "hostsim/flight/scenario.h"
#include "hostsim/pictures/image.h"
#include "hostsim/pictures/text.h"

// "straight": a minute at 100 kt from the given start (degrees), over ground at sea level,
// an aircraft of 11 m span; OneLeg the flight of it.
static inline Scenario OneLegScenario(double latitude, double longitude)
{
    Scenario s = {};
    s.Name = "straight";
    s.StartLatitude = latitude;
    s.StartLongitude = longitude;
    s.GroundMetres = 0.0;
    s.SpanMetres = 11.0;
    ScenarioLeg leg = {};
    leg.Seconds = 60.0;
    leg.SpeedKnots = 100.0;
    s.Legs.push_back(leg);
    return s;
}

static inline Flight OneLeg(double latitude, double longitude)
{
    return Flight_OfScenario(OneLegScenario(latitude, longitude));
}

// Finds a text in a picture: a place where the cells of the text, as Text_Draw draws it, show
// the ink on every glyph pixel and the plate on every other.

struct FoundText {
    bool Found;
    int X, Y;  // the first cell's top left corner, pixels
};

static inline bool IsColour(const Image& image, int x, int y, Rgb c)
{
    const uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)) * 3];
    return p[0] == c.R && p[1] == c.G && p[2] == c.B;
}

// Looks for `text` with its first cell's top left corner in [left, right) x [top, bottom).
static inline FoundText FindText(const Image& image, const std::string& text, Rgb ink, Rgb plate, int left, int top,
                                 int right, int bottom)
{
    const int width = Text_Width(text), height = TEXT_GLYPH_HEIGHT;
    Image mask = Image_Make(width, height);
    const Rgb on = {255, 255, 255};
    Text_Draw(&mask, 0, 0, text, on);
    for (int y = std::max(0, top); y < bottom && y + height <= image.Height; ++y)
        for (int x = std::max(0, left); x < right && x + width <= image.Width; ++x) {
            bool same = true;
            for (int row = 0; row < height && same; ++row)
                for (int col = 0; col < width && same; ++col)
                    same = IsColour(image, x + col, y + row, IsColour(mask, col, row, on) ? ink : plate);
            if (same)
                return FoundText{true, x, y};
        }
    return FoundText{false, 0, 0};
}

#endif
