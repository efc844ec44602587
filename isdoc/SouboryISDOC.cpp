#include "isdoc/SouboryISDOC.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include "isdoc/CteniFaktur.h"

namespace isdoc {

namespace {

[[noreturn]] void nelzeZapsat(const QString& soubor, const QFileDevice& f) {
  const QFileInfo info(soubor);
  const QFileInfo slozka(info.absolutePath());
  QString proc;
  if (!slozka.isDir())
    proc =
        QStringLiteral("složka „%1“ neexistuje.").arg(QDir::toNativeSeparators(slozka.filePath()));
  else if (info.isDir())
    proc = QStringLiteral("je to složka.");
  else if (!slozka.isWritable() || (info.exists() && !info.isWritable()))
    proc = QStringLiteral("chybí oprávnění k zápisu.");
  else
    proc = QStringLiteral("zápis se nezdařil (%1).").arg(f.errorString());
  throw ChybaSouboru(
      QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(QDir::toNativeSeparators(soubor), proc));
}

}  // namespace

void UlozSoubor(const QString& soubor, const QByteArray& obsah) {
  QSaveFile f(soubor);
  if (!f.open(QIODevice::WriteOnly)) nelzeZapsat(soubor, f);
  if (f.write(obsah) != obsah.size()) {
    f.cancelWriting();
    nelzeZapsat(soubor, f);
  }
  if (!f.commit()) nelzeZapsat(soubor, f);
}

void UlozFakturu(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                 const QString& soubor) {
  const std::optional<Faktura> faktura = NactiFakturu(pripojeni, idFaktury);
  if (!faktura) throw ChybaExportu(QStringLiteral("Faktura nebyla v databázi nalezena."));
  UlozSoubor(soubor, DokumentISDOC(*faktura, nastaveni));
}

VysledekRoku UlozRok(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int rok,
                     const QString& slozka,
                     const std::function<void(int hotovo, int celkem)>& prubeh) {
  if (!QFileInfo(slozka).isDir())
    throw ChybaSouboru(
        QStringLiteral("Složka „%1“ neexistuje.").arg(QDir::toNativeSeparators(slozka)));
  const QDir cil(slozka);
  VysledekRoku vysledek;
  CteniRoku cteni(pripojeni, rok);
  vysledek.celkem = cteni.pocet();
  QSet<QString> pouzitaJmena;  // letter case aside: some file systems ignore it
  Faktura faktura;
  int hotovo = 0;
  while (cteni.dalsi(faktura)) {
    QString jmeno = JmenoSouboru(faktura.cislo);
    if (pouzitaJmena.contains(jmeno.toCaseFolded())) {
      jmeno.chop(QStringLiteral(".isdoc").size());
      jmeno += QStringLiteral("-%1.isdoc").arg(faktura.id);
    }
    pouzitaJmena.insert(jmeno.toCaseFolded());
    try {
      // A refused invoice throws before its file is begun.
      UlozSoubor(cil.filePath(jmeno), DokumentISDOC(faktura, nastaveni));
      ++vysledek.ulozeno;
    } catch (const ChybaSouboru&) {
      throw;  // it would fail the same way for every invoice after it
    } catch (const ChybaExportu& chyba) {
      vysledek.odmitnute << chyba.text();
    }
    ++hotovo;
    if (prubeh) prubeh(hotovo, qMax(hotovo, vysledek.celkem));
  }
  vysledek.celkem = hotovo;
  return vysledek;
}

}  // namespace isdoc
