// The flight being flown and what the host has seen the module do in it, tick by tick.
#include "hostsim/program/session.h"

#include "hostsim/flight/flight.h"
#include "hostsim/host/host_side_win32.h"
#include "hostsim/host/sim.h"

SessionState Session;

void Session_Start(const Flight& flight, double passSeconds)
{
    Session.Flight = flight;
    Session.Starts = PassStarts_Start(passSeconds);
    Session.Map = Map_Plan(flight, 1.0);
    Session.Flights = 1;
    Session.PassSeconds = passSeconds;
    Session.LastRestart = SESSION_NOT_RESTARTED;
    SimAircraft = Flight_Start(flight);
}

void Session_Advance(double seconds)
{
    Flight_Advance(&SimAircraft, Session.Flight, seconds);
}

void Session_Restart(SessionRestart why)
{
    const double ended = SimAircraft.Seconds;
    SimAircraft = Flight_Start(Session.Flight);
    Map_NewFlight(&Session.Map);
    Session.Rows.clear();
    Session.Table = PassTable();
    PassStarts_NewFlight(&Session.Starts, ended, SimAircraft.Latitude, SimAircraft.Longitude);
    ++Session.Flights;
    Session.LastRestart = why;
}

void Session_OpenFlight(const Flight& flight)
{
    const int number = Session.Map.Flight;
    Session.Flight = flight;
    Session.Map = Map_Plan(flight, 1.0);
    Session.Map.Flight = number;  // the restart numbers it on, so the window's map layer is drawn anew
    Session_Restart(SESSION_FLIGHT_OPENED);
}

void Session_GoTo(double seconds)
{
    const double from = SimAircraft.Seconds;
    SimAircraft = Flight_At(Session.Flight, seconds, SESSION_TICK_SECONDS);
    PassStarts_Slewed(&Session.Starts, SimAircraft.Seconds - from);
}

const TraceRow& Session_ObserveTick(void)
{
    uint8_t area[HOSTSIDE_VIEWPOINT_BYTES];
    const bool written = Sim_ReadViewpoint(area);
    if (written)
        Session.View = Viewpoint_Decode(area);
    TraceRow row = Trace_Row(SimAircraft.Seconds, SimAircraft, Session.View);
    PassStarts_Observe(&Session.Starts, written, &row);
    Session.ViewWritten = row.ViewWritten;
    Map_Record(&Session.Map, SimAircraft, Session.View, row.PassStart);
    Passes_Observe(&Session.Table, row);
    Session.Rows.push_back(row);
    ++Session.TicksObserved;
    if (Session.OnTick != nullptr)
        Session.OnTick(Session.Rows.back());
    return Session.Rows.back();
}
