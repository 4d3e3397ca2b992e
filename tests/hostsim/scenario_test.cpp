// Scenario files: the shipped ones load, malformed ones are refused with their line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hostsim/flight/flight.h"
#include "hostsim/flight/scenario.h"
#include "hostsim/flight/scripted.h"
#include "hostsim/flight/words.h"
#include "hostsim/host/settings.h"

static const char* const SHIPPED[] = {"circuit", "straight", "climb-descent", "antimeridian", "pole"};

TEST(Scenario, ShippedFilesLoadWithAllSixSettings)
{
    for (const char* name : SHIPPED) {
        SCOPED_TRACE(name);
        Flight flight;
        std::string error;
        ASSERT_TRUE(Flight_Load(std::string(TAILWISP_SCENARIOS) + "/" + name + ".txt", &flight, &error)) << error;
        EXPECT_EQ(name, flight.Name);
        const Scenario& s = flight.Script;
        EXPECT_FALSE(s.Legs.empty());
        EXPECT_EQ(6u, s.Settings.size()) << "the shipped scenarios name every setting, so runs are repeatable";
    }
}

TEST(Scenario, ReadsEveryKeyword)
{
    const char* text =
        "# comment\n"
        "start 46.5 -6.25 720 270   # trailing comment\n"
        "ground 420\n"
        "span 30\n"
        "runway 46.5 6.6 270 1600 40\n"
        "setting FlyByDuration 12\n"
        "setting FlyByDuration 14\n"
        "\n"
        "leg 40 speed 90\n"
        "leg 30 speed 90 turn -3 climb 2 pitch 5\n";
    Scenario s;
    std::string error;
    ASSERT_TRUE(Scenario_Parse(text, "t", &s, &error)) << error;
    EXPECT_DOUBLE_EQ(-6.25, s.StartLongitude);
    EXPECT_DOUBLE_EQ(420, s.GroundMetres);
    EXPECT_DOUBLE_EQ(30, s.SpanMetres);
    EXPECT_TRUE(s.HasRunway);
    ASSERT_EQ(2u, s.Legs.size());
    EXPECT_DOUBLE_EQ(-3, s.Legs[1].TurnDegrees);
    EXPECT_DOUBLE_EQ(5, s.Legs[1].PitchDegrees);
    EXPECT_NEAR(0.0, s.Legs[0].PitchDegrees, 1e-12);
    EXPECT_DOUBLE_EQ(170.0, Scripted_Seconds(s) + 100.0);
    EXPECT_EQ(14, Settings_Of(s, "FlyByDuration")) << "the last line for a setting wins";
    EXPECT_EQ(50, Settings_Of(s, "FlyByMinDistance")) << "an unnamed setting keeps the module's default";
}

// An editor's UTF-8 byte order mark is no keyword, and a number may take any decimal form.
TEST(Scenario, ReadsAByteOrderMarkAndEveryDecimalForm)
{
    Scenario s;
    std::string error;
    ASSERT_TRUE(Scenario_Parse("\xef\xbb\xbfstart +1 -2. .5 4e1\r\nleg 1E1 speed 9.5e+1 turn -.5\nsetting FlyByDuration +7\n",
                               "t", &s, &error))
        << error;
    EXPECT_DOUBLE_EQ(1.0, s.StartLatitude);
    EXPECT_DOUBLE_EQ(-2.0, s.StartLongitude);
    EXPECT_DOUBLE_EQ(0.5, s.StartAltitude);
    EXPECT_DOUBLE_EQ(40.0, s.StartHeading);
    EXPECT_DOUBLE_EQ(10.0, s.Legs[0].Seconds);
    EXPECT_DOUBLE_EQ(95.0, s.Legs[0].SpeedKnots);
    EXPECT_DOUBLE_EQ(-0.5, s.Legs[0].TurnDegrees);
    EXPECT_EQ(7, Settings_Of(s, "FlyByDuration"));
}

TEST(Scenario, ClimbWithoutPitchFliesTheClimbAngle)
{
    Scenario s;
    std::string error;
    // 100 knots is 51.44 m/s; a climb of 25.72 m/s is a 30 degree flight path.
    ASSERT_TRUE(Scenario_Parse("start 0 0 0 0\nleg 1 speed 100 climb 25.7222222222\n", "t", &s, &error)) << error;
    EXPECT_NEAR(30.0, s.Legs[0].PitchDegrees, 1e-6);
}

struct Malformed {
    const char* Text;
    const char* Message;  // what the error must start with
    size_t Length;        // of Text, zero bytes included

    template <size_t N>
    Malformed(const char (&text)[N], const char* message) : Text(text), Message(message), Length(N - 1) {}
};

TEST(Scenario, MalformedFilesNameTheirLine)
{
    const Malformed cases[] = {
        {"start 1 2 3\nleg 1 speed 1\n", "f.txt:1: expected \"start LATITUDE"},
        {"start 1 2 3 4\n\nleg ten speed 90\n", "f.txt:3: duration \"ten\" is not a number"},
        {"start 1 2 3 4\nleg 10 speed 90 turn\n", "f.txt:2: expected \"leg SECONDS"},
        {"start 1 2 3 4\nleg 10 speed 90 roll 3\n", "f.txt:2: unknown leg option \"roll\""},
        {"start 1 2 3 4\nleg 10 speed 90 turn 300\n", "f.txt:2: turn rate 300 is outside"},
        {"start 1 2 3 4\nleg 10 speed nan\n", "f.txt:2: speed \"nan\" is not a number"},
        {"start 1 2 3 4\nleg 10 speed 1e999\n", "f.txt:2: speed \"1e999\" is not a number"},
        {"start 1 2 3 4\nleg 0 speed 90\n", "f.txt:2: duration 0 is outside"},
        {"start 1 2 3 4\nleg 10 speed 10 climb 50\n", "f.txt:2: climb rate is faster than the speed"},
        {"start 95 2 3 4\nleg 10 speed 90\n", "f.txt:1: latitude 95 is outside"},
        {"start 1 2 3 4\nsetting FlyByColour 1\nleg 1 speed 1\n", "f.txt:2: unknown setting \"FlyByColour\""},
        {"start 1 2 3 4\nsetting FlyByDuration 9999999999\nleg 1 speed 1\n", "f.txt:2: value \"9999999999\""},
        {"start 1 2 3 4\nsetting FlyByDuration 1.5\nleg 1 speed 1\n", "f.txt:2: value \"1.5\""},
        {"start 1 2 3 4\nfly 10\n", "f.txt:2: unknown keyword \"fly\""},
        {"leg 10 speed 90\n", "f.txt:1: no \"start\" line"},
        {"start 1 2 3 4\n# only a comment\n", "f.txt:2: no \"leg\" line"},
        {"", "f.txt: the file is empty"},
        {"\n\n", "f.txt:2: no \"start\" line"},
        {"start 1 2 3 4\nleg 10 speed 90 climb 2 climb 3\n", "f.txt:2: \"climb\" given twice on one leg"},
        {"start 1 2 3 4\nleg 10 speed 90 turn 1 pitch 2 turn 1\n", "f.txt:2: \"turn\" given twice on one leg"},
        {"start 1 2 3 4\nleg 10 speed 90 pitch 2 pitch 2\n", "f.txt:2: \"pitch\" given twice on one leg"},
        // A file with a zero byte is no text: a library, a program, an archive.
        {"MZ\x90\x00\x03\x1b[2J\n", "f.txt:1: not a text file"},
        {"\x7f" "ELF\x01\x01\x01\x00\x00", "f.txt:1: not a text file"},
        {"PK\x03\x04\x14\x00\x00\x00", "f.txt:1: not a text file"},
        {"start 1 2 3 4\nleg 9\x00" "0 speed 90\n", "f.txt:2: not a text file"},
        // Unprintable bytes are escaped and the quote is closed.
        {"MZ\x90\x03\x1b[2J\n", "f.txt:1: unknown keyword \"MZ\\x90\\x03\\x1b[2J\" (start"},
        {"start 1 2 3 4\nleg \x1b]0;x\x07 speed 90\n", "f.txt:2: duration \"\\x1b]0;x\\x07\" is not a number"},
        {"start 1 2 3 4\nsetting FlyBy\xff 1\nleg 1 speed 1\n", "f.txt:2: unknown setting \"FlyBy\\xff\""},
        {"start 1 2 3 4\nleg 1 speed 1 t\\rn 1\n", "f.txt:2: unknown leg option \"t\\x5crn\""},
        {"abcdefghijklmnopqrstuvwxyz\n", "f.txt:1: unknown keyword \"abcdefghijklmnopqrstuvwx...\" (start"},
        {"start 1 2 3 4\r\nleg 10 speed 90 \x01\r\n", "f.txt:2: expected \"leg SECONDS"},
        // Numbers are decimal, every byte of the word: strtod alone would read these.
        {"start 1 2 3 4\nleg 0x10 speed 90\n", "f.txt:2: duration \"0x10\" is not a number"},
        {"start 1 2 3 4\nleg 10 speed 0x1p8\n", "f.txt:2: speed \"0x1p8\" is not a number"},
        {"start 1 2 3 4\nleg 10 speed 90 turn .\n", "f.txt:2: turn rate \".\" is not a number"},
        {"start 1 2 3 4\nleg 10 speed 90 climb 1e\n", "f.txt:2: climb rate \"1e\" is not a number"},
        {"start 1 2 3 4\nleg 10 speed infinity\n", "f.txt:2: speed \"infinity\" is not a number"},
        {"start 1 2 3 4\nsetting FlyByDuration 0x10\nleg 1 speed 1\n", "f.txt:2: value \"0x10\" of FlyByDuration"},
        {"start 1 2 3 4\nleg 1 speed 1\nstart 5 6 7 8\n", "f.txt:3: a second \"start\" line (the first is line 1)"},
        // Encodings and line ends it does not read are named.
        {"\xff\xfes\x00t\x00", "f.txt: UTF-16 (little-endian) text; save it as UTF-8"},
        {"\xfe\xff\x00s\x00t", "f.txt: UTF-16 (big-endian) text; save it as UTF-8"},
        {"s\x00t\x00a\x00", "f.txt: UTF-16 (little-endian, no byte order mark) text"},
        {"start 1 2 3 4\rleg 1 speed 1\r", "f.txt:1: a carriage return (CR) without a line feed: lines that end in CR"},
        {"start 1 2 3 4\nleg 1 speed 1\r# x\r\n", "f.txt:2: a carriage return (CR) without a line feed"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(testing::Message() << "text: " << Words_Shown(c.Text));
        Scenario s;
        std::string error;
        // The names of settings are checked by the host, against the module's six.
        EXPECT_FALSE(Scenario_Parse(std::string(c.Text, c.Length), "f.txt", &s, &error) && Settings_Check(s, "f.txt", &error));
        EXPECT_EQ(0u, error.rfind(c.Message, 0)) << "expected: " << c.Message << "\nactual:   " << error;
    }
}

TEST(Scenario, TooLongInAllIsRefusedAtTheLegThatOverruns)
{
    // 115 legs of a day are 9.94 million seconds; the 116th goes past ten million.
    std::string text = "start 1 2 3 4\n";
    for (int i = 0; i < 116; ++i)
        text += "leg 86400 speed 90\n";
    Scenario s;
    std::string error;
    EXPECT_FALSE(Scenario_Parse(text, "f.txt", &s, &error));
    EXPECT_EQ("f.txt:117: the legs so far last 10022400 s, more than a scenario may (10000000 s)", error);
    text.resize(text.size() - std::string("leg 86400 speed 90\n").size());
    EXPECT_TRUE(Scenario_Parse(text, "f.txt", &s, &error)) << error;
}

TEST(Scenario, FilesThatAreNoScenarioSayWhatTheyAre)
{
    const std::string folder = testing::TempDir() + "scenario_files";
    std::filesystem::create_directories(folder + "/a-folder.txt");
    std::ofstream(folder + "/empty.txt").close();
    // Path, what the error must end with.
    const struct { std::string Path; const char* Ending; } cases[] = {
        {folder + "/none.txt", "none.txt: no such file"},
        {folder + "/a-folder.txt", "a-folder.txt: a folder, not a flight file"},
        {folder + "/empty.txt", "empty.txt: the file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        Flight s;
        std::string error;
        EXPECT_FALSE(Flight_Load(c.Path, &s, &error));
        const std::string ending = c.Ending;
        EXPECT_TRUE(error.size() >= ending.size() && error.compare(error.size() - ending.size(), ending.size(), ending) == 0)
            << "actual: " << error;
    }
    std::filesystem::remove_all(folder);
}
