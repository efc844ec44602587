#include "windows/VolbaSouboru_f.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "common/UlozeniSouboru.h"
#include "ui/Dialogy.h"

QString ZvolSouborKUlozeni(QWidget* vlastnik, const VolbaSouboru& volba) {
  QFileDialog dialog(vlastnik, volba.titulekDialogu);
  dialog.setObjectName(volba.nazevDialogu);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Our own question about replacing a file, so a test can answer it too.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(volba.filtry);
  dialog.setDefaultSuffix(volba.pripona);
  dialog.setDirectory(volba.slozka);
  dialog.selectFile(volba.navrh);
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return {};
  const QString soubor = dialog.selectedFiles().value(0);
  if (soubor.isEmpty()) return {};

  // A folder, device or pipe under that name is never replaced: no question about it.
  QString proc;
  if (!LzeZapsatNa(soubor, &proc)) {
    Varovani(volba.titulekZprav, proc);
    return {};
  }
  if (QFileInfo::exists(soubor) &&
      DotazAnoNe(volba.titulekZprav, QStringLiteral("Soubor „%1“ již existuje. Chcete ho přepsat?")
                                         .arg(QDir::toNativeSeparators(soubor))) != Dialogy::Ano)
    return {};
  return soubor;
}

QString ZvolSouborKOtevreni(QWidget* vlastnik, const VolbaSouboru& volba) {
  QFileDialog dialog(vlastnik, volba.titulekDialogu);
  dialog.setObjectName(volba.nazevDialogu);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOptions(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(volba.filtry);
  dialog.setDirectory(volba.slozka);
  if (!volba.navrh.isEmpty()) dialog.selectFile(volba.navrh);
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
