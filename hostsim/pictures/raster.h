// A small software rasteriser on an Image: lines clipped to the image, discs, rectangles and
// filled triangles, optionally through a depth buffer. Coordinates are pixels, y down.
#ifndef TAILWISP_HOSTSIM_RASTER_H
#define TAILWISP_HOSTSIM_RASTER_H

#include <vector>

#include "hostsim/pictures/image.h"

struct ScreenTriangle {
    double X[3], Y[3];  // pixels
    double Z[3];        // distance along the camera's axis, metres; read only with a depth buffer
    Rgb Colour;
};

// A segment between pixel centres, cut to the image first, so that ends far outside it cost
// no more than the part that shows.
void Raster_Line(Image* image, double x0, double y0, double x1, double y1, Rgb colour);

// The pixels within `radius` pixels of the centre.
void Raster_Disc(Image* image, double centreX, double centreY, double radius, Rgb colour);

// The pixels x..x+width-1, y..y+height-1 that lie in the image.
void Raster_Rectangle(Image* image, int x, int y, int width, int height, Rgb colour);

// The pixels whose centres lie inside the triangle (either winding). With a depth buffer (one
// entry per pixel, rows top to bottom, metres, +infinity where nothing is drawn yet) only the
// pixels nearer than what is there are painted; depth is interpolated as 1/z, which is linear
// on the screen.
void Raster_Triangle(Image* image, const ScreenTriangle& triangle, std::vector<float>* depth = nullptr);

#endif
