// The table of a run's passes and the line of its settings.
#include "hostsim/program/summary.h"

#include <cmath>
#include <cstring>

#include "hostsim/flight/earth.h"
#include "hostsim/host/settings.h"

// The console's digest of a long table: its first and last rows.
static const size_t DIGEST_HEAD_ROWS = 10;
static const size_t DIGEST_TAIL_ROWS = 3;

static std::string HeaderText(void)
{
    char text[128];
    std::snprintf(text, sizeof text, "%5s %9s %8s %9s %10s %7s %6s %9s %8s\n", "pass", "start s", "speed kt", "ahead m",
                  "closest m", "at s", "side", "height m", "turn deg");
    return text;
}

static std::string RowText(const PassSummary& p)
{
    char text[192];
    std::snprintf(text, sizeof text, "%5d %9.2f %8.1f %9.1f %10.1f %7.2f %6s %+9.1f %8.0f%s\n", p.Number, p.StartSeconds,
                  p.SpeedKnots, p.LeadMetres, p.ClosestMetres, p.ClosestSeconds - p.StartSeconds,
                  p.Side > 0 ? "right" : p.Side < 0 ? "left" : "on", p.HeightMetres, p.TurnDegrees,
                  p.Complete ? "" : "  (cut short)");
    return text;
}

void Summary_Print(FILE* file, const std::vector<PassSummary>& passes)
{
    std::fputs(HeaderText().c_str(), file);
    for (const PassSummary& p : passes)
        std::fputs(RowText(p).c_str(), file);
}

std::string Summary_Digest(const std::vector<PassSummary>& passes, const std::string& wholeTable)
{
    std::string text = HeaderText();
    if (passes.size() <= SUMMARY_DIGEST_MOST_ROWS) {
        for (const PassSummary& p : passes)
            text += RowText(p);
        return text;
    }
    for (size_t i = 0; i < DIGEST_HEAD_ROWS; ++i)
        text += RowText(passes[i]);
    double closestLow = HUGE_VAL, closestHigh = -HUGE_VAL;
    int rights = 0, lefts = 0, ons = 0;
    for (const PassSummary& p : passes) {
        closestLow = std::fmin(closestLow, p.ClosestMetres);
        closestHigh = std::fmax(closestHigh, p.ClosestMetres);
        rights += p.Side > 0;
        lefts += p.Side < 0;
        ons += p.Side == 0;
    }
    char line[160];
    std::snprintf(line, sizeof line, "  ... %zu passes more; the whole table is in ",
                  passes.size() - DIGEST_HEAD_ROWS - DIGEST_TAIL_ROWS);
    text += line + wholeTable + "\n";
    for (size_t i = passes.size() - DIGEST_TAIL_ROWS; i < passes.size(); ++i)
        text += RowText(passes[i]);
    std::snprintf(line, sizeof line, "all %zu passes: closest %.1f to %.1f m; %d right, %d left, %d on the track\n",
                  passes.size(), closestLow, closestHigh, rights, lefts, ons);
    return text + line;
}

std::string Summary_SettingsLine(const Flight& flight, const std::vector<ScenarioSetting>& overrides)
{
    static const size_t PREFIX = std::strlen("FlyBy");  // the names are shown without it
    std::string line = flight.Name + ":";
    const std::vector<ScenarioSetting> given = Settings_Given(flight.Script, overrides);
    for (size_t index = 0; index < given.size(); ++index)
        line += std::string(index == 0 ? " " : ", ") + given[index].Name.substr(PREFIX) + " " +
                Settings_Shown(HOSTSIDE_SETTINGS[index], given[index].Value);
    return line;
}

// ---- A recorded flight's log ------------------------------------------------------------------

static const size_t RECORDING_MOST_PLACES = 5;  // of a kind listed; the rest are counted

// A time of the log as the recorder gives it: UTC, hours, minutes and seconds of its day.
static std::string TimeOfDay(double seconds)
{
    const long whole = static_cast<long>(std::fmod(seconds, IGC_DAY_SECONDS));
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

static std::string Place(const IgcIrregularity& at)
{
    char gap[48] = "";
    if (at.Gap > 0.0)
        std::snprintf(gap, sizeof gap, "%.0f s to ", at.Gap);
    char speed[48] = "";
    if (at.MetresPerSecond > 0.0)
        std::snprintf(speed, sizeof speed, " at %.0f m/s", at.MetresPerSecond);
    return gap + TimeOfDay(at.Seconds) + " (line " + std::to_string(at.Line) + ")" + speed;
}

// "  WHAT: N: place, place, ... and K more", or nothing for none.
static std::string Places(const std::string& what, const std::vector<IgcIrregularity>& places)
{
    if (places.empty())
        return "";
    std::string line = "  " + what + ": " + std::to_string(places.size());
    for (size_t i = 0; i < places.size() && i < RECORDING_MOST_PLACES; ++i)
        line += (i == 0 ? ": " : ", ") + Place(places[i]);
    if (places.size() > RECORDING_MOST_PLACES)
        line += " and " + std::to_string(places.size() - RECORDING_MOST_PLACES) + " more";
    return line + "\n";
}

std::string Summary_Recording(const Flight& flight)
{
    if (flight.Kind != FLIGHT_RECORDED)
        return "";
    const IgcTrack& log = flight.Recording.Log;
    std::vector<IgcIrregularity> noFix;
    for (const IgcFix& f : log.Fixes)
        if (!f.Valid)
            noFix.push_back({f.Line, f.Seconds, 0.0});
    char head[160];
    std::snprintf(head, sizeof head, "recorded: %zu fixes from %s to %s UTC (%.0f s), %s altitudes; ", log.Fixes.size(),
                  TimeOfDay(log.Fixes.front().Seconds).c_str(), TimeOfDay(log.Fixes.back().Seconds).c_str(),
                  Flight_Seconds(flight), flight.Recording.Gnss ? "GNSS" : "pressure");
    const bool regular = log.Gaps.empty() && log.Repeated.empty() && log.OutOfOrder.empty() && log.Midnights.empty() &&
                         log.Jumps.empty() && log.CutLine == 0 && noFix.empty();
    char jumps[160];
    std::snprintf(jumps, sizeof jumps,
                  "positions out of reach (over %.0f m from the fix before, more than %.0f times the log's fast pace), "
                  "left out",
                  IGC_JUMP_LEAST_METRES, IGC_JUMP_PACE_FACTOR);
    const std::string cut = log.CutLine == 0 ? ""
                                             : "  the last record cut short, left out: line " +
                                                   std::to_string(log.CutLine) + ", " + log.Cut + "\n";
    return head + std::string(regular ? "no gap, repeated fix, fault or midnight\n" : "in the log:\n") +
           Places("gaps of more than " + std::to_string(static_cast<int>(IGC_GAP_SECONDS)) + " s, flown straight across",
                  log.Gaps) +
           Places("repeated fixes (the time of the one before), left out", log.Repeated) +
           Places("times out of order (out of the run of the fixes around them), left out", log.OutOfOrder) +
           Places(jumps, log.Jumps) + cut +
           Places("midnights crossed (UTC), the next day's times taken", log.Midnights) +
           Places("fixes without a 3-D fix (V), flown as recorded", noFix);
}
