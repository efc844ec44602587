#pragma once
// What an import of a bank statement did, in the user's words: one sentence for the whole
// statement and one line for each movement the user should know about. The command line and
// the window say the same.
#include <QString>

#include "banka/ImportVypisu.h"

namespace banka {

// "Výpis 12 z 15.3.2024 (účet …): nových pohybů 7, uhrazeno faktur 4, …, již načteno 0."
QString SouhrnImportu(const Vypis& vypis, const VysledekImportu& vysledek);

// "15.3.2024  1 500,00 CZK  VS 20240099  Novák s.r.o. 123-456/0300  „zpráva“": what finds the
// payment in the bank and the invoice it belongs to.
QString PopisPohybu(const ZpracovanyPohyb& pohyb);

// The line of a partial or over payment, or of a movement that waits for a decision
// (indented by two blanks); empty for the rest.
QString RadekPohybu(const ZpracovanyPohyb& pohyb);

// The state as a word for a list: "nespárovaná", "nejednoznačná", "storno", …
QString NazevStavu(const ZpracovanyPohyb& pohyb);

}  // namespace banka
