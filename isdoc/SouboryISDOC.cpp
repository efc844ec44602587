#include "isdoc/SouboryISDOC.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "cli/JmenaSouboru.h"
#include "common/UlozeniSouboru.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "isdoc/CteniFaktur.h"

namespace isdoc {

namespace {

QString nativne(const QString& c) { return QDir::toNativeSeparators(c); }

// What an export killed mid-write left: ours, or the QSaveFile temporary of older versions
// ("a.isdoc.Xy3kQ9"). Six small letters are more likely a user's "a.isdoc.backup": kept.
void uklid(const QString& slozka) {
  static const QRegularExpression stare(
      QStringLiteral("^.+\\.isdoc\\.(?![a-z]{6}$)[A-Za-z0-9]{6}$"));
  UklidNedokoncene(slozka, stare);
}

// Why a file was not saved: a missing folder is named, as a user would look for it.
QString chybaZapisu(const QString& soubor, const QString& duvod) {
  const QFileInfo info(soubor);
  if (!QFileInfo(info.absolutePath()).isDir())
    return QStringLiteral("Soubor „%1“ nelze zapsat: složka „%2“ neexistuje.")
        .arg(nativne(soubor), nativne(info.absolutePath()));
  return duvod;
}

}  // namespace

void UlozSoubor(const QString& soubor, const QByteArray& obsah) {
  uklid(QFileInfo(soubor).absolutePath());
  QString duvod;
  if (!::UlozSoubor(soubor, obsah, &duvod)) throw ChybaSouboru(chybaZapisu(soubor, duvod));
}

void UlozFakturu(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                 const QString& soubor) {
  const std::optional<Faktura> faktura = NactiFakturu(pripojeni, idFaktury);
  if (!faktura) throw ChybaExportu(QStringLiteral("Faktura nebyla v databázi nalezena."));
  isdoc::UlozSoubor(soubor, DokumentISDOC(*faktura, nastaveni));
}

std::vector<std::pair<int, QString>> JmenaRoku(db::Pripojeni& pripojeni, int rok) {
  std::vector<std::pair<int, QString>> jmena;
  // By Id, as CteniRoku reads them.
  db::Prikaz p(pripojeni,
               "SELECT Id, Cislo FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Id",
               {QString::number(rok)});
  while (p.dalsi())
    jmena.emplace_back(int(p.hodnota(0).toLongLong()), JmenoSouboru(p.hodnota(1).toString()));
  const QStringList rozlisena = cli::RozlisenaJmena(jmena);
  for (size_t i = 0; i < jmena.size(); ++i) jmena[i].second = rozlisena[qsizetype(i)];
  return jmena;
}

VysledekRoku UlozRok(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int rok,
                     const QString& slozka,
                     const std::function<void(int hotovo, int celkem)>& prubeh) {
  if (!QFileInfo(slozka).isDir())
    throw ChybaSouboru(QStringLiteral("Složka „%1“ neexistuje.").arg(nativne(slozka)));
  uklid(slozka);
  const QDir cil(slozka);
  QHash<int, QString> jmena;
  for (const auto& [id, jmeno] : JmenaRoku(pripojeni, rok)) jmena.insert(id, jmeno);
  CteniRoku cteni(pripojeni, rok);
  cli::UkladaniRoku ukladani(cteni.pocet(), prubeh);
  Faktura faktura;
  while (cteni.dalsi(faktura)) {
    // The names were read first; an invoice added since falls back to its own.
    const QString jmeno = jmena.value(faktura.id, JmenoSouboru(faktura.cislo));
    const bool dal = ukladani.dalsi([&](DavkaSouboru& davka) {
      QByteArray dokument;
      try {
        dokument = DokumentISDOC(faktura, nastaveni);
      } catch (const ChybaExportu& chyba) {
        return cli::Ulozeni::odmitnut(chyba.text());
      }
      // The file goes in place with the others of its batch, synced together.
      if (!davka.pridej(cil.filePath(jmeno), dokument))
        // A full disk or a folder gone would fail every invoice after it the same way.
        return cli::Ulozeni::zastaven(chybaZapisu(cil.filePath(jmeno), davka.duvod()));
      return cli::Ulozeni::ulozen();
    });
    if (!dal) break;
  }
  return ukladani.vysledek();
}

}  // namespace isdoc
