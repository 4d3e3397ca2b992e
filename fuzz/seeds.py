#!/usr/bin/env python3
"""Writes the seed inputs of the fuzzers into fuzz/corpus/<fuzzer>/, in the byte layout
each fuzzer reads (little-endian, as in its LLVMFuzzerTestOneInput). Seeds are starting
points: the usual, the edges and the hostile. Re-run after changing a layout."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
NAN = float("nan")
INF = float("inf")
DENORMAL = 5e-324
PI = 3.141592653589793


def d(*values):
    return struct.pack("<%dd" % len(values), *values)


def write(fuzzer, name, data):
    folder = os.path.join(HERE, "corpus", fuzzer)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


# camera: latitude, longitude (radians), altitude (feet), flags (1 unwritable, 2 no destinations)
for name, lat, lon, alt in [
    ("zero", 0.0, 0.0, 0.0),
    ("quarter", PI / 4, -PI / 2, 1000.0),
    ("east-2pi-form", -PI / 4, -3 * PI / 2, -10.0),
    ("pi", 0.0, PI, 250000.0),
    ("nan", NAN, 0.0, 0.0),
    ("inf-altitude", 0.0, 0.0, INF),
    ("huge", 1e308, -1e308, 1e308),
    ("denormal", DENORMAL, -DENORMAL, DENORMAL),
    ("past-2e63", 2.0**63 * 1.5707963267948966 / 10001700.0 * 3, 2.0**80, 2.0**70),
]:
    write("camera", name, d(lat, lon, alt) + b"\x00")
write("camera", "unwritable", d(0.1, 0.2, 300.0) + b"\x01")
write("camera", "no-destinations", d(0.1, 0.2, 300.0) + b"\x02")

# geodesy: base latitude, base longitude, offset X, Y, Z (metres), to latitude, to longitude
for name, values in [
    ("north", (0.0, -0.5, 0.0, 0.0, 1000.0, 0.0, 0.001)),
    ("east", (0.0, 0.2, 1000.0, 0.0, 0.0, 0.0, -0.001)),
    ("antimeridian", (0.0, 3.1, 100.0, 5.0, 100.0, 0.0, -3.1)),
    ("minus-2pi-form", (0.5, 0.2 - 2 * PI, 0.0, 0.0, 0.0, 0.5, 0.201)),
    ("antipodes", (0.0, 0.0, 0.0, 0.0, 0.0, 0.0, PI)),
    ("south-pole", (-PI / 2, -0.3, 10.0, 0.0, -10.0, -PI / 2, 2.0)),
    ("due-north", (0.3, 0.1, 0.0, 0.0, 50.0, 0.4, 0.1)),
    ("identical", (0.7, -1.1, 0.0, 0.0, 0.0, 0.7, -1.1)),
    ("non-finite", (NAN, INF, -INF, NAN, 1e308, DENORMAL, -1e308)),
]:
    write("geodesy", name, d(*values))
# Found by the geodesy fuzzer: the north pole itself, no offset, gave latitude -3pi/2.
with open(os.path.join(HERE, "corpus", "geodesy", "regression-north-pole"), "wb") as f:
    f.write(d(PI / 2, 0.3, 0.0, 0.0, 0.0, PI / 2, -2.0))


# tick: six settings, LastTickTime, TickSeconds, PassCountdown, PassSide, LeadDistance,
# PassAnchor (3 doubles), PassHeading, clock, host flags (1 no table, 2 no lookup slot,
# 4 unwritable); then steps: kind byte (0 tick with six new host values, 1 tick, 2 change a
# setting: index byte and value, 3 toggle FlyByActive) ...
def start(settings=(1, 10, 0, 50, 0, 0), clock=0, flags=0, countdown=0.0, side=0):
    return (struct.pack("<6iIffi", *settings, 0, 0.0, countdown, side) + d(0.0, 0.0, 0.0, 0.0, 0.0)
            + struct.pack("<IB", clock, flags))


def host(lat_units, lon_units, metres, heading, pitch, speed):
    return d(lat_units, lon_units, metres, heading, pitch, speed)


def tick(step_ms, draw=0, values=None):
    if values is None:
        return b"\x01" + struct.pack("<II", step_ms, draw)
    return b"\x00" + values + struct.pack("<II", step_ms, draw)


def change(index, value):
    return b"\x02" + struct.pack("<Bi", index, value)


cruise = host(5000000.0, -1.5e13, 1500.0, 45.0, 2.0, 120.0)
hostile = [host(NAN, 0.0, 0.0, 0.0, 0.0, 0.0), host(INF, -INF, 1e308, DENORMAL, -1e308, 1e308),
           host(0.0, 0.0, 0.0, NAN, NAN, NAN), host(1e308, 1e308, -1e308, 1e308, 90.0, -INF)]

write("tick", "cadence", start() + tick(500, values=cruise) + tick(500) * 40)
write("tick", "travelling-random", start((1, 10, 100, 50, 2, 1)) + b"".join(
    tick(700, draw, cruise) for draw in (16384, 16385, 0, 32767)) + tick(2000) * 10)
write("tick", "hostile-host", start((1, 1, 0, 50, 2, 1)) + b"".join(tick(1100, 7, v) for v in hostile))
write("tick", "hostile-settings", start((5, -10, -2147483648, -2147483648, 7, 5)) + tick(1000, values=cruise)
      + change(1, 0) + tick(1000) + change(3, 2147483647) + tick(1000) + change(4, 2) + tick(1000, 16384))
write("tick", "clock-wrap", start(clock=0xFFFFFF00) + tick(0, values=cruise) + tick(0x200) + tick(0xFFFFFFFF)
      + tick(0x80000000))
write("tick", "off-and-on", start() + tick(500, values=cruise) + b"\x03" + tick(5000) * 3 + b"\x03" + tick(500))
write("tick", "no-panel-services", start(flags=1) + tick(500, values=cruise) * 3)
write("tick", "no-lookup-slot", start(flags=2) + tick(500, values=cruise) * 3)
write("tick", "unwritable", start((1, 0, 0, 50, 0, 1), flags=4) + tick(500, values=cruise) * 3)
write("tick", "huge-speed", start((1, 2147483647, 2147483647, 2147483647, 0, 1))
      + tick(1000, values=host(0.0, 0.0, 0.0, 0.0, 0.0, 1e308)) + tick(1000, values=host(0, 0, 0, 0, 0, -1e308)))


# number: a 32-bit number (for its "%d" text and absolute value), then a text
for name, value, text in [
    ("plain", 10, b"10"),
    ("most-negative", -2147483648, b"-2147483648"),
    ("most-positive", 2147483647, b"+2147483647"),
    ("wraps", 0, b"4294967306"),
    ("wraps-negative", -1, b"-4294967306"),
    ("leading-zeros", 12, b"0012"),
    ("space-after-sign", 0, b"- 5"),
    ("white-space", 7, b" \t\n\v\f\r7"),
    ("trailing-letters", 12, b"12abc"),
    ("not-a-number", 0, b"abc"),
    ("empty", 0, b""),
    ("many-digits", 1, b"9" * 300),
]:
    write("number", name, struct.pack("<i", value) + text)

# registry_bytes: the room (16 bits; 1 + room % 512 characters), then the received bytes
for name, room, data in [
    ("text", 299, b"25\0"),
    ("unterminated", 299, b"-300"),
    ("dword", 299, b"\x01\x00\x00\x00"),
    ("full-query", 299, b"7" * 255 + b"\0"),
    ("no-terminator-256", 299, b"8" * 256),
    ("no-room", 0, b"123"),
    ("zero-count", 10, b""),
]:
    write("registry_bytes", name, struct.pack("<H", room) + data)
