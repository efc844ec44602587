#pragma once
// Qt's own texts in Czech: the file and print dialogs, the standard buttons, the context
// menus of edit boxes. They come from Qt's translations, which the system may not have.
#include <QString>

namespace ui {

// Installs Qt's Czech catalogues (qtbase_cs, and qt_cs with the other modules if present)
// from Qt's translations folder, or from the one given. True when qtbase_cs was loaded;
// without it Qt stays English and nothing is installed. A second call adds nothing.
bool NactiPrekladQt();
bool NactiPrekladQt(const QString& slozka);

}  // namespace ui
