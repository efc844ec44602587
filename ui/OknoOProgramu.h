#pragma once
// The about window: the program's version and build date, the report module's designation
// and who makes the program. Built anew on every call, run through the dialog seam.
#include <QString>

// oznaceniModulu empty: the report module's row is left out and the values move left.
// slozkaDat: the folder of the data shown in the window; empty for this process's
// (common/SlozkaDat).
void OknoOProgramu(const QString& verze, const QString& datumSestaveni,
                   const QString& oznaceniModulu, const QString& slozkaDat = {});
