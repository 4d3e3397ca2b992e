// Recorded flights: a real recorder's log, the irregularities a log holds, the faults real
// recorders write planted into the real log, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "hostsim/flight/earth.h"
#include "hostsim/flight/igc.h"
#include "tests/hostsim/planted_log.h"

static std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A log of the given B records after an A record and a date, CRLF as recorders write them.
static std::string Log(const std::string& records)
{
    std::string text = "AXXX001 TEST\r\nHFDTE010121\r\n";
    std::istringstream lines(records);
    for (std::string line; std::getline(lines, line);)
        text += line + "\r\n";
    return text;
}

TEST(Igc, ReadsARealRecordersLog)
{
    IgcTrack track;
    std::string error;
    ASSERT_TRUE(Igc_Parse(ReadFile(TAILWISP_HOSTSIM_DATA "/marcourt.igc"), "marcourt.igc", &track, &error)) << error;
    ASSERT_EQ(221u, track.Fixes.size());  // its B records, one a second
    // B1034115012954N00530990EA0016100331: 10:34:11, 50 deg 12.954' N, 5 deg 30.990' E, 161 m, 331 m
    const IgcFix& first = track.Fixes.front();
    EXPECT_EQ(9, first.Line);
    EXPECT_DOUBLE_EQ(10 * 3600 + 34 * 60 + 11, first.Seconds);
    EXPECT_DOUBLE_EQ(50.0 + 12.954 / 60.0, first.Latitude);
    EXPECT_DOUBLE_EQ(5.0 + 30.990 / 60.0, first.Longitude);
    EXPECT_TRUE(first.Valid);
    EXPECT_EQ(161.0, first.PressureAltitude);
    EXPECT_EQ(331.0, first.GnssAltitude);
    // B1037515013163N00531391EA0002900194, the last.
    const IgcFix& last = track.Fixes.back();
    EXPECT_DOUBLE_EQ(10 * 3600 + 37 * 60 + 51, last.Seconds);
    EXPECT_DOUBLE_EQ(50.0 + 13.163 / 60.0, last.Latitude);
    EXPECT_DOUBLE_EQ(5.0 + 31.391 / 60.0, last.Longitude);
    EXPECT_TRUE(track.Gaps.empty() && track.Repeated.empty() && track.OutOfOrder.empty() && track.Midnights.empty());
}

TEST(Igc, CountsAndPlacesTheLogsIrregularities)
{
    const std::string text = Log(
        "B2359584530000S00730000WV-001200100\n"  // line 3: south and west; no fix; below sea level
        "B2359594530000S00730000WA0000000100\n"  // line 4
        "B2359594530000S00730000WA0000000100\n"  // line 5: the same second again
        "B0000014530000S00730000WA0000000100\n"  // line 6: past midnight
        "B0000004530000S00730000WA0000000100\n"  // line 7: a second back
        "B0000304530000S00730000WA0000000100\n"); // line 8: 29 s without a fix
    IgcTrack track;
    std::string error;
    ASSERT_TRUE(Igc_Parse(text, "log.igc", &track, &error)) << error;
    ASSERT_EQ(4u, track.Fixes.size());
    EXPECT_DOUBLE_EQ(-45.5, track.Fixes[0].Latitude);
    EXPECT_DOUBLE_EQ(-7.5, track.Fixes[0].Longitude);
    EXPECT_FALSE(track.Fixes[0].Valid);
    EXPECT_EQ(-12.0, track.Fixes[0].PressureAltitude);
    EXPECT_DOUBLE_EQ(86400.0 + 1.0, track.Fixes[2].Seconds) << "after midnight the day goes on";
    ASSERT_EQ(1u, track.Repeated.size());
    EXPECT_EQ(5, track.Repeated[0].Line);
    ASSERT_EQ(1u, track.Midnights.size());
    EXPECT_EQ(6, track.Midnights[0].Line);
    ASSERT_EQ(1u, track.OutOfOrder.size());
    EXPECT_EQ(7, track.OutOfOrder[0].Line);
    ASSERT_EQ(1u, track.Gaps.size());
    EXPECT_EQ(8, track.Gaps[0].Line);
    EXPECT_DOUBLE_EQ(29.0, track.Gaps[0].Gap);
}

TEST(Igc, RefusesBadInputWithTheFileAndLine)
{
    const std::string fix = "B1200004530000N00730000EA0010000100";
    // Text, the start of the error expected.
    const struct { std::string Text, Error; } cases[] = {
        {"", "log.igc: the file is empty"},
        {"start 46 6 700 0\nleg 10 speed 90\n", "log.igc:1: not an IGC file"},
        {Log(""), "log.igc:2: no fix"},
        {Log("B120000453000"), "log.igc:3: no fix: the one B record is cut short"},
        {Log("B120000453000\n" + fix), "log.igc:3: a B record of 13 characters"},  // not the last: refused
        {Log("B120000453000\nHFGIDGPS:X"), "log.igc:3: a B record of 13 characters"},
        {"PK\x03\x04\x14" + std::string(3, '\0') + "AXXX\n" + fix, "log.igc:1: not a text file"},
        {"MZ\x90" + std::string(1, '\0'), "log.igc:1: not a text file"},
        {"\xff\xfe" "A\0", "log.igc: UTF-16 (little-endian) text"},
        {Log("B2500004530000N00730000EA0010000100"), "log.igc:3: a B record's time is not HHMMSS"},
        {Log("B1200009130000N00730000EA0010000100"), "log.igc:3: a B record's latitude is out of range"},
        {Log("B1200004560000N00730000EA0010000100"), "log.igc:3: a B record's latitude is out of range"},  // 60 minutes
        {Log("B1200004530000X00730000EA0010000100"), "log.igc:3: a B record's latitude is not DDMMmmm"},
        {Log("B1200004530000N18130000EA0010000100"), "log.igc:3: a B record's longitude is out of range"},
        {Log("B1200004530000N00730000QA0010000100"), "log.igc:3: a B record's longitude is not DDDMMmmm"},
        {Log("B1200004530000N00730000EX0010000100"), "log.igc:3: a B record's fix validity"},
        {Log(fix + "\nB1200014530000N00730000EA00x0000100"), "log.igc:4: a B record's altitudes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        IgcTrack track;
        std::string error;
        EXPECT_FALSE(Igc_Parse(c.Text, "log.igc", &track, &error));
        EXPECT_EQ(c.Error, error.substr(0, c.Error.size())) << error;
    }
}

// The faults real recorders write, each planted once into the real log (221 fixes, one a second
// from 10:34:11 on lines 9 to 229, 220 s). What is flown, worked out by hand: a fix left out in
// the middle leaves the first and the last, so 220 fixes over the same 220 s; a log cut at line
// 120 keeps lines 9 to 119, 111 fixes from 10:34:11 to 10:36:01, 110 s.
TEST(Igc, TheFaultsOfRealRecordersAreLeftOutAndReported)
{
    const std::string whole = PlantedLog_Read();
    std::string crOnly = whole;
    for (size_t at = 0; (at = crOnly.find("\r\n", at)) != std::string::npos;)
        crOnly.erase(at + 1, 1);
    const struct {
        const char* Name;
        std::string Text;
        size_t Fixes;
        double Seconds;       // from the first fix kept to the last
        int OutOfOrder, Jump, Cut, Midnight;  // the line each is reported at, 0 for none
    } cases[] = {
        // Line 40, B1034425013..., moved to 0 N 0 E: 5,600 km in a second, and back.
        {"a position jump", PlantedLog_Line(40, "B1034420000000N00000000EA0016100331"), 220, 220.0, 0, 40, 0, 0},
        {"30 km north and back", PlantedLog_Line(40, "B1034425030000N00530990EA0016100331"), 220, 220.0, 0, 40, 0, 0},
        {"one time out of order", PlantedLog_Line(120, "B2359595013184N00531333EA0002900197"), 220, 220.0, 120, 0, 0, 0},
        {"a time a second back", PlantedLog_Line(120, "B1036005013184N00531333EA0002900197"), 220, 220.0, 120, 0, 0, 0},
        {"the last record cut short", PlantedLog_CutAt(120, 20), 111, 110.0, 0, 0, 120, 0},
        {"cut short with its line end", PlantedLog_CutAt(120, 20) + "\r\n", 111, 110.0, 0, 0, 120, 0},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + whole, 221, 220.0, 0, 0, 0, 0},
        {"CR-only line ends", crOnly, 221, 220.0, 0, 0, 0, 0},
        // 10:36:00 moved to 00:00:00 (line 118): the flight crosses a real midnight.
        {"a real midnight", PlantedLog_Shifted(10 * 3600 + 36 * 60), 221, 220.0, 0, 0, 0, 118},
        {"the log as it is", whole, 221, 220.0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        IgcTrack track;
        std::string error;
        ASSERT_TRUE(Igc_Parse(c.Text, "marcourt.igc", &track, &error)) << error;
        EXPECT_EQ(c.Fixes, track.Fixes.size());
        EXPECT_DOUBLE_EQ(c.Seconds, track.Fixes.back().Seconds - track.Fixes.front().Seconds);
        const auto line = [](const std::vector<IgcIrregularity>& places) { return places.empty() ? 0 : places[0].Line; };
        EXPECT_EQ(c.OutOfOrder, line(track.OutOfOrder));
        EXPECT_EQ(c.OutOfOrder != 0 ? 1u : 0u, track.OutOfOrder.size());
        EXPECT_EQ(c.Jump, line(track.Jumps));
        EXPECT_EQ(c.Jump != 0 ? 1u : 0u, track.Jumps.size());
        EXPECT_EQ(c.Cut, track.CutLine);
        EXPECT_EQ(c.Midnight, line(track.Midnights));
        EXPECT_TRUE(track.Gaps.empty() && track.Repeated.empty());
    }
}

// A jump is judged against the log's own pace: the same 200 m in a second is a fault in a
// walker's log and flight in an aircraft's; a move that does not come back is flown.
TEST(Igc, AJumpIsJudgedByTheLogsOwnPace)
{
    // Fixes a second apart, north from 46 N at `metresPerSecond`, the fix at 10:00:30 put
    // `aside` metres east; with `stays` every fix after it is put there too.
    const auto track = [](double metresPerSecond, double aside, bool stays) {
        std::string text = "AXXX\n";
        for (int s = 0; s < 60; ++s) {
            const double north = metresPerSecond * s / METRES_PER_DEGREE * 60.0;  // minutes
            const double east = (s == 30 || (stays && s > 30) ? aside : 0.0) / (METRES_PER_DEGREE * std::cos(46.0 * HOSTSIM_RADIANS_PER_DEGREE)) * 60.0;
            char record[64];
            std::snprintf(record, sizeof record, "B1000%02d46%05.0fN007%05.0fEA0100001000\n", s, north * 1000.0, east * 1000.0);
            text += record;
        }
        IgcTrack parsed;
        std::string error;
        EXPECT_TRUE(Igc_Parse(text, "pace.igc", &parsed, &error)) << error;
        return parsed.Jumps.size();
    };
    EXPECT_EQ(1u, track(1.5, 200.0, false)) << "200 m aside and back in a walk";
    EXPECT_EQ(0u, track(60.0, 200.0, false)) << "200 m aside at 60 m/s: an aircraft can";
    EXPECT_EQ(0u, track(1.5, 80.0, false)) << "within a receiver's noise";
    EXPECT_EQ(0u, track(1.5, 2000.0, true)) << "a move the log goes on from";
}
