#include "isdoc/SouboryISDOC.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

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

// The names of the year in reading order: the first of a name keeps it.
class JmenaSouboru {
 public:
  QString dalsi(int id, const QString& cislo) {
    QString jmeno = JmenoSouboru(cislo);
    if (pouzita_.contains(jmeno.toCaseFolded())) {
      jmeno.chop(QStringLiteral(".isdoc").size());
      jmeno += QStringLiteral("-%1.isdoc").arg(id);
    }
    pouzita_.insert(jmeno.toCaseFolded());  // letter case aside: some file systems ignore it
    return jmeno;
  }

 private:
  QSet<QString> pouzita_;
};

void ulozBezUklidu(const QString& soubor, const QByteArray& obsah) {
  const QFileInfo info(soubor);
  // The folder is named, as a user would look for it.
  if (!QFileInfo(info.absolutePath()).isDir())
    throw ChybaSouboru(QStringLiteral("Soubor „%1“ nelze zapsat: složka „%2“ neexistuje.")
                           .arg(nativne(soubor), nativne(info.absolutePath())));
  QString duvod;
  if (!::UlozSoubor(soubor, obsah, &duvod)) throw ChybaSouboru(duvod);
}

}  // namespace

void UlozSoubor(const QString& soubor, const QByteArray& obsah) {
  uklid(QFileInfo(soubor).absolutePath());
  ulozBezUklidu(soubor, obsah);
}

void UlozFakturu(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                 const QString& soubor) {
  const std::optional<Faktura> faktura = NactiFakturu(pripojeni, idFaktury);
  if (!faktura) throw ChybaExportu(QStringLiteral("Faktura nebyla v databázi nalezena."));
  isdoc::UlozSoubor(soubor, DokumentISDOC(*faktura, nastaveni));
}

std::vector<std::pair<int, QString>> JmenaRoku(db::Pripojeni& pripojeni, int rok) {
  std::vector<std::pair<int, QString>> jmena;
  JmenaSouboru nazvy;
  // By Id, as CteniRoku reads them.
  db::Prikaz p(pripojeni,
               "SELECT Id, Cislo FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Id",
               {QString::number(rok)});
  while (p.dalsi()) {
    const int id = int(p.hodnota(0).toLongLong());
    jmena.emplace_back(id, nazvy.dalsi(id, p.hodnota(1).toString()));
  }
  return jmena;
}

VysledekRoku UlozRok(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int rok,
                     const QString& slozka,
                     const std::function<void(int hotovo, int celkem)>& prubeh) {
  if (!QFileInfo(slozka).isDir())
    throw ChybaSouboru(QStringLiteral("Složka „%1“ neexistuje.").arg(nativne(slozka)));
  uklid(slozka);
  const QDir cil(slozka);
  VysledekRoku vysledek;
  CteniRoku cteni(pripojeni, rok);
  vysledek.celkem = cteni.pocet();
  JmenaSouboru nazvy;
  Faktura faktura;
  int hotovo = 0;
  while (cteni.dalsi(faktura)) {
    const QString jmeno = nazvy.dalsi(faktura.id, faktura.cislo);
    try {
      // A refused invoice throws before its file is begun.
      ulozBezUklidu(cil.filePath(jmeno), DokumentISDOC(faktura, nastaveni));
      ++vysledek.ulozeno;
    } catch (const ChybaSouboru& chyba) {
      // A full disk or a folder gone would fail every invoice after it the same way.
      vysledek.chybaZapisu = chyba.text();
      break;
    } catch (const ChybaExportu& chyba) {
      vysledek.odmitnute << chyba.text();
    }
    ++hotovo;
    if (prubeh) prubeh(hotovo, qMax(hotovo, vysledek.celkem));
  }
  if (vysledek.chybaZapisu.isEmpty()) vysledek.celkem = hotovo;
  return vysledek;
}

}  // namespace isdoc
