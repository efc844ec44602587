// The command "Export ISDOC…": the save dialog, the question before a file is replaced, the
// messages, and the file itself, with every dialog answered by a script.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <csignal>

#include "tests/DocasnaDatabaze.h"
#include "tests/ISDOCVTestu.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "tests/SouboryVTestu.h"
#include "windows/ExportISDOC_f.h"

namespace {

QByteArray obsah(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in this void helper returns only from the helper, not from the test, so a failed
// open is reported but the calling test keeps running.
void zapis(const QString& cesta, const QByteArray& data) {
  QFile f(cesta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

class ExportISDOCTest : public ::testing::Test {
 protected:
  // Each test starts from a VAT payer and one invoice with a single line; id is the invoice that
  // exportuj() exports.
  ExportISDOCTest() {
    nastaveni.NazevSubjektu = "Truhlářství Dvořák";
    nastaveni.IC = "27074358";
    nastaveni.Platce = true;
    id = ZalozFakturu(db.pripojeni, nastaveni, "FV/2024/0001", {{"Stůl", 1, 1000, 21}});
  }

  // Answers the save dialog with a file (after recording what it proposed) and accepts it.
  SkriptovanyOdpovidac::Odpoved ulozJako(const QString& soubor) {
    // The lambda captures this, so the fixture must outlive every scripted answer. The proposed
    // name is read from selectedFiles() before selectFile() replaces it.
    return [this, soubor](QDialog& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&d);
      // Any dialog other than a file dialog is rejected, so an unexpected first dialog reaches the
      // export as a cancel.
      if (!dialog) return int(QDialog::Rejected);
      navrh = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      moznosti = dialog->options();
      rezim = dialog->acceptMode();
      dialog->selectFile(soubor);
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, as its Save button does
      // Returning result() gives the script the code the dialog actually ended with, not an
      // assumed Accepted.
      return dialog->result();
    };
  }
  // Each call runs the whole command again with okno as parent, so the dialogs it shows add to the
  // same answerer's list.
  void exportuj() { ExportISDOC(&okno, db.pripojeni, nastaveni, id); }

  DocasnaDatabaze db;
  TNastaveni nastaveni;
  int id = 0;
  QWidget okno;
  QTemporaryDir cil;
  SkriptovanyOdpovidac odpovidac;
  QString navrh;
  QFileDialog::Options moznosti;
  // Starting at AcceptOpen means that a later AcceptSave can only have come from the export
  // setting it.
  QFileDialog::AcceptMode rezim = QFileDialog::AcceptOpen;
};

TEST_F(ExportISDOCTest, ProposesTheNumberAsTheFileNameAndWritesTheDocument) {
  const QString soubor = cil.filePath("faktura.isdoc");
  odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::Ok);
  exportuj();
  // Two dialogs: the save dialog and the success message. No question is shown because the file
  // did not exist.
  ASSERT_EQ(odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(odpovidac.zobrazene()[0].nazev, "Dlg_ExportISDOC");
  // The slashes in "FV/2024/0001" become underscores and the extension is added, giving
  // "FV_2024_0001.isdoc".
  EXPECT_EQ(navrh, "FV_2024_0001.isdoc");
  EXPECT_EQ(rezim, QFileDialog::AcceptSave);
  EXPECT_TRUE(moznosti.testFlag(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(moznosti.testFlag(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Information);
  EXPECT_EQ(odpovidac.posledni().text,
            "Faktura FV/2024/0001 byla uložena ve formátu ISDOC do souboru „" + soubor + "“.");
  EXPECT_EQ(ChybySchematu(soubor).toStdString(), "");
  EXPECT_EQ(PrectiISDOC(obsah(soubor))["ID"], "FV/2024/0001");
  // QDir::Hidden is included so that a dot-prefixed temporary file would also show up here.
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"faktura.isdoc"})
      << "no temporary file left";
}

TEST_F(ExportISDOCTest, ANameWithoutExtensionGetsIt) {
  odpovidac.potom(ulozJako(cil.filePath("vlastni"))).stiskni(QMessageBox::Ok);
  exportuj();
  // The chosen name "vlastni" has no extension, so the file is expected at "vlastni.isdoc".
  EXPECT_EQ(ChybySchematu(cil.filePath("vlastni.isdoc")).toStdString(), "");
}

TEST_F(ExportISDOCTest, AnExistingFileIsReplacedOnlyAfterYes) {
  const QString soubor = cil.filePath("f.isdoc");
  zapis(soubor, "původní");
  odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::No);
  exportuj();
  // Two dialogs: the save dialog and the question. After No, no message follows and the old
  // content stays.
  ASSERT_EQ(odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(odpovidac.posledni().text, "Soubor „" + soubor + "“ již existuje. Chcete ho přepsat?");
  EXPECT_EQ(odpovidac.posledni().tlacitka, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(obsah(soubor), QByteArray("původní"));

  odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  exportuj();
  // The list keeps growing across both exports: 2 from the first run plus save dialog, question
  // and success message gives 5.
  EXPECT_EQ(odpovidac.zobrazene().size(), 5u);
  EXPECT_EQ(ChybySchematu(soubor).toStdString(), "");
}

TEST_F(ExportISDOCTest, CancellingTheDialogWritesNothing) {
  odpovidac.odmitni();
  exportuj();
  // Only the cancelled save dialog was shown, and the empty folder shows that no file or leftover
  // was created.
  EXPECT_EQ(odpovidac.zobrazene().size(), 1u);
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(ExportISDOCTest, AnInvoiceInEuroIsRefusedBeforeAFileIsAskedFor) {
  // Switching the invoice to euros must stop the export before any save dialog appears, so only
  // the warning is counted.
  db.pripojeni.proved("UPDATE Faktura SET Mena = 'EUR' WHERE Id = ?", {id});
  odpovidac.stiskni(QMessageBox::Ok);
  exportuj();
  ASSERT_EQ(odpovidac.zobrazene().size(), 1u);
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(odpovidac.posledni().titulek, "Export ISDOC");
  EXPECT_TRUE(odpovidac.posledni().text.startsWith(
      "Fakturu FV/2024/0001 nelze uložit ve formátu ISDOC: je v měně EUR."))
      << odpovidac.posledni().text.toStdString();
}

TEST_F(ExportISDOCTest, AFileThatCannotBeWrittenIsSaidAndNothingIsLeft) {
  // The folder goes away between the choice and the writing.
  const QString slozka = cil.filePath("zmizi");
  ASSERT_TRUE(QDir().mkpath(slozka));
  const auto odpoved = ulozJako(slozka + "/f.isdoc");
  // The lambda captures by reference; slozka and odpoved live until the end of the test, after
  // exportuj() returns.
  odpovidac
      .potom([&](QDialog& d) {
        // The recorded answer runs first, so the choice is made while the folder still exists;
        // only then is the folder removed.
        const int vysledek = odpoved(d);
        QDir(slozka).removeRecursively();
        return vysledek;
      })
      .stiskni(QMessageBox::Ok);
  exportuj();
  ASSERT_EQ(odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(odpovidac.posledni().text,
            "Soubor „" + slozka + "/f.isdoc“ nelze zapsat: složka „" + slozka + "“ neexistuje.");
  // The removed folder no longer appears and nothing else was written, so the listing is empty.
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(ExportISDOCTest, AnInvoiceRemovedMeanwhileIsSaid) {
  // Deleting the row leaves id pointing at no invoice, so the export must report it before asking
  // for a file.
  db.pripojeni.proved("DELETE FROM Faktura WHERE Id = ?", {id});
  odpovidac.stiskni(QMessageBox::Ok);
  exportuj();
  ASSERT_EQ(odpovidac.zobrazene().size(), 1u);
  EXPECT_EQ(odpovidac.posledni().text, "Faktura nebyla v databázi nalezena.");
}

// A full disk (here: a file size limit) is said in Czech with the file's name, and the file
// the user agreed to replace stays as it was.
TEST_F(ExportISDOCTest, AFullDiskIsSaidInCzechAndTheOldFileStays) {
  const QString soubor = cil.filePath("f.isdoc");
  zapis(soubor, "původní");
  odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  {
    // The braces end the limit's scope right after the export, so the reads and the listing below
    // run outside it.
    OmezenaVelikostSouboru limit(200);
    exportuj();
  }
  // Three dialogs: the save dialog, the question answered Yes, and the warning.
  ASSERT_EQ(odpovidac.zobrazene().size(), 3u);
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(odpovidac.posledni().text,
            "Soubor „" + soubor + "“ nelze uložit: Soubor je příliš velký.");
  EXPECT_EQ(obsah(soubor), QByteArray("původní"));
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.isdoc"})
      << "no temporary file left";
}

// A pipe under the chosen name is not a file to replace: said at once, without the question.
TEST_F(ExportISDOCTest, APipeIsRefusedWithoutAQuestion) {
  const QString roura = cil.filePath("roura.isdoc");
  // mkfifo creates a named pipe with mode 0600 under the chosen name.
  ASSERT_EQ(::mkfifo(QFile::encodeName(roura).constData(), 0600), 0);
  odpovidac.potom(ulozJako(roura)).stiskni(QMessageBox::Ok);
  exportuj();
  // Only the save dialog and the warning are counted. The overwrite question is never asked for a
  // pipe.
  ASSERT_EQ(odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(odpovidac.posledni().text,
            "„" + roura +
                "“ není obyčejný soubor (je to zařízení, roura nebo soket), nelze ho "
                "nahradit.");
  // stat confirms that the pipe is still in place and was not replaced by a regular file.
  struct stat s {};
  ASSERT_EQ(::stat(QFile::encodeName(roura).constData(), &s), 0);
  EXPECT_TRUE(S_ISFIFO(s.st_mode));
}

// What an export killed mid-write left in the folder goes with the next export there.
TEST_F(ExportISDOCTest, LeftoversOfAKilledExportGoWithTheNextOne) {
  // One leftover is hidden and dot-prefixed, the other has a suffix after the name; both are
  // expected to disappear.
  for (const char* zbytek : {".f.isdoc.tarvion-AbC123", "f.isdoc.Xy3kQ9"})
    zapis(cil.filePath(zbytek), "zbytek");
  // A user's own file next to the target must survive the cleanup.
  zapis(cil.filePath("f.isdoc.backup"), "kopie uživatele");
  // The export targets g.isdoc, a different name, so cleanup is expected for the whole folder, not
  // only for the file being written.
  odpovidac.potom(ulozJako(cil.filePath("g.isdoc"))).stiskni(QMessageBox::Ok);
  exportuj();
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Information);
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"f.isdoc.backup", "g.isdoc"}));
}

}  // namespace
