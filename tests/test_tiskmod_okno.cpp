// The report window as the user meets it: set-up from the call, the five buttons, the
// preview, the PDF export with its save dialog, the designer; and the main program's way in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/Cp1250.h"
#include "report/Sestava.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/ProgramVeSlozce.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "tiskmod/ExportySestavy.h"
#include "tiskmod/FRMSestavaADO_f.h"
#include "tiskmod/Navrhar_f.h"
#include "tiskmod/StavModulu.h"
#include "tiskmod/TiskDokumentu.h"
#include "tiskmod/Tiskmod.h"

namespace {

// Decodes a UTF-8 literal, so that the Czech and Slovak letters in the expected texts compare as
// letters.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Runs the pdftotext tool with -layout, writing to standard output ("-"), and waits up to 30 s. It
// returns what the tool printed; if the tool cannot start, the text is empty and the checks on it
// fail.
QString pdfText(const QString& soubor) {
  QProcess p;
  p.start("pdftotext", {"-layout", soubor, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A request of name and value pairs separated by "|": three variables. The odd "Sirotek" case
// below shows that a name with no value is reported.
const QString kPozadavek = "SestavaNadpis|FAKTURA|CisloDokladu|FA1|NazevSubjektu|Firma";

// A template folder beside the test program, as "Ses" is beside Tarvion.
struct SOknem : ::testing::Test {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  QString slozka = "SesTest" + QString::number(QCoreApplication::applicationPid());
  QDir programu{QCoreApplication::applicationDirPath()};
  DocasnaDatabaze db;
  QTemporaryDir vystup;
  SkriptovanyOdpovidac odpovidac;

  // Every test gets fresh copies of both templates and two invoices. The apostrophe is doubled for
  // SQL, and the diacritics and the apostrophe are later checked in the PDF and in the row order.
  void SetUp() override {
    programu.mkpath(slozka);
    for (const char* s : {"Faktura1.fr3", "JinyDotaz.fr3"})
      QFile::copy(QString(TARVION_ZDROJE) + "/tests/sablony/okno/" + s,
                  programu.filePath(slozka + "/" + s));
    db.pripojeni.proved(
        "INSERT INTO Faktura (Cislo, Nazev1, Castka) VALUES ('FA20170001', "
        "'Žluťoučký kůň', 0), ('FA20170002', 'O''Brien', 0)");
  }
  // Removes the whole folder, so that the next SetUp copies the templates anew.
  void TearDown() override { QDir(programu.filePath(slozka)).removeRecursively(); }

  // The module state a window is built from. An empty request gives no variables, and the
  // connection points at this fixture's database, which must outlive the window.
  StavModulu stav(const QString& soubor, const QString& pozadavek = {}) {
    StavModulu s;
    s.SlozkaSestav = slozka;
    s.SouborSestavy = soubor;
    s.PromenneSestavy = pozadavek;
    s.Pripojeni = &db.pripojeni;
    return s;
  }
  // Finds a button by its object name; gives nullptr when the window has none.
  static QPushButton* tlacitko(QWidget& okno, const char* nazev) {
    return okno.findChild<QPushButton*>(nazev);
  }
};

// The heading and the PDF title come from the template's report name ("Faktura"), not from the
// request's SestavaNadpis. The base name is the file name without ".fr3".
TEST_F(SOknem, SetUpNamesTheReportAndTheProposedFile) {
  TFRMSestavaADO okno(nullptr, stav("Faktura1.fr3", "SestavaNadpis|FAKTURA|CisloDokladu|FA1"));
  EXPECT_EQ(okno.windowTitle(), u8("Tiskový modul"));
  EXPECT_EQ(okno.findChild<QLabel*>("La_Nadpis")->text(), "Faktura");
  EXPECT_EQ(okno.MetadataPdf.titulek, "Faktura");
  EXPECT_EQ(okno.ZakladniJmeno, "Faktura1");
  EXPECT_FALSE(okno.MetadataPdf.autor.isEmpty());
  EXPECT_TRUE(tlacitko(okno, "Tl_Nahled")->isDefault());
  EXPECT_TRUE(odpovidac.zobrazene().empty());
  okno.nastavUpravy(false);
  // The window must be shown first, since an unshown widget is never visible and the check on the
  // edit button would prove nothing.
  okno.show();
  EXPECT_FALSE(tlacitko(okno, "Tl_Editace")->isVisible());
  EXPECT_EQ(tlacitko(okno, "Tl_Storno")->geometry(), QRect(344, 104, 75, 25));
}

// A folder name ending "_SES_SK" switches the window texts to Slovak.
TEST_F(SOknem, SlovakFolderMissingTemplateAndFaultsInSetUp) {
  StavModulu s = stav("Neni.fr3");
  s.SlozkaSestav = slozka + "_SES_SK";
  TFRMSestavaADO sk(nullptr, s);
  EXPECT_EQ(sk.windowTitle(), u8("Tlačový modul"));
  QStringList texty;
  for (const char* t : {"Tl_Nahled", "Tl_ExportPDF", "Tl_Tisk", "Tl_Editace", "Tl_Storno"})
    texty << tlacitko(sk, t)->text();
  EXPECT_EQ(texty, QStringList({u8("Náhľad"), "Export PDF", u8("Tlač"), u8("Editácia"), "Koniec"}));
  EXPECT_EQ(sk.findChild<QLabel*>("La_Nadpis")->text(), "") << "a missing template is no error";
  EXPECT_TRUE(odpovidac.zobrazene().empty());

  // Two Ok presses are queued before the windows exist: one for the unpaired request item, one for
  // the query fault. stiskni returns the answerer, so the presses chain.
  odpovidac.stiskni(QMessageBox::Ok).stiskni(QMessageBox::Ok);
  TFRMSestavaADO lichy(nullptr, stav("Faktura1.fr3", "IdFaktury|1|Sirotek"));
  EXPECT_TRUE(odpovidac.posledni().text.contains(u8("„Sirotek“")))
      << odpovidac.posledni().text.toStdString();
  // With a query of "SELECT 1" the window is still built and still takes its heading from the
  // template. The fault is only the second message counted below.
  StavModulu jiny = stav("JinyDotaz.fr3");
  jiny.DotazSestavy = "SELECT 1";
  TFRMSestavaADO spatnyDotaz(nullptr, jiny);
  EXPECT_EQ(spatnyDotaz.findChild<QLabel*>("La_Nadpis")->text(), u8("Jiný dotaz"));
  EXPECT_EQ(odpovidac.zobrazene().size(), 2u);
}

TEST_F(SOknem, PdfExportWritesTheDocumentAsksBeforeOverwritingAndCloses) {
  const QString pozadavek =
      u8("SestavaNadpis|FAKTURA|CisloDokladu|FA1|NazevSubjektu|Pekárna U Čápa");
  const QString cil = vystup.filePath("Faktura1.pdf");
  // Handles the save dialog when it opens: it checks that the proposed file is named after the
  // template, then points the dialog into the temporary output folder and accepts. It rejects
  // rather than dereference a dialog of another kind.
  auto ulozJako = [cil](QDialog& d) {
    auto* volba = qobject_cast<QFileDialog*>(&d);
    EXPECT_NE(volba, nullptr);
    if (!volba) return int(QDialog::Rejected);
    EXPECT_TRUE(volba->selectedFiles().value(0).endsWith("Faktura1.pdf"));
    volba->selectFile(cil);
    return int(QDialog::Accepted);
  };
  // What a killed export left in the folder goes.
  const QString zbytek = vystup.filePath(".Faktura1.pdf.tarvion-Ab12Cd");
  // Opening for writing creates the empty leftover; the temporary QFile closes it again.
  QFile(zbytek).open(QIODevice::WriteOnly);
  {
    // The window lives only in this block, so it is gone before the file is read.
    TFRMSestavaADO okno(nullptr, stav("Faktura1.fr3", pozadavek));
    odpovidac.potom(ulozJako);
    tlacitko(okno, "Tl_ExportPDF")->click();
    // A finished export closes the window with Accepted.
    EXPECT_EQ(okno.result(), QDialog::Accepted);
  }
  const QString text = pdfText(cil);
  // The heading joins three request values: SestavaNadpis, CisloDokladu and NazevSubjektu.
  EXPECT_TRUE(text.contains(u8("FAKTURA FA1 pro Pekárna U Čápa"))) << text.toStdString();
  EXPECT_FALSE(QFileInfo::exists(zbytek));
  // Hidden files are listed too, so a temporary left behind would show here.
  EXPECT_EQ(QDir(vystup.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"Faktura1.pdf"}));
  // Rows keep the order of insertion: the first invoice is printed before the second.
  EXPECT_LT(text.indexOf(u8("Žluťoučký kůň")), text.indexOf("O'Brien"));

  // Overwriting is asked; No keeps the old file and the window still closes.
  QFile::resize(cil, 10);
  // Queued in order: first the save dialog, then No to the overwrite question. The 10-byte size
  // proves the old file was left untouched.
  TFRMSestavaADO znovu(nullptr, stav("Faktura1.fr3", pozadavek));
  odpovidac.potom(ulozJako).stiskni(QMessageBox::No);
  tlacitko(znovu, "Tl_ExportPDF")->click();
  EXPECT_TRUE(odpovidac.posledni().text.contains(u8("již existuje")));
  EXPECT_EQ(QFileInfo(cil).size(), 10);
  EXPECT_EQ(znovu.result(), QDialog::Accepted);
}

// The chosen path lies in a folder that does not exist. The queued Ok dismisses the error, which
// must carry the Critical icon, and the window must stay open with its buttons enabled again.
TEST_F(SOknem, AFailedExportKeepsTheWindowOpenWithItsButtons) {
  TFRMSestavaADO okno(nullptr, stav("Faktura1.fr3", kPozadavek));
  okno.show();
  odpovidac.potom([](QDialog& d) {
    auto* volba = qobject_cast<QFileDialog*>(&d);
    volba->selectFile("/neni/takova/slozka/x.pdf");
    return int(QDialog::Accepted);
  });
  odpovidac.stiskni(QMessageBox::Ok);
  tlacitko(okno, "Tl_ExportPDF")->click();
  EXPECT_TRUE(okno.isVisible());
  for (const char* t : {"Tl_Nahled", "Tl_ExportPDF", "Tl_Tisk", "Tl_Editace"})
    EXPECT_TRUE(tlacitko(okno, t)->isEnabled()) << t;
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Critical);
}

TEST_F(SOknem, EnterPreviewsEscClosesAndTheDesignerLeavesTheWindowOpen) {
  TFRMSestavaADO okno(nullptr, stav("Faktura1.fr3", kPozadavek));
  okno.show();
  QApplication::setActiveWindow(&okno);
  odpovidac.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "Nahled");
    EXPECT_EQ(d.findChild<QLabel*>("La_Strana")->text(), "Strana 1 z 1");
    return int(QDialog::Accepted);
  });
  // Return presses the default button, preview. The preview of two invoices fits on one page, so
  // its label reads "Strana 1 z 1".
  QTest::keyClick(&okno, Qt::Key_Return);
  EXPECT_EQ(okno.result(), QDialog::Accepted);

  // In the designer, an edit to the report name previews with no error, while a cut-off template
  // shows one. Rejecting the designer leaves the report window open, and Escape then closes it as
  // Rejected.
  TFRMSestavaADO druhe(nullptr, stav("Faktura1.fr3", kPozadavek));
  druhe.show();
  odpovidac.potom([](QDialog& d) {
    auto* navrhar = qobject_cast<TNavrhar*>(&d);
    auto* text = d.findChild<QPlainTextEdit*>("Ed_Sablona");
    text->setPlainText(text->toPlainText().replace("ReportOptions.Name=\"Faktura\"",
                                                   "ReportOptions.Name=\"Upraveno\""));
    navrhar->obnovNahled();
    EXPECT_TRUE(d.findChild<QLabel*>("La_Chyba")->text().isEmpty());
    text->setPlainText("<TfrxReport");
    navrhar->obnovNahled();
    EXPECT_FALSE(d.findChild<QLabel*>("La_Chyba")->text().isEmpty()) << "a broken edit is said";
    return int(QDialog::Rejected);
  });
  tlacitko(druhe, "Tl_Editace")->click();
  EXPECT_TRUE(druhe.isVisible());
  QTest::keyClick(&druhe, Qt::Key_Escape);
  EXPECT_FALSE(druhe.isVisible());
  EXPECT_EQ(druhe.result(), QDialog::Rejected);
}

// The designer shows a template's letters in the encoding the file declares and saves them in
// it again, so that an edited template still prints them.
struct KodovaniSablony {
  // The test's name; deklarace goes into the XML declaration, and zakoduj turns the template text
  // into the bytes of the file.
  const char* nazev;
  const char* deklarace;
  QByteArray (*zakoduj)(const QString&);
};
// Makes gtest print a case by its name rather than by the function pointer.
void PrintTo(const KodovaniSablony& k, std::ostream* os) { *os << k.nazev; }
class NavrharKodovani : public ::testing::TestWithParam<KodovaniSablony> {};

TEST_P(NavrharKodovani, AnEditedTemplateKeepsItsLettersAndItsEncoding) {
  const QString veta = u8("Příliš žluťoučký kůň");
  QTemporaryDir slozka;
  const QString soubor = slozka.filePath("cestina.fr3");
  {
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The declaration is ASCII, so it is written as is, ahead of the encoded body.
    f.write("<?xml version=\"1.0\" encoding=\"" + QByteArray(GetParam().deklarace) + "\"?>\r\n");
    f.write(GetParam().zakoduj(
        "<TfrxReport ReportOptions.Name=\"" + veta +
        "\"><TfrxReportPage Name=\"P\" PaperWidth=\"210\" PaperHeight=\"297\">"
        "<TfrxReportTitle Name=\"T\" Height=\"40\" Top=\"0\" Width=\"718\">"
        "<TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Width=\"700\" Height=\"20\" Text=\"" +
        veta + "\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>\r\n"));
  }
  report::Sestava sestava;
  sestava.nactiSoubor(soubor);
  SkriptovanyOdpovidac odpovidac;
  TNavrhar navrhar(nullptr, sestava);
  auto* text = navrhar.findChild<QPlainTextEdit*>("Ed_Sablona");
  EXPECT_TRUE(text->toPlainText().contains("Text=\"" + veta + "\""))
      << text->toPlainText().toStdString();
  // A character the code page lacks goes in too.
  text->setPlainText(text->toPlainText()
                         .replace("Width=\"700\"", "Width=\"710\"")
                         .replace("Text=\"" + veta, u8("Text=\"→ ") + veta));
  // Rebuilds the preview from the edited text; an empty error label means the template still
  // reads.
  navrhar.obnovNahled();
  EXPECT_EQ(navrhar.findChild<QLabel*>("La_Chyba")->text(), "");
  ASSERT_TRUE(navrhar.uloz());

  QFile f(soubor);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray ulozeno = f.readAll();
  // The saved file keeps the declaration it was read with, including the "cp1250PodUtf8" case,
  // whose declaration is utf-8.
  EXPECT_TRUE(ulozeno.startsWith("<?xml version=\"1.0\" encoding=\"" +
                                 QByteArray(GetParam().deklarace) + "\"?>"));
  report::Sestava znovu;
  znovu.nactiSoubor(soubor);
  // After reloading, the name and the single printed text cell keep every letter. The arrow, which
  // code page 1250 lacks, also reaches the PDF.
  EXPECT_EQ(znovu.nazev(), veta);
  EXPECT_EQ(TabulkaTextu(znovu.priprav()), std::vector<QStringList>({{u8("→ ") + veta}}));
  // An immediately called lambda writes the PDF and yields its path for pdfText.
  EXPECT_TRUE(pdfText([&] {
                const QString pdf = slozka.filePath("c.pdf");
                znovu.priprav().ulozPdf(pdf, {});
                return pdf;
              }())
                  .contains(u8("→ ") + veta));
}

INSTANTIATE_TEST_SUITE_P(
    Navrhar, NavrharKodovani,
    ::testing::Values(KodovaniSablony{"windows1250", "windows-1250", doCp1250},
                      KodovaniSablony{"utf8", "utf-8", [](const QString& t) { return t.toUtf8(); }},
                      // Older tools: 1250 letters under a UTF-8 declaration; saved as UTF-8.
                      KodovaniSablony{"cp1250PodUtf8", "utf-8", doCp1250}),
    [](const auto& info) { return std::string(info.param.nazev); });

// Paints a prepared document through QPrinter in PDF mode, so pdfText can read what went on paper:
// the heading and the first invoice's row.
TEST_F(SOknem, PrintingToAPdfPrinterPutsEveryPageOnPaper) {
  report::Sestava sestava;
  sestava.nastavPripojeni(&db.pripojeni);
  sestava.nactiSoubor(programu.filePath(slozka + "/Faktura1.fr3"));
  sestava.pridejPromennou("SestavaNadpis", "FAKTURA");
  sestava.pridejPromennou("CisloDokladu", "FA1");
  sestava.pridejPromennou("NazevSubjektu", u8("Čáp"));
  const report::Dokument dokument = sestava.priprav();
  QPrinter tiskarna(QPrinter::HighResolution);
  tiskarna.setOutputFormat(QPrinter::PdfFormat);
  tiskarna.setOutputFileName(vystup.filePath("tisk.pdf"));
  TiskDokumentu(dokument, tiskarna);
  const QString text = pdfText(vystup.filePath("tisk.pdf"));
  EXPECT_TRUE(text.contains(u8("FAKTURA FA1 pro Čáp"))) << text.toStdString();
  EXPECT_TRUE(text.contains(u8("Žluťoučký kůň")));
}

TEST(OznaceniVerzeDLL, VraciDatumVerzeAUvolniPredchozi) {
  char16_t* verze = nullptr;
  // The string is handed back through the pointer. Both calls must give the same value, and the
  // one left at the end is freed with UvolniRetezecDLL.
  OznaceniVerzeDLL(&verze);
  ASSERT_NE(verze, nullptr);
  EXPECT_EQ(QString::fromUtf16(verze), "2018-06-11");
  OznaceniVerzeDLL(&verze);  // the first one is released, not leaked
  EXPECT_EQ(QString::fromUtf16(verze), "2018-06-11");
  UvolniRetezecDLL(verze);
}

TEST(SpustitSestavu, AMissingTemplateIsSaidAndTheModuleNotCalled) {
  ProgramVeSlozce p;
  p.spust();
  // The Ok is queued before the call that raises the warning.
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->SpustitSestavu("Neni.fr3", "IdFaktury|1", {});
  EXPECT_EQ(p.odpovidac.posledni().titulek, u8("Upozornění"));
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Sestavu nelze spustit, nebyl nalezen soubor předlohy \"Neni.fr3\"."));
}

// The whole print path of the program: the print command, the request, the module and the
// bundled invoice template, down to the PDF a user would send.
TEST(TiskFaktury, ThePrintCommandRunsTheBundledTemplateOverTheOpenInvoice) {
  ProgramVeSlozce p;
  // The settings file is UTF-8 with the byte order mark EF BB BF put before it.
  p.ini(u8("[Nastaveni]\r\nNazevSubjektu=Pekárna U Čápa\r\nIC=25596641\r\nPlatce=1\r\n"
           "CisloUctu=19-2000145399\r\nSmerovyKod=0800\r\n")
            .toUtf8()
            .prepend("\xEF\xBB\xBF"));
  p.spust();
  p.sql(
      "INSERT INTO Faktura (Cislo, Nazev1, Mesto, FormaUhrady, Mena, DatumVystaveni, Castka) "
      "VALUES ('20170001', 'Žluťoučký kůň s.r.o.', 'Brno', 'PP', 'CZK', '2017-03-15', 1452)");
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, SazbaDPH, "
      "DPH, CenaCelkem, PouzeText) VALUES (1, 'Chléb', 10, 100, 1000, 21, 210, 1210, 0), "
      "(1, 'Rohlíky', 100, 2, 200, 21, 42, 242, 0)");
  // The variable symbol becomes the X-VS field of the payment QR.
  p.sql("UPDATE Faktura SET VariabilniSymbol = '20170001'");
  p.okno->ZobrazFakturu(1, true);
  // The program folder's "Ses" for the main program, the module's beside the executable.
  for (const QString& slozka : {p.cesta("Ses"), QCoreApplication::applicationDirPath() + "/Ses"}) {
    QDir().mkpath(slozka);
    QFile::copy(QString(TARVION_ZDROJE) + "/resources/Ses/Faktura0.fr3", slozka + "/Faktura0.fr3");
  }
  QTemporaryDir vystup;
  const QString cil = vystup.filePath("faktura.pdf");
  // The bundled template is read directly, to know which heading the report window must show.
  report::Sestava dodana;
  dodana.nactiSoubor(QString(TARVION_ZDROJE) + "/resources/Ses/Faktura0.fr3");
  ASSERT_TRUE(dodana.nazev().startsWith("Faktura")) << dodana.nazev().toStdString();
  // When the report window opens, this handler queues the next one for the save dialog that the
  // export click opens. It then returns the window's own result, so that the export's accept
  // reaches the caller.
  p.odpovidac.potom([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), "FRMSestavaADO");
    EXPECT_EQ(d.findChild<QLabel*>("La_Nadpis")->text(), dodana.nazev());
    p.odpovidac.potom([&](QDialog& volba) {
      auto* soubor = qobject_cast<QFileDialog*>(&volba);
      if (!soubor) {
        ADD_FAILURE() << "not the save dialog: " << p.odpovidac.posledni().text.toStdString();
        return int(QDialog::Rejected);
      }
      soubor->selectFile(cil);
      return int(QDialog::Accepted);
    });
    d.findChild<QPushButton*>("Tl_ExportPDF")->click();
    return d.result();
  });
  p.okno->Akce_TiskFaktury->trigger();
  // The copy beside the executable is outside any temporary folder, so it is removed by hand.
  QFile::remove(QCoreApplication::applicationDirPath() + "/Ses/Faktura0.fr3");
  const QString text = pdfText(cil);
  for (const char* ocekavane :
       {"FAKTURA - DAŇOVÝ DOKLAD", "Číslo faktury: 20170001", "Pekárna U Čápa",
        "Žluťoučký kůň s.r.o.", "Chléb", "Rohlíky", "1 452,00", "Strana 1 z 1"})
    EXPECT_TRUE(text.contains(u8(ocekavane))) << ocekavane << "\n" << text.toStdString();
  EXPECT_LT(text.indexOf(u8("Chléb")), text.indexOf(u8("Rohlíky")));
  // The payment QR on paper reads back as the descriptor of the invoice.
  QProcess::execute("pdftoppm", {"-r", "300", "-png", "-singlefile", cil, vystup.filePath("s")});
  QProcess zbar;
  zbar.start("zbarimg", {"--raw", "-q", vystup.filePath("s.png")});
  zbar.waitForFinished(30000);
  // The descriptor is built from the data above. The amount comes from Castka (1452), the currency
  // from Mena, and X-VS from the variable symbol. The account is IBAN CZ65 formed from bank code
  // 0800, prefix 19 padded to 000019, and number 2000145399.
  EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString(),
            "SPD*1.0*ACC:CZ6508000000192000145399*AM:1452*CC:CZK*X-VS:20170001");
}

}  // namespace
