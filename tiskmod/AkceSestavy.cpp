#include "tiskmod/AkceSestavy.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/Chyba.h"
#include "common/UlozeniSouboru.h"
#include "tiskmod/StavModulu.h"
#include "tiskmod/TiskDokumentu.h"
#include "ui/Dialogy.h"

PresypaciHodiny::PresypaciHodiny() { QApplication::setOverrideCursor(Qt::WaitCursor); }
PresypaciHodiny::~PresypaciHodiny() { QApplication::restoreOverrideCursor(); }

QString ZvolCilovySoubor(QWidget* vlastnik, const QString& nazevDialogu, const QString& titulek,
                         const QString& navrh, const QString& filtr, const QString& pripona) {
  QFileDialog volba(
      vlastnik, titulek,
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(navrh),
      filtr);
  volba.setObjectName(nazevDialogu);
  volba.setAcceptMode(QFileDialog::AcceptSave);
  volba.setDefaultSuffix(pripona);
  volba.setOption(QFileDialog::DontConfirmOverwrite);
  volba.setOption(QFileDialog::DontUseNativeDialog);
  if (Dialogy::spustModalne(volba) != QDialog::Accepted || volba.selectedFiles().isEmpty())
    return {};
  const QString cil = volba.selectedFiles().first();
  // What a save killed part way left in that folder goes; the user's files never were touched.
  UklidNedokoncene(QFileInfo(cil).absolutePath());
  if (QFileInfo::exists(cil) &&
      DotazAnoNe(TitulekModulu(), "Soubor „" + QDir::toNativeSeparators(cil) +
                                      "“ již existuje. Chcete jej přepsat?") != Dialogy::Ano)
    return {};
  return cil;
}

bool ExportujPdf(QWidget* vlastnik, const report::Dokument& dokument, const QString& zakladniJmeno,
                 const report::Dokument::MetadataPdf& metadata) {
  const QString cil = ZvolCilovySoubor(vlastnik, "UlozitPDF", "Export do dokumentu PDF",
                                       zakladniJmeno + ".pdf", "Dokument PDF (*.pdf)", "pdf");
  if (cil.isEmpty()) return false;
  dokument.ulozPdf(cil, metadata);
  return true;
}

bool VytiskniDokument(QWidget* vlastnik, const report::Dokument& dokument,
                      const report::Dokument::MetadataPdf& metadata) {
  QPrinter tiskarna(QPrinter::HighResolution);
  tiskarna.setDocName(metadata.titulek);
  tiskarna.setCreator(metadata.producent);
  QPrintDialog volba(&tiskarna, vlastnik);
  volba.setObjectName("Tisk");
  if (Dialogy::spustModalne(volba) != QDialog::Accepted) return false;
  TiskDokumentu(dokument, tiskarna);
  return true;
}

QString PosliEmailem(const report::Dokument& dokument, const QString& zakladniJmeno,
                     const report::Dokument::MetadataPdf& metadata) {
  // The mail program reads the file after we return, so the folder stays.
  QTemporaryDir slozka(QDir::temp().filePath("Tarvion-e-mail-XXXXXX"));
  if (!slozka.isValid())
    throw Chyba("Pro přílohu e-mailu nelze založit dočasnou složku: " + slozka.errorString());
  slozka.setAutoRemove(false);
  const QString pdf = slozka.filePath(
      (zakladniJmeno.isEmpty() ? QStringLiteral("Sestava") : zakladniJmeno) + ".pdf");
  dokument.ulozPdf(pdf, metadata);

  const QString ulozeno = "\n\nDokument PDF je uložen v souboru „" + QDir::toNativeSeparators(pdf) +
                          "“, k e-mailu jej můžete připojit ručně.";
  const QString program = QStandardPaths::findExecutable("xdg-email");
  if (program.isEmpty()) {
    Varovani(
        TitulekModulu(),
        "Poštovní program nelze otevřít: chybí příkaz xdg-email (balíček xdg-utils)." + ulozeno);
    return pdf;
  }
  auto* proces = new QProcess(qApp);
  proces->setProcessChannelMode(QProcess::ForwardedChannels);
  proces->start(program, {"--attach", pdf});
  if (!proces->waitForStarted(5000)) {
    Varovani(TitulekModulu(),
             "Poštovní program nelze otevřít: příkaz xdg-email se nepodařilo "
             "spustit (" +
                 proces->errorString() + ")." + ulozeno);
    delete proces;
    return pdf;
  }
  // xdg-email ends once the message window is handed over; a mail program that it starts in
  // its place may keep it running, and then it is left to run.
  if (!proces->waitForFinished(5000)) {
    QObject::connect(proces, &QProcess::finished, proces, &QObject::deleteLater);
    return pdf;
  }
  const int kod = proces->exitStatus() == QProcess::NormalExit ? proces->exitCode() : -1;
  delete proces;
  if (kod == 0) return pdf;
  QString proc;
  switch (kod) {
    case 3:
      proc = "v systému není nastaven žádný poštovní program";
      break;
    case 4:
      proc = "poštovní program odmítl zprávu otevřít";
      break;
    default:
      proc = QString("xdg-email skončil s chybou %1").arg(kod);
  }
  Varovani(TitulekModulu(), "Poštovní program nelze otevřít: " + proc + "." + ulozeno);
  return pdf;
}
