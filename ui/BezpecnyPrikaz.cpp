#include "ui/BezpecnyPrikaz.h"

#include <QString>
#include <exception>

#include "common/Chyba.h"
#include "ui/Dialogy.h"

void BezpecnyPrikaz(const std::function<void()>& prikaz, const QString& titulek) {
  try {
    prikaz();
  } catch (const Chyba& chyba) {
    ChybaAplikaceTitulek(titulek, chyba.text());
  } catch (const std::exception& chyba) {
    ChybaAplikaceTitulek(titulek, QString::fromUtf8(chyba.what()));
  } catch (...) {
    // An exception must never unwind through Qt's event loop; abandon the command instead.
    ChybaAplikaceTitulek(titulek, QStringLiteral("Nastala neočekávaná chyba."));
  }
}
