#pragma once
// ISDOC files on disk: one invoice, or every invoice of a year into a folder. Each file is
// written whole or not at all (ZapisSouboru), so an interrupted export never leaves half a
// document under the final name, and a failed one keeps the file that was there.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "cli/UkladaniRoku.h"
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

// Throws ChybaSouboru. Only a missing or regular file is written; a temporary that a killed
// export left in the folder goes first.
void UlozSoubor(const QString& soubor, const QByteArray& obsah);
// The document of the invoice with the Id into the file; throws ChybaExportu when there is
// no such invoice or when it cannot be exported, ChybaSouboru when the file cannot be written.
void UlozFakturu(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                 const QString& soubor);

// The file name of each invoice of the year, by Id: JmenoSouboru(number), made distinct as
// cli::RozlisenaJmena says (a name shared, letter case aside, stays with the lowest Id, the
// others get "-<Id>"). What UlozRok writes.
std::vector<std::pair<int, QString>> JmenaRoku(db::Pripojeni& pripojeni, int rok);

// How many were saved, which were refused and why, and why the year stopped, if it did.
using VysledekRoku = cli::VysledekRoku;
// Every invoice of the year (by the year in its number) into the existing folder under the
// names of JmenaRoku. Files of the same names are replaced (the caller decides whether they
// may be); a missing folder throws ChybaSouboru. An invoice that cannot be exported is left
// out and said in the result; a file that cannot be written stops the export, said in
// duvodZastaveni. prubeh is told after each invoice.
VysledekRoku UlozRok(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int rok,
                     const QString& slozka,
                     const std::function<void(int hotovo, int celkem)>& prubeh = {});

}  // namespace isdoc
