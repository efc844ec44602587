#pragma once
// ISDOC files on disk: one invoice, or every invoice of a year into a folder. Each file is
// written whole or not at all (QSaveFile), so an interrupted export never leaves half a
// document under the final name.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "isdoc/ZapisISDOC.h"

struct TNastaveni;

namespace db {
class Pripojeni;
}

namespace isdoc {

// A file that cannot be written, with the reason in Czech.
class ChybaSouboru : public ChybaExportu {
 public:
  using ChybaExportu::ChybaExportu;
};

// Throws ChybaSouboru.
void UlozSoubor(const QString& soubor, const QByteArray& obsah);
// The document of the invoice with the Id into the file; throws ChybaExportu when there is
// no such invoice or when it cannot be exported, ChybaSouboru when the file cannot be written.
void UlozFakturu(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                 const QString& soubor);

struct VysledekRoku {
  int celkem = 0;
  int ulozeno = 0;
  QStringList odmitnute;  // why each invoice left out could not be exported
};
// Every invoice of the year (by the year in its number) into the existing folder as
// JmenoSouboru(number); a name that two numbers share is told apart by "-<Id>". Files of the
// same names are replaced; a missing folder throws ChybaSouboru. An invoice that cannot be exported
// is left out and said in the result; a file that cannot be written stops the export with
// ChybaSouboru. prubeh is told after each invoice.
VysledekRoku UlozRok(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int rok,
                     const QString& slozka,
                     const std::function<void(int hotovo, int celkem)>& prubeh = {});

}  // namespace isdoc
