// The placement steps of the fly-by, run by the tick and exposed for their own tests. Not for
// callers outside the fly-by: the module runs them through FlyBy_Tick only.
#ifndef TAILWISP_FLYBY_PLACEMENT_H
#define TAILWISP_FLYBY_PLACEMENT_H

// Places the viewpoint for a new pass: LeadDistance metres ahead along the aircraft's
// heading and pitch, a tenth of that to the pass side (none while travelling), and records
// the pass's anchor and heading. Writes it unless travelling: FlyBy_UpdateTravelling, which
// the tick runs next, writes the travelling viewpoint in its place.
void FlyBy_StartPass(void);

// While travelling: keeps the viewpoint on the pass's anchor while the aircraft is far, and
// slides it to the pass side as the aircraft comes within FlyByMinDistance.
void FlyBy_UpdateTravelling(void);

#endif
