#include "windows/ZalohaDatabaze_f.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "common/Hodiny.h"
#include "common/UlozeniSouboru.h"
#include "db/Pripojeni.h"
#include "ui/Dialogy.h"

namespace {

const QString kTitulek = QStringLiteral("Záloha databáze");

// The folder of the last backup, offered again while the program runs.
QString& posledniSlozka() {
  static QString slozka = QDir::homePath();
  return slozka;
}

}  // namespace

void ZalohujDatabazi(QWidget* vlastnik, db::Pripojeni& spojeni) {
  QFileDialog dialog(vlastnik, QStringLiteral("Zálohovat databázi"));
  dialog.setObjectName(QStringLiteral("Dlg_ZalohaDatabaze"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Our own question about replacing a file, so a test can answer it too.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(
      {QStringLiteral("Databáze Tarvion (*.mdb)"), QStringLiteral("Všechny soubory (*)")});
  dialog.setDefaultSuffix(QStringLiteral("mdb"));
  dialog.setDirectory(posledniSlozka());
  // The date in the name keeps one backup a day apart from the next.
  dialog.selectFile(QStringLiteral("Tarvion-%1.mdb").arg(Hodiny::dnes().toString("yyyy-MM-dd")));
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return;
  const QString soubor = dialog.selectedFiles().value(0);
  if (soubor.isEmpty()) return;

  QString proc;
  if (!LzeZapsatNa(soubor, &proc)) {
    Varovani(kTitulek, proc);
    return;
  }
  if (QFileInfo::exists(soubor) &&
      DotazAnoNe(kTitulek, QStringLiteral("Soubor „%1“ již existuje. Chcete ho přepsat?")
                               .arg(QDir::toNativeSeparators(soubor))) != Dialogy::Ano)
    return;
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
