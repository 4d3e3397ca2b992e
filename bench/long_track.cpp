// Writes a recorded flight of many fixes, one a second, as an IGC file: the long log the
// headless run is timed on. A soaring flight of circling climbs and straight glides, its own
// every time (no random numbers), across the recorder's midnight of a long day.
// Usage: long_track FIXES FILE
#include <cmath>
#include <cstdio>
#include <cstdlib>

static const double PI = 3.141592653589793;
static const double METRES_PER_DEGREE = 111130.48;  // of a great circle on the host's sphere
static const double CLIMB_SECONDS = 240.0;          // of a circling climb
static const double GLIDE_SECONDS = 360.0;          // of a straight glide
static const double CIRCLE_SECONDS = 24.0;          // a turn of the climb's circles
static const double SPEED_METRES = 25.0;            // metres a second, about 49 knots
static const double CLIMB_METRES = 2.0;             // metres a second in the circles
static const double SINK_METRES = 1.2;              // metres a second on the glides
static const long START_SECONDS = 15 * 3600;        // 15:00:00 UTC: 40,000 fixes go past midnight

static void WriteAngle(FILE* file, double degrees, int degreeDigits, char positive, char negative)
{
    const double magnitude = std::fabs(degrees);
    long thousandths = std::lround(magnitude * 60000.0);  // of a minute
    std::fprintf(file, "%0*ld%05ld%c", degreeDigits, thousandths / 60000, thousandths % 60000,
                 degrees < 0.0 ? negative : positive);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: long_track FIXES FILE\n");
        return 2;
    }
    const long fixes = std::atol(argv[1]);
    FILE* file = std::fopen(argv[2], "wb");
    if (fixes < 1 || file == nullptr) {
        std::fprintf(stderr, "long_track: cannot write %ld fixes to %s\n", fixes, argv[2]);
        return 1;
    }
    std::fprintf(file, "AXXXLONG long_track\r\nHFDTE210626\r\n");
    double latitude = 46.5, longitude = 7.5, altitude = 1500.0, heading = 45.0;
    for (long i = 0; i < fixes; ++i) {
        const long t = (START_SECONDS + i) % 86400;
        const double phase = std::fmod(static_cast<double>(i), CLIMB_SECONDS + GLIDE_SECONDS);
        const bool climbing = phase < CLIMB_SECONDS;
        std::fprintf(file, "B%02ld%02ld%02ld", t / 3600, t / 60 % 60, t % 60);
        WriteAngle(file, latitude, 2, 'N', 'S');
        WriteAngle(file, longitude, 3, 'E', 'W');
        std::fprintf(file, "A%05ld%05ld\r\n", std::lround(altitude - 30.0), std::lround(altitude));
        // The next second: round the circle while climbing, else on along the glide's course.
        heading = std::fmod(heading + (climbing ? 360.0 / CIRCLE_SECONDS : 0.0), 360.0);
        altitude += climbing ? CLIMB_METRES : -SINK_METRES;
        const double radians = heading * PI / 180.0;
        latitude += SPEED_METRES * std::cos(radians) / METRES_PER_DEGREE;
        longitude += SPEED_METRES * std::sin(radians) / (METRES_PER_DEGREE * std::cos(latitude * PI / 180.0));
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
