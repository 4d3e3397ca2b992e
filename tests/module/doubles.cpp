// Recording stand-ins for Settings_Load, Settings_Save, ConfigDialog_Open, AboutDialog_Open.
#include "tests/module/doubles.h"

#include "dialogs/dialogs.h"
#include "settings/settings.h"

DoubleRecord Doubles;

static void Record(DoubleCall* call, HWND owner)
{
    ++call->Count;
    call->LastStep = ++Doubles.Step;
    call->Owner = owner;
}

void Settings_Load(void) { Record(&Doubles.Load, nullptr); }
void Settings_Save(void) { Record(&Doubles.Save, nullptr); }

INT_PTR ConfigDialog_Open(HWND owner)
{
    Record(&Doubles.Configure, owner);
    return IDOK;
}

INT_PTR AboutDialog_Open(HWND owner)
{
    Record(&Doubles.About, owner);
    return IDOK;
}
