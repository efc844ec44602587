#include "windows/ExportISDOC_f.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "common/UlozeniSouboru.h"
#include "isdoc/CteniFaktur.h"
#include "isdoc/SouboryISDOC.h"
#include "isdoc/ZapisISDOC.h"
#include "ui/Dialogy.h"

namespace {

const QString kTitulek = QStringLiteral("Export ISDOC");

// The folder of the last export, offered again while the program runs.
QString& posledniSlozka() {
  static QString slozka = QDir::homePath();
  return slozka;
}

}  // namespace

void ExportISDOC(QWidget* vlastnik, db::Pripojeni& spojeni, const TNastaveni& nastaveni,
                 int idFaktury) {
  const std::optional<isdoc::Faktura> faktura = isdoc::NactiFakturu(spojeni, idFaktury);
  if (!faktura) {
    Varovani(kTitulek, QStringLiteral("Faktura nebyla v databázi nalezena."));
    return;
  }
  QByteArray dokument;
  try {
    dokument = isdoc::DokumentISDOC(*faktura, nastaveni);
  } catch (const isdoc::ChybaExportu& chyba) {
    Varovani(kTitulek, chyba.text());
    return;
  }

  QFileDialog dialog(vlastnik, QStringLiteral("Export faktury do ISDOC"));
  dialog.setObjectName(QStringLiteral("Dlg_ExportISDOC"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Our own question about replacing a file, so a test can answer it too.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(
      {QStringLiteral("Faktura ISDOC (*.isdoc)"), QStringLiteral("Všechny soubory (*)")});
  dialog.setDefaultSuffix(QStringLiteral("isdoc"));
  dialog.setDirectory(posledniSlozka());
  dialog.selectFile(isdoc::JmenoSouboru(faktura->cislo));
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return;
  const QString soubor = dialog.selectedFiles().value(0);
  if (soubor.isEmpty()) return;

  // A folder, device or pipe under that name is never replaced: no question about it.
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
    isdoc::UlozSoubor(soubor, dokument);
  } catch (const isdoc::ChybaSouboru& chyba) {
    Varovani(kTitulek, chyba.text());
    return;
  }
  posledniSlozka() = QFileInfo(soubor).absolutePath();
  Informace(QStringLiteral("Faktura %1 byla uložena ve formátu ISDOC do souboru „%2“.")
                .arg(faktura->cislo, QDir::toNativeSeparators(soubor)));
}
