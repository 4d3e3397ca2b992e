// Resource and control ids of the two dialog templates, shared by the resource script and
// the dialog procedures. Plain #defines: the resource compiler reads this file too.
#ifndef TAILWISP_DIALOGS_RESOURCE_IDS_H
#define TAILWISP_DIALOGS_RESOURCE_IDS_H

// Dialog templates (RT_DIALOG, integer names)
#define IDD_CONFIG 101
#define IDD_ABOUT 102

// Labels of both dialogs: no id of their own (stored as 0xFFFF)
#define IDC_LABEL -1

// Controls of the configuration dialog
#define IDC_DURATION 1000      // edit: FlyByDuration, seconds
#define IDC_REL_ALTITUDE 1001  // edit: FlyByRelAltitude, feet
#define IDC_ALWAYS_RIGHT 1002  // radio: FlyByCameraPlacement 0
#define IDC_ALWAYS_LEFT 1003   // radio: FlyByCameraPlacement 1
#define IDC_RANDOM 1004        // radio: FlyByCameraPlacement 2
#define IDC_TRAVELLING 1005    // check box: FlyByTravelling
#define IDC_MIN_DISTANCE 1006  // edit: FlyByMinDistance, metres

// Controls of the About box
#define IDC_ABOUT_FIELD 1003  // read-only edit, left empty

#endif
