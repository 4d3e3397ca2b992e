// The host's command line: what a run is given, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostsim/options.h"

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
                       "--frame-every", "0.5", "--frame-passes", "2,6,26", "--out", "o", "my.txt"}, &o, &help, &problem))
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
        {{"--seconds", "-5"}, "--seconds -5: expected a number of seconds"},
        {{"--frames-for", "inf"}, "--frames-for inf: expected a number of seconds"},
        {{"--frame-passes", "2,,6"}, "--frame-passes 2,,6: expected pass numbers"},
        {{"--frame-passes", "0"}, "--frame-passes 0: expected pass numbers"},
        {{"--frame-passes", "3,x"}, "--frame-passes 3,x: expected pass numbers"},
        {{"--choose", "exit"}, "--choose exit: expected toggle, configure or about"},
        {{"--out"}, "unknown option --out, or it lacks its value"},
        {{"--fast"}, "unknown option --fast"},
        {{"a.txt", "b.txt"}, "one scenario only (a.txt and b.txt given)"},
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
