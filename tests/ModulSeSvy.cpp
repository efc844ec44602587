// A shared module that asks a question and reads the clock, as the report module will.
#include <QDate>

#include "common/Hodiny.h"
#include "ui/Dialogy.h"

extern "C" int ModulSeZepta() {
  return Dotaz(QStringLiteral("Modul"), QStringLiteral("Pokračovat?"), DruhDotazu::AnoNe);
}

extern "C" int ModulRokDnes() { return Hodiny::dnes().year(); }
