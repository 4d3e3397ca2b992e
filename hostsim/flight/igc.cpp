// Recorded flights: an IGC file's fixes and its irregularities.
#include "hostsim/flight/igc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/words.h"

// The columns of a B record: B HHMMSS DDMMmmm N DDDMMmmm E V PPPPP GGGGG, then extensions.
// Each position's hemisphere letter follows its digits (columns 14 and 23).
static const size_t B_TIME = 1, B_LATITUDE = 7, B_LONGITUDE = 15, B_VALIDITY = 24, B_PRESSURE = 25, B_GNSS = 30,
                    B_LENGTH = 35;
static const double MINUTES_PER_DEGREE = 60.0;
static const double THOUSANDTHS = 1000.0;

// The decimal number of `count` digits at `at`; false for anything but digits.
static bool Digits(const std::string& line, size_t at, size_t count, long* value)
{
    *value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        *value = *value * 10 + (line[i] - '0');
    }
    return true;
}

// An altitude field: five digits, or a minus and four.
static bool Altitude(const std::string& line, size_t at, double* metres)
{
    long value;
    if (line[at] == '-') {
        if (!Digits(line, at + 1, 4, &value))
            return false;
        *metres = -static_cast<double>(value);
        return true;
    }
    if (!Digits(line, at, 5, &value))
        return false;
    *metres = static_cast<double>(value);
    return true;
}

// Degrees from DD(D)MMmmm and the hemisphere letter: false for bad columns, *inRange false
// for minutes of 60 or more or degrees past `most`.
static bool Angle(const std::string& line, size_t at, size_t degreeDigits, char positive, char negative, double most,
                  double* degrees, bool* inRange)
{
    long whole, thousandths;
    const char hemisphere = line[at + degreeDigits + 5];
    if (!Digits(line, at, degreeDigits, &whole) || !Digits(line, at + degreeDigits, 5, &thousandths) ||
        (hemisphere != positive && hemisphere != negative))
        return false;
    const double minutes = static_cast<double>(thousandths) / THOUSANDTHS;
    *degrees = static_cast<double>(whole) + minutes / MINUTES_PER_DEGREE;
    *inRange = minutes < MINUTES_PER_DEGREE && *degrees <= most;
    if (hemisphere == negative)
        *degrees = -*degrees;
    return true;
}

static std::string At(const std::string& source, int line, const std::string& what)
{
    return source + ":" + std::to_string(line) + ": " + what;
}

// A B record's fix; false with *what for bad columns or a position out of range.
static bool ReadFix(const std::string& line, IgcFix* fix, std::string* what, bool* cut)
{
    long hours, minutes, seconds;
    *cut = line.size() < B_LENGTH;
    if (*cut) {
        *what = "a B record of " + std::to_string(line.size()) + " characters, fewer than its " +
                std::to_string(B_LENGTH) + " columns";
        return false;
    }
    if (!Digits(line, B_TIME, 2, &hours) || !Digits(line, B_TIME + 2, 2, &minutes) ||
        !Digits(line, B_TIME + 4, 2, &seconds) || hours > 23 || minutes > 59 || seconds > 59) {
        *what = "a B record's time is not HHMMSS";
        return false;
    }
    bool latitudeInRange, longitudeInRange;
    if (!Angle(line, B_LATITUDE, 2, 'N', 'S', 90.0, &fix->Latitude, &latitudeInRange)) {
        *what = "a B record's latitude is not DDMMmmm followed by N or S";
        return false;
    }
    if (!Angle(line, B_LONGITUDE, 3, 'E', 'W', 180.0, &fix->Longitude, &longitudeInRange)) {
        *what = "a B record's longitude is not DDDMMmmm followed by E or W";
        return false;
    }
    if (!latitudeInRange || !longitudeInRange) {
        *what = !latitudeInRange ? "a B record's latitude is out of range" : "a B record's longitude is out of range";
        return false;
    }
    if (line[B_VALIDITY] != 'A' && line[B_VALIDITY] != 'V') {
        *what = "a B record's fix validity is neither A nor V";
        return false;
    }
    if (!Altitude(line, B_PRESSURE, &fix->PressureAltitude) || !Altitude(line, B_GNSS, &fix->GnssAltitude)) {
        *what = "a B record's altitudes are not five digits each";
        return false;
    }
    fix->Valid = line[B_VALIDITY] == 'A';
    fix->Seconds = static_cast<double>(hours * 3600 + minutes * 60 + seconds);
    return true;
}

static const std::string UTF8_MARK = "\xEF\xBB\xBF";

// The next line of `text` from *at on, without its end (LF, CR LF or CR alone); false past
// the last.
static bool NextLine(const std::string& text, size_t* at, std::string* line)
{
    if (*at >= text.size())
        return false;
    size_t end = text.find_first_of("\r\n", *at);
    if (end == std::string::npos)
        end = text.size();
    line->assign(text, *at, end - *at);
    *at = end;
    if (*at < text.size() && text[*at] == '\r')
        ++*at;
    if (*at < text.size() && text[*at] == '\n' && (*at == end || text[*at - 1] == '\r'))
        ++*at;
    return true;
}

// The fixes as the file holds them, their times the time of day. False with *error for a
// fault that refuses the file.
static bool ReadFixes(const std::string& text, const std::string& source, std::vector<IgcFix>* fixes,
                      IgcTrack* track, int* lines, std::string* error)
{
    size_t at = text.compare(0, UTF8_MARK.size(), UTF8_MARK) == 0 ? UTF8_MARK.size() : 0;
    std::string line;
    std::string cutError;  // a B record cut short, refused unless it is the file's last record
    int number = 0;
    while (NextLine(text, &at, &line)) {
        ++number;
        if (number == 1 && (line.empty() || line[0] != 'A')) {
            *error = At(source, number, "not an IGC file: its first record is not an A record (the recorder's)");
            return false;
        }
        if (line.empty())
            continue;
        if (!cutError.empty()) {
            *error = cutError;
            return false;
        }
        if (line[0] != 'B')
            continue;
        IgcFix fix;
        std::string what;
        bool cut = false;
        if (!ReadFix(line, &fix, &what, &cut)) {
            if (!cut) {
                *error = At(source, number, what);
                return false;
            }
            cutError = At(source, number, what);
            track->CutLine = number;
            track->Cut = what;
            continue;
        }
        fix.Line = number;
        fixes->push_back(fix);
    }
    *lines = number;
    return true;
}

// Seconds forward from time of day `from` to `to`, 0 up to a day.
static double Step(double from, double to)
{
    return std::fmod(to - from + IGC_DAY_SECONDS, IGC_DAY_SECONDS);
}

// How many fixes read after a fix its time is judged by.
static const size_t ORDER_LOOKAHEAD = 2;

// Whether `fix` follows `previous` (times of day) in the run of the log, judged by the fixes
// read after it, `next` to `end`: not past all of those that go on from `previous` (a time
// out of order sits beyond the run and the run comes back), or, when none does, less than
// IGC_MIDNIGHT_SECONDS on.
static bool InOrder(double previous, const IgcFix& fix, const IgcFix* next, const IgcFix* end)
{
    const double step = Step(previous, fix.Seconds);
    bool judged = false;
    for (const IgcFix* after = next; after != end; ++after) {
        const double afterStep = Step(previous, after->Seconds);
        if (afterStep > 0.0 && afterStep < IGC_MIDNIGHT_SECONDS) {  // goes on from the fix before
            if (step <= afterStep)
                return true;
            judged = true;
        }
    }
    return !judged && step < IGC_MIDNIGHT_SECONDS;
}

// The fixes in time order, on one clock that runs past midnight; those out of order or
// repeated left out.
static void OrderInTime(const std::vector<IgcFix>& read, IgcTrack* track)
{
    double day = 0.0;  // seconds added for the midnights crossed
    for (size_t i = 0; i < read.size(); ++i) {
        IgcFix fix = read[i];
        if (!track->Fixes.empty()) {
            const double previous = std::fmod(track->Fixes.back().Seconds, IGC_DAY_SECONDS);
            if (fix.Seconds == previous) {
                track->Repeated.push_back({fix.Line, track->Fixes.back().Seconds, 0.0});
                continue;
            }
            const size_t end = std::min(read.size(), i + 1 + ORDER_LOOKAHEAD);
            if (!InOrder(previous, fix, read.data() + i + 1, read.data() + end)) {
                track->OutOfOrder.push_back({fix.Line, fix.Seconds, 0.0});
                continue;
            }
            if (fix.Seconds < previous) {  // the next day
                day += IGC_DAY_SECONDS;
                track->Midnights.push_back({fix.Line, fix.Seconds + day, 0.0});
            }
        }
        fix.Seconds += day;
        track->Fixes.push_back(fix);
    }
}

static double Metres(const IgcFix& a, const IgcFix& b)
{
    const EastNorth offset = Earth_Offset(a.Latitude, a.Longitude, b.Latitude, b.Longitude);
    return std::hypot(offset.East, offset.North);
}

// The log's fast pace, metres per second: the IGC_JUMP_PACE_PERCENTILE of the speeds between
// consecutive fixes that move; 0 for a log that stands.
static double FastPace(const std::vector<IgcFix>& fixes)
{
    std::vector<double> speeds;
    for (size_t i = 0; i + 1 < fixes.size(); ++i) {
        const double speed = Metres(fixes[i], fixes[i + 1]) / (fixes[i + 1].Seconds - fixes[i].Seconds);
        if (speed >= IGC_MOVING_METRES_PER_SECOND)
            speeds.push_back(speed);
    }
    if (speeds.empty())
        return 0.0;
    const size_t at = static_cast<size_t>(IGC_JUMP_PACE_PERCENTILE * static_cast<double>(speeds.size() - 1));
    std::nth_element(speeds.begin(), speeds.begin() + static_cast<std::ptrdiff_t>(at), speeds.end());
    return speeds[at];
}

// The speed from `from` to `to` when it is beyond the reach `most` (m/s), else 0.
static double OutOfReach(const IgcFix& from, const IgcFix& to, double most)
{
    const double metres = Metres(from, to);
    const double speed = metres / (to.Seconds - from.Seconds);
    return metres > IGC_JUMP_LEAST_METRES && speed > most ? speed : 0.0;
}

// Leaves out the fixes the track jumps to and comes back from.
static void LeaveOutJumps(IgcTrack* track)
{
    std::vector<IgcFix>& fixes = track->Fixes;
    const double most = IGC_JUMP_PACE_FACTOR * FastPace(fixes);
    std::vector<IgcFix> kept;
    kept.reserve(fixes.size());
    for (size_t i = 0; i < fixes.size(); ++i) {
        if (kept.empty() || i + 1 == fixes.size() || OutOfReach(kept.back(), fixes[i], most) == 0.0) {
            kept.push_back(fixes[i]);
            continue;
        }
        size_t back = i + 1;  // the first fix after i within reach of the one before i
        while (back < fixes.size() && back <= i + IGC_JUMP_MOST_FIXES && OutOfReach(kept.back(), fixes[back], most) != 0.0)
            ++back;
        if (back == fixes.size() || back > i + IGC_JUMP_MOST_FIXES) {  // it does not come back: a move
            kept.push_back(fixes[i]);
            continue;
        }
        for (; i < back; ++i)
            track->Jumps.push_back({fixes[i].Line, fixes[i].Seconds, 0.0, OutOfReach(kept.back(), fixes[i], 0.0)});
        --i;
    }
    fixes.swap(kept);
}

static void FindGaps(IgcTrack* track)
{
    const std::vector<IgcFix>& fixes = track->Fixes;
    for (size_t i = 1; i < fixes.size(); ++i)
        if (fixes[i].Seconds - fixes[i - 1].Seconds > IGC_GAP_SECONDS)
            track->Gaps.push_back({fixes[i].Line, fixes[i].Seconds, fixes[i].Seconds - fixes[i - 1].Seconds});
}

bool Igc_Parse(const std::string& text, const std::string& source, IgcTrack* track, std::string* error)
{
    *track = IgcTrack();
    if (!Words_ReadableText(source, text, error))
        return false;
    std::vector<IgcFix> read;
    int lines = 0;
    if (!ReadFixes(text, source, &read, track, &lines, error))
        return false;
    if (read.empty()) {
        *error = At(source, lines, track->CutLine != 0 ? "no fix: the one B record is cut short"
                                                       : "no fix: the file holds no B record");
        return false;
    }
    OrderInTime(read, track);
    LeaveOutJumps(track);
    FindGaps(track);
    return true;
}
