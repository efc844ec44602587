#include "windows/ZalohaDatabaze_f.h"

#include <QDir>
#include <QFileInfo>

#include "common/Hodiny.h"
#include "db/Pripojeni.h"
#include "ui/Dialogy.h"
#include "windows/VolbaSouboru_f.h"

namespace {

const QString kTitulek = QStringLiteral("Záloha databáze");

// The folder of the last backup, offered again while the program runs.
QString& posledniSlozka() {
  static QString slozka = QDir::homePath();
  return slozka;
}

}  // namespace

void ZalohujDatabazi(QWidget* vlastnik, db::Pripojeni& spojeni) {
  // A database on the server is backed up there: no file to ask for first.
  if (spojeni.jeOtevreno() && !spojeni.spojeni().zalohujeDoSouboru()) {
    Informace(QStringLiteral("Databáze je na serveru PostgreSQL a zálohuje se na serveru: zálohu "
                             "(například programem pg_dump) dělá správce serveru."));
    return;
  }
  // The date in the name keeps one backup a day apart from the next.
  const QString soubor = ZvolSouborKUlozeni(
      vlastnik,
      {QStringLiteral("Dlg_ZalohaDatabaze"), QStringLiteral("Zálohovat databázi"), kTitulek,
       {QStringLiteral("Databáze Tarvion (*.mdb)"), QStringLiteral("Všechny soubory (*)")},
       QStringLiteral("mdb"),
       QStringLiteral("Tarvion-%1.mdb").arg(Hodiny::dnes().toString("yyyy-MM-dd")),
       posledniSlozka()});
  if (soubor.isEmpty()) return;
  try {
    spojeni.spojeni().zalohuj(soubor);
  } catch (const db::ChybaDatabaze& chyba) {
    Varovani(kTitulek, chyba.text());
    return;
  }
  posledniSlozka() = QFileInfo(soubor).absolutePath();
  Informace(QStringLiteral("Databáze byla zálohována do souboru „%1“.")
                .arg(QDir::toNativeSeparators(soubor)));
}
