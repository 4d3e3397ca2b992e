// The real recorder's log of the tests' data with the faults real recorders write planted
// into it, for the reader's tests and the headless runs alike.
#ifndef TAILWISP_TESTS_HOSTSIM_PLANTED_LOG_H
#define TAILWISP_TESTS_HOSTSIM_PLANTED_LOG_H

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// The log as the recorder wrote it: 221 fixes, one a second from 10:34:11 to 10:37:51 on lines
// 9 to 229, CR LF line ends.
inline std::string PlantedLog_Read(void)
{
    std::ifstream file(TAILWISP_HOSTSIM_DATA "/marcourt.igc", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real log with line `line` (from 1) in place of its own, its line ends
// CR LF as the recorder wrote them.
inline std::string PlantedLog_Line(int line, const std::string& text)
{
    std::istringstream lines(PlantedLog_Read());
    std::string planted;
    int number = 0;
    for (std::string record; std::getline(lines, record);) {
        if (++number == line)
            record = text + "\r";
        planted += record + "\n";
    }
    return planted;
}

// The real log up to line `last`, which is cut to its first `characters`: a recorder that lost
// its power there.
inline std::string PlantedLog_CutAt(int last, size_t characters)
{
    const std::string whole = PlantedLog_Read();
    size_t at = 0;
    for (int line = 1; line < last; ++line)
        at = whole.find('\n', at) + 1;
    return whole.substr(0, at + characters);
}

// Each time of day in the real log moved back by `seconds`, as the recorder would have written
// it across the day's end.
inline std::string PlantedLog_Shifted(long seconds)
{
    std::istringstream lines(PlantedLog_Read());
    std::string shifted;
    for (std::string record; std::getline(lines, record);) {
        if (record.size() > 7 && record[0] == 'B') {
            const long day = 86400;
            const long t = (std::stol(record.substr(1, 2)) * 3600 + std::stol(record.substr(3, 2)) * 60 +
                            std::stol(record.substr(5, 2)) - seconds + day) % day;
            char time[16];
            std::snprintf(time, sizeof time, "%02ld%02ld%02ld", t / 3600, t / 60 % 60, t % 60);
            record.replace(1, 6, time);
        }
        shifted += record + "\n";
    }
    return shifted;
}

#endif
