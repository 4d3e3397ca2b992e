// Unit factors shared by the fly-by's input and output conversions.
#ifndef TAILWISP_FLYBY_UNITS_H
#define TAILWISP_FLYBY_UNITS_H

// Radians per degree. Deliberately this literal, not pi / 180: the viewpoint's placement is
// defined with it.
static const double RADIANS_PER_DEGREE = 0.01745329251944;
static const double FEET_PER_METRE = 3.28084;
static const double METRES_PER_FOOT = 0.3048;

#endif
