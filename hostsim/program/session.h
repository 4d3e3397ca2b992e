// The flight being flown and what the host has seen the module do in it, tick by tick: the
// state the window, the headless run and the automation share.
#ifndef TAILWISP_HOSTSIM_SESSION_H
#define TAILWISP_HOSTSIM_SESSION_H

#include <cstdint>
#include <vector>

#include "hostsim/flight/flight.h"
#include "hostsim/host/viewpoint.h"
#include "hostsim/pictures/map.h"
#include "hostsim/record/passes.h"
#include "hostsim/record/pass_starts.h"
#include "hostsim/record/trace.h"

static const uint32_t SESSION_TICK_MILLISECONDS = 55;  // the host ticks about 18 times a second
static const double SESSION_TICK_SECONDS = SESSION_TICK_MILLISECONDS / 1000.0;
// The module's clock (SimClock) when a run begins: the machine has been up an hour.
static const uint32_t SESSION_CLOCK_AT_START = 3600000;  // milliseconds

// Why the flight went back to its start.
enum SessionRestart { SESSION_NOT_RESTARTED, SESSION_RESTARTED_AT_END, SESSION_RESTARTED_BY_MENU, SESSION_FLIGHT_OPENED };

struct SessionState {
    Flight Flight;                // the flight being flown
    MapScene Map;                 // its planned track; the track flown and the pass anchors so far
    PassStarts Starts;            // the pass starts told from the fields, and the viewpoints they showed
    std::vector<TraceRow> Rows;   // every tick of this flight so far
    PassTable Table;              // the table of this flight's passes so far, a row a pass, as the rows came
    Viewpoint View;               // as last decoded from the fields
    bool ViewWritten;             // the module has written the viewpoint
    int Flights;                  // flights begun: 1, and one more for each restart
    SessionRestart LastRestart;   // why the latest flight began
    int64_t TicksObserved;        // ticks the host has read the fields back after, all flights
    double PassSeconds;           // the FlyByDuration the module was given at the start
    // Told of each tick once it is observed, with its row (the headless run writes its files
    // so); null for none.
    void (*OnTick)(const TraceRow& row);
};

// The program's one session, on the user-interface thread. Written here only: by start-up
// (Session_Start), the flight's time (Session_Advance), the tick (Session_ObserveTick) and the
// restarts (Session_Restart); read by the window's painting and the headless run. The session
// is also the one writer of the aircraft the host serves (SimAircraft).
extern SessionState Session;

// Starts the session on `flight`: the aircraft (SimAircraft) at its start, the map planned,
// for a module that starts a pass every `passSeconds` (the FlyByDuration it is given).
void Session_Start(const Flight& flight, double passSeconds);

// Flies the aircraft on by `seconds` of the scenario.
void Session_Advance(double seconds);

// Puts the aircraft back at the start and forgets the rows and tracks of the flight; the
// module keeps its own state, as it would when the simulator resets a flight, and so does
// the pass watch: the viewpoint stays where the module left it.
void Session_Restart(SessionRestart why);

// Flies `flight` from its start instead of the flight being flown, as a restart does: the
// module keeps its state and its settings (the scenario's setting lines are not applied).
void Session_OpenFlight(const Flight& flight);

// Puts the aircraft `seconds` into the flight at once, as the simulator's slew moves it: the
// module keeps its state and sees the aircraft somewhere else on its next tick; the rows and
// tracks go on from there.
void Session_GoTo(double seconds);

// Runs after the module has seen a tick (its hooks come before the host's window procedure):
// reads the fields back, tells a pass start, and records the tick, counting it in
// TicksObserved. Returns the tick's row.
const TraceRow& Session_ObserveTick(void);

#endif
