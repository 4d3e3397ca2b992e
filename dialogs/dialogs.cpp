// The configuration dialog, which edits five settings in place on OK, and the About box.
#include "dialogs/dialogs.h"

#include "dialogs/resources/resource_ids.h"
#include "flyby/state.h"
#include "module/entry.h"
#include "settings/conversion.h"

// ---- Configuration dialog ---------------------------------------------------------------

static const int FIELD_CHARS = 32;  // a field's text buffer: at most 31 characters are taken

// The radio buttons and the placements they stand for. ORDER: on OK they are tested in this
// order, so a later checked button wins.
static const struct {
    int Control;
    int32_t Placement;
} PLACEMENTS[] = {
    {IDC_ALWAYS_RIGHT, FLYBY_PLACEMENT_RIGHT},
    {IDC_ALWAYS_LEFT, FLYBY_PLACEMENT_LEFT},
    {IDC_RANDOM, FLYBY_PLACEMENT_RANDOM},
};

static void ShowNumber(HWND dialog, int control, int32_t value)
{
    char text[FIELD_CHARS];
    Conversion_NumberToText(value, text, sizeof text);
    SetDlgItemTextA(dialog, control, text);
}

// The field's number by the same rule as the registry's texts: nothing typed is refused.
static int32_t ReadNumber(HWND dialog, int control)
{
    char text[FIELD_CHARS] = "";
    GetDlgItemTextA(dialog, control, text, FIELD_CHARS);
    return Conversion_TextToNumber(text);
}

// Fills the controls from the live settings; TRUE lets the focus go to the first field.
static INT_PTR ConfigDialog_OnInit(HWND dialog)
{
    ShowNumber(dialog, IDC_DURATION, Settings.FlyByDuration);
    ShowNumber(dialog, IDC_REL_ALTITUDE, Settings.FlyByRelAltitude);
    ShowNumber(dialog, IDC_MIN_DISTANCE, Settings.FlyByMinDistance);
    // A placement other than the three checks none of them.
    for (const auto& radio : PLACEMENTS) {
        const bool shown = Settings.FlyByCameraPlacement == radio.Placement;
        CheckDlgButton(dialog, radio.Control, shown ? BST_CHECKED : BST_UNCHECKED);
    }
    // Handed over as it stands: the check box decides how it shows a value other than 0 or 1.
    CheckDlgButton(dialog, IDC_TRAVELLING, static_cast<UINT>(Settings.FlyByTravelling));
    return TRUE;
}

// Assigns straight into the live settings, in this order, with no working copy: the tick
// runs on the same thread and sees all the old values or all the new ones.
static void StoreSettings(HWND dialog)
{
    Settings.FlyByDuration = ReadNumber(dialog, IDC_DURATION);
    Settings.FlyByRelAltitude = ReadNumber(dialog, IDC_REL_ALTITUDE);
    Settings.FlyByMinDistance = Conversion_Absolute(ReadNumber(dialog, IDC_MIN_DISTANCE));
    // With none checked the placement keeps its value, also one other than the three.
    for (const auto& radio : PLACEMENTS) {
        if (IsDlgButtonChecked(dialog, radio.Control) == BST_CHECKED)
            Settings.FlyByCameraPlacement = radio.Placement;
    }
    Settings.FlyByTravelling = static_cast<int32_t>(IsDlgButtonChecked(dialog, IDC_TRAVELLING));
}

// OK stores the five settings and ends the dialog with IDOK; Cancel ends it with 0.
static INT_PTR ConfigDialog_OnCommand(HWND dialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        StoreSettings(dialog);
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:  // Cancel, Esc and the caption's close button
        EndDialog(dialog, 0);
        break;
    }
    return TRUE;
}

// The dialog manager's: WM_INITDIALOG and WM_COMMAND are handled (TRUE), everything else is
// left to it (FALSE).
static INT_PTR CALLBACK ConfigDialog_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return ConfigDialog_OnInit(dialog);
    case WM_COMMAND:
        return ConfigDialog_OnCommand(dialog, wParam);
    }
    return FALSE;
}

INT_PTR ConfigDialog_Open(HWND owner)
{
    return DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_CONFIG), owner, ConfigDialog_Proc, 0);
}

// ---- About box --------------------------------------------------------------------------

// The dialog manager's. Esc and the close button send IDCANCEL, which is ignored: only "Close"
// or Enter end it.
static INT_PTR CALLBACK AboutDialog_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;  // the focus goes to the first tab stop, the read-only field
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

INT_PTR AboutDialog_Open(HWND owner)
{
    return DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutDialog_Proc, 0);
}
