// A small software rasteriser on an Image: lines clipped to the image, discs, rectangles and
// filled triangles, optionally through a depth buffer.
#include "hostsim/pictures/raster.h"

#include <algorithm>
#include <cmath>

// Clips the segment to the rectangle [0, w] x [0, h] (Liang-Barsky); false when nothing is
// left, or when an end is not a finite number.
static bool ClipSegment(double* x0, double* y0, double* x1, double* y1, double w, double h)
{
    if (!std::isfinite(*x0) || !std::isfinite(*y0) || !std::isfinite(*x1) || !std::isfinite(*y1))
        return false;
    double t0 = 0.0, t1 = 1.0;
    const double dx = *x1 - *x0, dy = *y1 - *y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x0, w - *x0, *y0, h - *y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double sx = *x0, sy = *y0;
    *x0 = sx + t0 * dx;
    *y0 = sy + t0 * dy;
    *x1 = sx + t1 * dx;
    *y1 = sy + t1 * dy;
    return true;
}

void Raster_Line(Image* image, double x0, double y0, double x1, double y1, Rgb colour)
{
    if (!ClipSegment(&x0, &y0, &x1, &y1, image->Width - 1, image->Height - 1))
        return;
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Image_Put(image, static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)),
                  colour);
    }
}

void Raster_Disc(Image* image, double centreX, double centreY, double radius, Rgb colour)
{
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                Image_Put(image, static_cast<int>(std::lround(centreX)) + dx, static_cast<int>(std::lround(centreY)) + dy, colour);
}

void Raster_Rectangle(Image* image, int x, int y, int width, int height, Rgb colour)
{
    const int left = std::max(0, x), right = std::min(image->Width, x + width);
    const int top = std::max(0, y), bottom = std::min(image->Height, y + height);
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col)
            Image_Put(image, col, row, colour);
}

static double Edge(double ax, double ay, double bx, double by, double px, double py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// A coordinate brought into -1..size pixels, so that a vertex far off the image (one just
// beyond the camera's near plane) converts to an int safely.
static double Within(double pixels, int size)
{
    return std::min(static_cast<double>(size), std::max(-1.0, pixels));
}

void Raster_Triangle(Image* image, const ScreenTriangle& t, std::vector<float>* depth)
{
    const double area = Edge(t.X[0], t.Y[0], t.X[1], t.Y[1], t.X[2], t.Y[2]);
    if (area == 0.0 || !std::isfinite(area))
        return;
    const double minX = std::min({t.X[0], t.X[1], t.X[2]}), maxX = std::max({t.X[0], t.X[1], t.X[2]});
    const double minY = std::min({t.Y[0], t.Y[1], t.Y[2]}), maxY = std::max({t.Y[0], t.Y[1], t.Y[2]});
    const int left = std::max(0, static_cast<int>(std::floor(Within(minX, image->Width))));
    const int right = std::min(image->Width - 1, static_cast<int>(std::ceil(Within(maxX, image->Width))));
    const int top = std::max(0, static_cast<int>(std::floor(Within(minY, image->Height))));
    const int bottom = std::min(image->Height - 1, static_cast<int>(std::ceil(Within(maxY, image->Height))));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double w0 = Edge(t.X[1], t.Y[1], t.X[2], t.Y[2], px, py) / area;
            const double w1 = Edge(t.X[2], t.Y[2], t.X[0], t.Y[0], px, py) / area;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0)
                continue;
            if (depth != nullptr) {
                const float z = static_cast<float>(1.0 / (w0 / t.Z[0] + w1 / t.Z[1] + w2 / t.Z[2]));
                float& nearest = (*depth)[static_cast<size_t>(y) * static_cast<size_t>(image->Width) + static_cast<size_t>(x)];
                if (z >= nearest)
                    continue;
                nearest = z;
            }
            Image_Put(image, x, y, t.Colour);
        }
}
