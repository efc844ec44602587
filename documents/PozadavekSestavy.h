#pragma once
// The report request: the one text that carries every value a template can print, as
// key|value pairs joined by "|".
#include <QString>

struct TNastaveni;

// The common part: IdFaktury, CisloDokladu, SestavaSoubor, SestavaNadpis, the supplier's
// profile and the settings a template needs, in this order. No trailing separator.
QString PozadavekSestavy(const TNastaveni& nastaveni, const QString& cisloDokladu,
                         const QString& sestavaSoubor, const QString& nadpis, int idFaktury);
// Appends "|" + klic + "|" + hodnota. A bar inside a value would split it and shift every
// later pair, so it travels as "¦", which reads the same on paper.
void PridejPar(QString& pozadavek, const QString& klic, const QString& hodnota);
