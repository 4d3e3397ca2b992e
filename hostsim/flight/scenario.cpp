// Scenarios: the parser of the line-oriented text format.
//
//   # comment                       (anywhere; blank lines are ignored)
//   start LAT LON ALTITUDE HEADING   degrees, degrees, metres, degrees
//   ground ELEVATION                 metres
//   span METRES                      wingspan of the drawn aircraft
//   runway LAT LON HEADING LENGTH WIDTH
//   setting NAME VALUE               a module setting, an integer
//   leg SECONDS speed KNOTS [turn DEG/S] [climb M/S] [pitch DEG]   each option at most once
//
// The legs together last at most MAX_SCENARIO_SECONDS. Words quoted in a message are shown
// with their unprintable bytes escaped, so a binary file cannot upset the terminal.
#include "hostsim/flight/scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/words.h"

static const double MAX_SPEED_KNOTS = 1000.0;
static const double MAX_TURN_DEGREES = 30.0;    // per second
static const double MAX_CLIMB_METRES = 100.0;   // per second
static const double MAX_ALTITUDE_METRES = 30000.0;
static const double MAX_LEG_SECONDS = 86400.0;
// A whole scenario, about 116 days: its 55 ms ticks still fit a 32-bit count.
static const double MAX_SCENARIO_SECONDS = 1.0e7;

namespace {
struct Line {
    std::vector<std::string> Words;
    int Number;
};

// What the lines read so far add up to.
struct Progress {
    int StartLine;       // of the valid "start" line read; 0 before it
    double LegSeconds;   // the legs' total so far
};
}

static bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The words of [begin, end) into *words, reusing its storage from line to line.
static void Split(const char* begin, const char* end, std::vector<std::string>* words)
{
    words->clear();
    while (begin != end) {
        while (begin != end && IsSpace(*begin))
            ++begin;
        const char* word = begin;
        while (begin != end && !IsSpace(*begin))
            ++begin;
        if (begin != word)
            words->emplace_back(word, begin);
    }
}

static bool ToNumber(const std::string& word, double* value)
{
    return Words_ParseDecimal(word, value);
}

namespace {
// Reads the numbered fields of one line and remembers the first thing wrong with it.
class Reader {
public:
    Reader(const Line& line, std::string* problem) : line_(line), problem_(problem) {}

    bool Count(size_t wanted, const char* usage)
    {
        if (line_.Words.size() == wanted)
            return true;
        return Fail(std::string("expected \"") + usage + "\"");
    }

    // Word `at` as a number within [low, high].
    bool Number(size_t at, const char* what, double low, double high, double* value)
    {
        if (!ToNumber(line_.Words[at], value))
            return Fail(std::string(what) + " \"" + Words_Shown(line_.Words[at]) + "\" is not a number");
        if (*value < low || *value > high) {
            std::ostringstream text;
            text << what << " " << line_.Words[at] << " is outside " << low << ".." << high;
            return Fail(text.str());
        }
        return true;
    }

    bool Fail(const std::string& problem)
    {
        if (problem_->empty())
            *problem_ = problem;
        return false;
    }

private:
    const Line& line_;
    std::string* problem_;
};
}

static bool ParseStart(Reader& r, Scenario* s)
{
    return r.Count(5, "start LATITUDE LONGITUDE ALTITUDE HEADING") &&
           r.Number(1, "latitude", -85.0, 85.0, &s->StartLatitude) &&
           r.Number(2, "longitude", -180.0, 180.0, &s->StartLongitude) &&
           r.Number(3, "altitude", -500.0, MAX_ALTITUDE_METRES, &s->StartAltitude) &&
           r.Number(4, "heading", -360.0, 360.0, &s->StartHeading);
}

static bool ParseRunway(Reader& r, Scenario* s)
{
    s->HasRunway = r.Count(6, "runway LATITUDE LONGITUDE HEADING LENGTH WIDTH") &&
                   r.Number(1, "latitude", -85.0, 85.0, &s->RunwayLatitude) &&
                   r.Number(2, "longitude", -180.0, 180.0, &s->RunwayLongitude) &&
                   r.Number(3, "heading", -360.0, 360.0, &s->RunwayHeading) &&
                   r.Number(4, "length", 1.0, 10000.0, &s->RunwayLength) &&
                   r.Number(5, "width", 1.0, 500.0, &s->RunwayWidth);
    return s->HasRunway;
}

static bool ParseSetting(const Line& line, Reader& r, Scenario* s)
{
    if (!r.Count(3, "setting NAME VALUE"))
        return false;
    // The name is the host's to know (hostsim/host/settings.h checks it); the value is a number.
    ScenarioSetting setting = {line.Words[1], 0, line.Number};
    if (!Words_ParseInteger(line.Words[2], &setting.Value))
        return r.Fail("value \"" + Words_Shown(line.Words[2]) + "\" of " + Words_Shown(line.Words[1]) +
                      " is not a 32-bit integer");
    s->Settings.push_back(setting);
    return true;
}

static bool ParseLeg(const Line& line, Reader& r, Scenario* s, Progress* progress)
{
    static const char* usage = "leg SECONDS speed KNOTS [turn DEG/S] [climb M/S] [pitch DEG]";
    ScenarioLeg leg = {};
    if (line.Words.size() < 4 || line.Words[2] != "speed" || line.Words.size() % 2 != 0)
        return r.Fail(std::string("expected \"") + usage + "\"");
    if (!r.Number(1, "duration", 0.001, MAX_LEG_SECONDS, &leg.Seconds) ||
        !r.Number(3, "speed", 0.0, MAX_SPEED_KNOTS, &leg.SpeedKnots))
        return false;
    bool turnGiven = false, climbGiven = false;
    for (size_t at = 4; at < line.Words.size(); at += 2) {
        const std::string& key = line.Words[at];
        bool* given = key == "turn" ? &turnGiven : key == "climb" ? &climbGiven : key == "pitch" ? &leg.PitchGiven : nullptr;
        if (given != nullptr && *given)
            return r.Fail("\"" + key + "\" given twice on one leg");
        bool ok;
        if (key == "turn")
            ok = r.Number(at + 1, "turn rate", -MAX_TURN_DEGREES, MAX_TURN_DEGREES, &leg.TurnDegrees);
        else if (key == "climb")
            ok = r.Number(at + 1, "climb rate", -MAX_CLIMB_METRES, MAX_CLIMB_METRES, &leg.ClimbMetres);
        else if (key == "pitch")
            ok = r.Number(at + 1, "pitch", -60.0, 60.0, &leg.PitchDegrees);
        else
            ok = r.Fail("unknown leg option \"" + Words_Shown(key) + "\" (turn, climb or pitch)");
        if (!ok)
            return false;
        if (given != nullptr)
            *given = true;
    }
    const double metresPerSecond = leg.SpeedKnots * METRES_PER_SECOND_PER_KNOT;
    if (std::fabs(leg.ClimbMetres) > metresPerSecond && leg.ClimbMetres != 0.0)
        return r.Fail("climb rate is faster than the speed");
    if (!leg.PitchGiven && metresPerSecond > 0.0)
        leg.PitchDegrees = std::asin(leg.ClimbMetres / metresPerSecond) * HOSTSIM_DEGREES_PER_RADIAN;
    const double seconds = progress->LegSeconds + leg.Seconds;
    if (seconds > MAX_SCENARIO_SECONDS) {
        char text[128];
        std::snprintf(text, sizeof text, "the legs so far last %.0f s, more than a scenario may (%.0f s)", seconds,
                      MAX_SCENARIO_SECONDS);
        return r.Fail(text);
    }
    progress->LegSeconds = seconds;
    s->Legs.push_back(leg);
    return true;
}

static bool ParseLine(const Line& line, Scenario* s, Progress* progress, std::string* problem)
{
    Reader r(line, problem);
    const std::string& keyword = line.Words[0];
    if (keyword == "start") {
        if (progress->StartLine != 0)
            return r.Fail("a second \"start\" line (the first is line " + std::to_string(progress->StartLine) + ")");
        if (!ParseStart(r, s))
            return false;
        progress->StartLine = line.Number;
        return true;
    }
    if (keyword == "ground")
        return r.Count(2, "ground ELEVATION") && r.Number(1, "elevation", -500.0, 9000.0, &s->GroundMetres);
    if (keyword == "span")
        return r.Count(2, "span METRES") && r.Number(1, "span", 1.0, 100.0, &s->SpanMetres);
    if (keyword == "runway")
        return ParseRunway(r, s);
    if (keyword == "setting")
        return ParseSetting(line, r, s);
    if (keyword == "leg")
        return ParseLeg(line, r, s, progress);
    return r.Fail("unknown keyword \"" + Words_Shown(keyword) + "\" (start, ground, span, runway, setting or leg)");
}

static const std::string UTF8_MARK = "\xEF\xBB\xBF";

bool Scenario_Parse(const std::string& text, const std::string& source, Scenario* scenario, std::string* error)
{
    *scenario = Scenario();
    scenario->SpanMetres = SCENERY_DEFAULT_SPAN_METRES;
    scenario->Name = source;
    scenario->Source = source;
    if (!Words_ReadableText(source, text, error))
        return false;
    Progress progress = {0, 0.0};
    Line line{{}, 0};
    const char* const last = text.data() + text.size();
    const char* first = text.data();
    if (text.compare(0, UTF8_MARK.size(), UTF8_MARK) == 0)  // an editor's UTF-8 byte order mark
        first += UTF8_MARK.size();
    for (const char* at = first; at != last;) {
        const char* end = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(last - at)));
        if (end == nullptr)
            end = last;
        const char* hash = static_cast<const char*>(std::memchr(at, '#', static_cast<size_t>(end - at)));
        ++line.Number;
        // Split takes a carriage return for a space, which is right before a line feed; alone
        // it ends lines in old Mac files, where this whole file would read as one line.
        const char* cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<size_t>(end - at)));
        if (cr != nullptr && cr + 1 != end) {
            *error = source + ":" + std::to_string(line.Number) + ": a carriage return (CR) without a line feed: "
                     "lines that end in CR alone are not line ends here; save the file with LF or CR LF line ends";
            return false;
        }
        Split(at, hash != nullptr ? hash : end, &line.Words);
        at = end == last ? last : end + 1;
        if (line.Words.empty())
            continue;
        std::string problem;
        if (!ParseLine(line, scenario, &progress, &problem)) {
            *error = source + ":" + std::to_string(line.Number) + ": " + problem;
            return false;
        }
    }
    if (progress.StartLine == 0) {
        *error = source + ":" + std::to_string(line.Number) + ": no \"start\" line";
        return false;
    }
    if (scenario->Legs.empty()) {
        *error = source + ":" + std::to_string(line.Number) + ": no \"leg\" line";
        return false;
    }
    return true;
}
