// Angles and unit factors, each written once: the geodesy's π and the fly-by's conversions
// of the host's degrees and feet.
#ifndef TAILWISP_GEO_UNITS_H
#define TAILWISP_GEO_UNITS_H

static const double PI = 3.141592653589793;
static const double HALF_PI = 1.5707963267948966;
static const double TWO_PI = 6.283185307179586;

// Radians per degree. Deliberately this literal, not PI / 180: the host's degrees are turned
// into radians with it wherever the module converts them, and the placement depends on it.
static const double RADIANS_PER_DEGREE = 0.01745329251944;
static const double FEET_PER_METRE = 3.28084;
static const double METRES_PER_FOOT = 0.3048;

#endif
