// The fly-by: the tick that runs the pass cycle, and the placement of the viewpoint.
#ifndef TAILWISP_FLYBY_FLYBY_H
#define TAILWISP_FLYBY_FLYBY_H

// Runs once per delivery of the host's tick message, on its user-interface thread. Measures
// the time since the previous tick, and while the fly-by is on samples the aircraft, counts
// the pass down and starts a new pass when the countdown goes below zero. Leaves the
// caller's floating-point control word as it found it.
void FlyBy_Tick(void);

// Places the viewpoint for a new pass: LeadDistance metres ahead along the aircraft's
// heading and pitch, a tenth of that to the pass side (none while travelling), and records
// the pass's anchor and heading. Called by the tick only.
void FlyBy_StartPass(void);

// While travelling: keeps the viewpoint on the pass's anchor while the aircraft is far, and
// slides it to the pass side as the aircraft comes within FlyByMinDistance. Called by the
// tick only.
void FlyBy_UpdateTravelling(void);

#endif
