// The host's command line: what a run is given, and what it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hostsim/flight/igc.h"
#include "hostsim/program/options.h"

static bool Parse(std::vector<const char*> words, Options* o, bool* help, std::string* problem)
{
    words.insert(words.begin(), "hostsim");
    return Options_Parse(static_cast<int>(words.size()), words.data(), o, help, problem);
}

TEST(Options, ReadsARun)
{
    Options o;
    bool help = false;
    std::string problem;
    ASSERT_TRUE(Parse({"--headless", "--set", "FlyByDuration=15", "--set", "FlyByTravelling=1", "--seconds", "60",
                       "--frame-every", "0.5", "--frame-passes", "2,6,26", "--out", "o", "--write-settings", "my.txt"}, &o, &help, &problem))
        << problem;
    EXPECT_FALSE(help);
    EXPECT_TRUE(o.Headless);
    ASSERT_EQ(2u, o.Sets.size());
    EXPECT_EQ("FlyByDuration", o.Sets[0].Name);
    EXPECT_EQ(15, o.Sets[0].Value);
    EXPECT_EQ(60.0, o.Seconds);
    EXPECT_EQ(0.5, o.FrameEvery);
    EXPECT_EQ(40.0, o.FramesFor) << "default";
    EXPECT_EQ((std::vector<int>{2, 6, 26}), o.FramePasses);
    EXPECT_EQ("o", o.OutFolder);
    EXPECT_EQ("my.txt", o.ScenarioPath);
    EXPECT_TRUE(o.WriteSettings);
    EXPECT_EQ(1, o.PlaybackSpeed) << "default";
    EXPECT_LT(o.GoTo, 0.0) << "default: nowhere";

    Options window;
    ASSERT_TRUE(Parse({"--playback-speed", "16", "--go-to", "120.5", "f.igc"}, &window, &help, &problem)) << problem;
    EXPECT_EQ(16, window.PlaybackSpeed);
    EXPECT_EQ(120.5, window.GoTo);

    Options fresh;
    help = false;
    EXPECT_TRUE(Parse({"--help", "--nonsense"}, &fresh, &help, &problem));
    EXPECT_TRUE(help) << "--help wins over what follows";
}

TEST(Options, RefusesWithTheReason)
{
    // Command line, start of the problem.
    const struct { std::vector<const char*> Words; const char* Problem; } cases[] = {
        {{"--set", "FlyByColour=1"}, "--set FlyByColour=1: unknown setting"},
        {{"--set", "FlyByDuration"}, "--set FlyByDuration: expected NAME=VALUE"},
        {{"--set", "FlyByDuration=ten"}, "--set FlyByDuration=ten: value \"ten\""},
        {{"--seconds", "-5"}, "--seconds -5: expected a number of seconds from 0 to 86400"},
        {{"--seconds", "200000000"}, "--seconds 200000000: expected a number of seconds from 0 to 86400"},
        {{"--seconds", "1e12"}, "--seconds 1e12: expected"},
        {{"--seconds", "1e300"}, "--seconds 1e300: expected"},
        {{"--seconds", "86400.5"}, "--seconds 86400.5: expected"},
        {{"--seconds", "nan"}, "--seconds nan: expected"},
        {{"--seconds", "10s"}, "--seconds 10s: expected"},
        {{"--seconds", ""}, "--seconds : expected"},
        {{"--frames-for", "inf"}, "--frames-for inf: expected a number of seconds from 0 to 86400"},
        {{"--frame-every", "0"}, "--frame-every 0: expected a number of seconds from 0.05 to 3600"},
        {{"--frame-every", "-inf"}, "--frame-every -inf: expected"},
        {{"--after", "3601"}, "--after 3601: expected a number of seconds from 0 to 3600"},
        {{"--quit-after", "1e9"}, "--quit-after 1e9: expected a number of seconds from 0 to 86400"},
        {{"--seconds", "1\x1b[2J"}, "--seconds 1\\x1b[2J: expected"},
        // Decimal only, as in scenarios: no hexadecimal, no spaces.
        {{"--seconds", "0x10"}, "--seconds 0x10: expected a number of seconds"},
        {{"--frame-every", "0x1p-2"}, "--frame-every 0x1p-2: expected a number of seconds"},
        {{"--after", " 1"}, "--after  1: expected a number of seconds"},
        {{"--frame-passes", " 2"}, "--frame-passes  2: expected pass numbers"},
        {{"--frame-passes", "2,,6"}, "--frame-passes 2,,6: expected pass numbers"},
        {{"--frame-passes", "0"}, "--frame-passes 0: expected pass numbers"},
        {{"--frame-passes", "3,x"}, "--frame-passes 3,x: expected pass numbers"},
        {{"--choose", "exit"}, "--choose exit: expected toggle, configure or about"},
        {{"--zoom", "0.2"}, "--zoom 0.2: expected a zoom from 0.25 to 8"},
        {{"--zoom", "9"}, "--zoom 9: expected a zoom from 0.25 to 8"},
        {{"--zoom", "nan"}, "--zoom nan: expected a zoom"},
        {{"--out"}, "unknown option --out, or it lacks its value"},
        {{"--fast"}, "unknown option --fast"},
        {{"a.txt", "b.txt"}, "one scenario only (a.txt and b.txt given)"},
        // What a run in the window does, a headless run would ignore.
        {{"--headless", "--choose", "toggle"}, "--choose is for a run in the window; a --headless run has no window"},
        {{"--open-menu", "--headless"}, "--open-menu is for a run in the window"},
        {{"--headless", "--after", "2", "--quit-after", "3"}, "--after is for a run in the window"},
        {{"--screenshot", "s.ppm", "--headless"}, "--screenshot is for a run in the window"},
        {{"--playback-speed", "8", "--headless"}, "--playback-speed is for a run in the window"},
        {{"--headless", "--go-to", "60"}, "--go-to is for a run in the window"},
        {{"--playback-speed", "0"}, "--playback-speed 0: expected a whole number from 1 to 32"},
        {{"--playback-speed", "33"}, "--playback-speed 33: expected a whole number from 1 to 32"},
        {{"--playback-speed", "2.5"}, "--playback-speed 2.5: expected a whole number from 1 to 32"},
        {{"--go-to", "-1"}, "--go-to -1: expected a number of seconds from 0 to 86400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Problem);
        Options o;
        bool help = false;
        std::string problem;
        EXPECT_FALSE(Parse(c.Words, &o, &help, &problem));
        EXPECT_EQ(0u, problem.rfind(c.Problem, 0)) << "actual: " << problem;
    }
}

TEST(Options, TakesTheEndsOfEachRange)
{
    // Option, value, the field it sets.
    const struct { const char* Option; const char* Value; double Options::*Field; double Expected; } cases[] = {
        {"--seconds", "0", &Options::Seconds, 0.0},
        {"--seconds", "86400", &Options::Seconds, 86400.0},
        {"--frame-every", "0.05", &Options::FrameEvery, 0.05},
        {"--frame-every", "3600", &Options::FrameEvery, 3600.0},
        {"--frames-for", "0", &Options::FramesFor, 0.0},
        {"--after", "0", &Options::After, 0.0},
        {"--quit-after", "86400", &Options::QuitAfter, 86400.0},
        {"--zoom", "0.25", &Options::Zoom, 0.25},
        {"--zoom", "8", &Options::Zoom, 8.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Option << " " << c.Value);
        Options o;
        bool help = false;
        std::string problem;
        ASSERT_TRUE(Parse({c.Option, c.Value}, &o, &help, &problem)) << problem;
        EXPECT_EQ(c.Expected, o.*c.Field);
    }
}

// The preview's help names what the preview takes, and none of a headless run's options,
// which it refuses or has no use for.
TEST(Options, ThePreviewsHelpIsItsOwn)
{
    const std::string usage = Options_Usage(true);
    for (const char* taken : {"Usage: TailwispPreview", "--playback-speed N", "--go-to S", "--write-settings", "--set NAME=VALUE",
                              "--choose ITEM", "--quit-after S", "FlyByDuration"})
        EXPECT_NE(std::string::npos, usage.find(taken)) << taken;
    for (const char* headless : {"--headless", "--out", "--frame", "--seconds", "--queue-every-tick", "hostsim"})
        EXPECT_EQ(std::string::npos, usage.find(headless)) << headless;
}

TEST(Options, HelpStatesTheRangesAndNoMenuMarker)
{
    const std::string usage = Options_Usage(false);
    for (const char* range : {"S seconds, 0 to 86400 (default 0: the whole scenario)", "0.05 to 3600 (0.25)",
                              "0 to 86400\n                       (40; 0: none)", "0 to 3600 (1.5)", "0 to 86400 (0: never)"})
        EXPECT_NE(std::string::npos, usage.find(range)) << range;
    EXPECT_EQ(std::string::npos, usage.find('&')) << "a menu's mnemonic marker is not text to show";
    // The rule for a position out of reach, in the reader's own figures.
    char rule[400];
    std::snprintf(rule, sizeof rule,
                  "over %.0f m from the fix before at more\n"
                  "than %.0f times the log's fast pace (the %.0fth percentile of its speeds between fixes), when\n"
                  "the track comes back within %zu fixes.",
                  IGC_JUMP_LEAST_METRES, IGC_JUMP_PACE_FACTOR, IGC_JUMP_PACE_PERCENTILE * 100.0, IGC_JUMP_MOST_FIXES);
    EXPECT_NE(std::string::npos, usage.find(rule)) << rule;
}

TEST(Options, RunsTheWholeFlightOnlyWhenARunCanHoldIt)
{
    // --seconds, the flight's length, recorded or scripted, the seconds flown (0: refused) and
    // what is said of them. A recorded flight ends at its last fix; a scripted one flies on.
    const struct { double Seconds, Flight; bool Recorded; double Flown; const char* Said; } cases[] = {
        {0.0, 352.0, false, 352.0, ""},
        {10.0, 352.0, false, 10.0, ""},
        {10.0, 1.0e6, false, 10.0, ""},
        {0.0, 86400.0, false, 86400.0, ""},
        {3600.0, 352.0, false, 3600.0, ""},
        {0.0, 1.0e6, false, 0.0, "the scenario lasts 1000000 s, more than a run may fly (86400 s): give --seconds"},
        {3600.0, 220.0, true, 220.0, "--seconds 3600: the recorded flight ends at its last fix, 220 s in; the run stops there"},
        {100.0, 220.0, true, 100.0, ""},
        {0.0, 259140.0, true, 0.0, "the recorded flight lasts 259140 s, more than a run may fly (86400 s): give --seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "--seconds " << c.Seconds << ", flight " << c.Flight << " s");
        Options o;
        o.Seconds = c.Seconds;
        double flown = -1.0;
        std::string note, problem;
        EXPECT_EQ(c.Flown > 0.0, Options_RunSeconds(o, c.Flight, c.Recorded, &flown, &note, &problem));
        if (c.Flown > 0.0) {
            EXPECT_EQ(c.Flown, flown);
            EXPECT_EQ(c.Said, note);
        } else {
            EXPECT_EQ(c.Said, problem);
        }
    }
}

// The frames a run could write, bounded before it starts: the most it writes (the first
// FramesFor seconds, or the passes asked for), and a refusal past OPTIONS_MOST_FRAMES.
TEST(Options, BoundsTheFramesARunWrites)
{
    // --frame-every, --frames-for, --frame-passes, seconds flown, FlyByDuration, the bound.
    const struct { double Every, For; std::vector<int> Passes; double Seconds, Duration; long Frames; } cases[] = {
        {0.25, 40.0, {}, 352.0, 10.0, 160},        // the defaults: a frame at 0, 0.25, ... 39.75 s
        {0.1, 1.0, {}, 3.0, 10.0, 10},             // the last tick before 1 s is at 0.99 s
        {0.05, 86400.0, {}, 180.015, 10.0, 3273},  // shorter than a tick: one on every tick
        {0.25, 40.0, {}, 10.0, 10.0, 41},          // the run ends first: its 182 ticks to 10.01 s
        {0.25, 0.0, {}, 352.0, 10.0, 0},
        {0.25, 0.01, {}, 352.0, 10.0, 0},          // before the first tick
        {3600.0, 86400.0, {}, 86400.0, 10.0, 24},  // on the hour, the last tick before 24 h
        {0.5, 40.0, {1, 3, 999}, 35.0, 10.0, 42},  // a pass of 182 ticks, 10.01 s: 21 frames; 999 never comes
        {0.4, 40.0, {2, 6, 26, 6}, 352.0, 10.0, 78},  // the demo's circuit; 6 once
        {0.5, 40.0, {1, 2}, 35.0, 0.0, 2},         // a duration of 0: a pass a tick
        {0.05, 40.0, {1, 2, 3, 4, 5, 6}, 86400.0, 10.0, 1092},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "--frame-every " << c.Every << " --frames-for " << c.For << ", "
                                        << c.Passes.size() << " passes, " << c.Seconds << " s, duration " << c.Duration);
        Options o;
        o.FrameEvery = c.Every;
        o.FramesFor = c.For;
        o.FramePasses = c.Passes;
        EXPECT_EQ(c.Frames, Options_MostFramesWritten(o, c.Seconds, 0.055, c.Duration));
        std::string problem;
        EXPECT_EQ(c.Frames <= OPTIONS_MOST_FRAMES, Options_CheckFrames(o, c.Seconds, 0.055, c.Duration, &problem))
            << problem;
    }
    Options o;
    o.FrameEvery = 0.05;
    o.FramesFor = 86400.0;
    std::string problem;
    ASSERT_FALSE(Options_CheckFrames(o, 180.015, 0.055, 10.0, &problem));
    EXPECT_EQ("--frame-every 0.05 --frames-for 86400: up to 3273 frames (2428 MB), more than the 1000 frames (742 MB) "
              "a run may write: film a frame less often, or fewer seconds or passes",
              problem);
    // The help states the same limit.
    char limit[64];
    std::snprintf(limit, sizeof limit, "at most %ld frames (742 MB)", OPTIONS_MOST_FRAMES);
    EXPECT_NE(std::string::npos, Options_Usage(false).find(limit)) << Options_Usage(false);
}
