/*
 * Exports one stored invoice as an ISDOC file. The invoice is read and the whole document is built
 * first, so a missing invoice or a refused export is reported before any file dialog. Then the
 * user picks a target and the prepared bytes are written. Export and file errors become warnings
 * under one title, and any other exception passes to the caller.
 */
#include "windows/ExportISDOC_f.h"

#include <QDir>
#include <QFileInfo>

#include "isdoc/CteniFaktur.h"
#include "isdoc/SouboryISDOC.h"
#include "isdoc/ZapisISDOC.h"
#include "ui/Dialogy.h"
#include "windows/VolbaSouboru_f.h"

namespace {

const QString kTitulek = QStringLiteral("Export ISDOC");

// The folder of the last export, offered again while the program runs.
QString& posledniSlozka() {
  // Starts in the home folder. It is replaced only after a successful write, so a cancelled or
  // failed save offers the previous folder again.
  static QString slozka = QDir::homePath();
  return slozka;
}

}  // namespace

void ExportISDOC(QWidget* vlastnik, db::Pripojeni& spojeni, const TNastaveni& nastaveni,
                 int idFaktury) {
  // An empty optional means the Id has no row in the database.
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

  const QString soubor = ZvolSouborKUlozeni(
      vlastnik, {QStringLiteral("Dlg_ExportISDOC"), QStringLiteral("Export faktury do ISDOC"),
                 kTitulek,
                 {QStringLiteral("Faktura ISDOC (*.isdoc)"), QStringLiteral("Všechny soubory (*)")},
                 QStringLiteral("isdoc"), isdoc::JmenoSouboru(faktura->cislo), posledniSlozka()});
  // An empty name means the user cancelled the file dialog; nothing is written and the remembered
  // folder stays.
  if (soubor.isEmpty()) return;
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
