// The words every picture's legend uses for what it shows, the same as the status panel's
// ("aircraft", "viewpoint", "pass"), written once so that the map in the window, the
// frames of a headless run and the SVG plot name a thing alike.
#ifndef TAILWISP_HOSTSIM_LEGEND_H
#define TAILWISP_HOSTSIM_LEGEND_H

static const char LEGEND_AIRCRAFT[] = "aircraft";
static const char LEGEND_VIEWPOINT[] = "viewpoint";
static const char LEGEND_SIGHT_LINE[] = "sight line";
static const char LEGEND_FLOWN[] = "track flown";
static const char LEGEND_PLANNED[] = "planned track";
static const char LEGEND_RUNWAY[] = "runway";
static const char LEGEND_PASS_START[] = "viewpoint at a pass start";
static const char LEGEND_CLOSEST[] = "closest approach";
static const char LEGEND_GROUND[] = "ground level";
static const char LEGEND_POLE[] = "pole";

#endif
