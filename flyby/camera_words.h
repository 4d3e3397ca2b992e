// The encoding steps of the camera output, exposed for their own tests. Not for callers:
// the module writes the viewpoint through Camera_WritePosition only.
#ifndef TAILWISP_FLYBY_CAMERA_WORDS_H
#define TAILWISP_FLYBY_CAMERA_WORDS_H

#include <cstdint>

// The fractional part of |value|: 0 up to but excluding 1, for every finite value.
double Camera_Fraction(double value);
// A finite scaled value truncated toward zero, as two's complement modulo 2^32.
uint32_t Camera_IntegerWord(double scaled);
// trunc(Camera_Fraction(scaled) * (2^32 - 1)): 0..4294967294.
uint32_t Camera_FractionWord(double scaled);
// A finite number of metres truncated toward zero, modulo 2^16.
uint16_t Camera_AltitudeWord(double metres);

#endif
