// The camera output: the viewpoint's position encoded into the host's fixed-point fields.
#ifndef TAILWISP_FLYBY_CAMERA_H
#define TAILWISP_FLYBY_CAMERA_H

#include <cstdint>

#include "geo/geodesy.h"

// Where the encoded viewpoint goes. Each fraction word lies 4 bytes below its integer word,
// so each pair reads in the host as a 64-bit number with 32 fraction bits. All null until
// Camera_SetHostDestinations; nothing clears them.
struct CameraAddresses {
    volatile uint32_t* LatitudeFraction;   // unsigned fraction word
    volatile uint32_t* LatitudeInteger;    // two's-complement integer word
    volatile uint32_t* LongitudeFraction;  // unsigned fraction word
    volatile uint32_t* LongitudeInteger;   // two's-complement integer word
    volatile uint16_t* AltitudeMetres;     // low 16 bits of whole metres; a 16-bit store
};

// Written by Camera_SetHostDestinations at attach (tests point it at their own buffer);
// read by Camera_WritePosition.
extern CameraAddresses CameraDestinations;

// Points CameraDestinations at the external viewpoint's fields of the simulator's process.
// The addresses hold for that one host version only.
void Camera_SetHostDestinations(void);

// Encodes position (radians, longitude -2pi..pi; feet) into the five destination fields, in
// the order latitude integer, latitude fraction, longitude integer, longitude fraction,
// altitude. Writes nothing while LatitudeFraction is null, when a destination is not
// writable memory, or when a value is not finite.
void Camera_WritePosition(const GeoPoint* position);

#endif
