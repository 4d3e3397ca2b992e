// Recording stand-ins for Settings_Load, Settings_Save, ConfigDialog_Open, AboutDialog_Open.
#include "tests/module/doubles.h"

#include "dialogs/dialogs.h"
#include "settings/settings.h"

DoubleRecord Doubles;

static void Record(DoubleCall* call, const char* event, HWND owner)
{
    ++call->Count;
    call->Owner = owner;
    if (Doubles.Trace != nullptr)
        Doubles.Trace(event);
}

void Settings_Load(void) { Record(&Doubles.Load, "load", nullptr); }
void Settings_Save(void) { Record(&Doubles.Save, "save", nullptr); }

INT_PTR ConfigDialog_Open(HWND owner)
{
    Record(&Doubles.Configure, "configure", owner);
    return IDOK;
}

INT_PTR AboutDialog_Open(HWND owner)
{
    Record(&Doubles.About, "about", owner);
    return IDOK;
}
