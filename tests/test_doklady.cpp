// From the program's windows to paper: a company's invoice printed in every variant through
// the print menu and the report window with the bundled templates, read back from the PDF
// with pdftotext and its payment QR symbol with zbarimg.
#include <gtest/gtest.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "common/Hodiny.h"
#include "documents/PlatebniQR.h"
#include "settings/Nastaveni.h"
#include "tests/FakturaVTestu.h"
#include "tests/ProgramVeSlozce.h"

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The text of a PDF with every kind of space taken out, so "2 501,00" is found as "2501,00"
// whatever space the template puts between the thousands.
QString textBezMezer(const QString& soubor) {
  QProcess p;
  p.start("pdftotext", {"-layout", soubor, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

QString penize(double castka) { return QString::number(castka, 'f', 2).replace(u'.', u','); }

QString qrZPdf(const QString& pdf, const QString& slozka) {
  QProcess::execute(
      "pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, slozka + "/qr"});
  QProcess zbar;
  zbar.start("zbarimg", {"--raw", "-q", slozka + "/qr.png"});
  zbar.waitForFinished(60000);
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

class Doklady : public ::testing::Test {
 protected:
  ProgramVeSlozce p;
  QTemporaryDir vystup;
  TNastaveni nastaveni;

  // The company's settings, the bundled templates where the program and its report module
  // look for them, and the program started over the folder.
  void spust(bool platce) {
    nastaveni.NazevSubjektu = u8("Pekárna U Čápa s.r.o.");
    nastaveni.Ulice = u8("Dlouhá");
    nastaveni.Cislo = "12";
    nastaveni.PSC = "11000";
    nastaveni.Mesto = "Praha 1";
    nastaveni.IC = "25596641";
    nastaveni.DIC = platce ? "CZ25596641" : "";
    nastaveni.Platce = platce;
    nastaveni.SazbaDPH1 = 21;
    nastaveni.SazbaDPH2 = 12;
    nastaveni.CisloUctu = "19-2000145399";
    nastaveni.SmerovyKod = "0800";
    nastaveni.AktualniRok = 2017;
    UlozitNastaveni(p.cesta("Tarvion.ini"), nastaveni);
    const QDir zdroj(QStringLiteral(TARVION_ZDROJE "/resources/Ses"));
    for (const QString& slozka :
         {p.cesta("Ses"), QCoreApplication::applicationDirPath() + "/Ses"}) {
      QDir().mkpath(slozka);
      // Replaced each run: a template left from an earlier build would hide a change. By a
      // rename, since the cases of this test run side by side over the same folder and one
      // must never find a template missing.
      for (const QString& s : zdroj.entryList({"*.fr3"})) {
        const QString novy =
            slozka + "/." + s + "." + QString::number(QCoreApplication::applicationPid());
        QFile::remove(novy);
        QFile::copy(zdroj.filePath(s), novy);
        std::rename(QFile::encodeName(novy).constData(),
                    QFile::encodeName(slozka + "/" + s).constData());
      }
    }
    p.spust();
  }

  // Items at 21 %, 12 % and 0 %, a text line and the message for the payee.
  int faktura(const QString& cislo, const QString& forma) {
    return ZalozFakturu(p.okno->Spojeni, nastaveni, cislo,
                        {{u8("Chléb kvasový"), 20, 45.5, 21, "CH1", "ks"},
                         {u8("Rohlíky"), 150, 3.9, 12, "R2", "ks"},
                         {u8("Kurz pečení (osvobozeno)"), 1, 1500, 0, "K3", "hod"},
                         TextovaPolozka(u8("Dodáno na provozovnu Brno")),
                         TextovaPolozka(u8("Děkujeme za nákup")).sKodem("MSG")},
                        {{"FormaUhrady", forma},
                         {"Nazev1", u8("Žluťoučký kůň a.s.")},
                         {"UliceCislo", u8("Nádražní 5")},
                         {"PSC", "60200"},
                         {"Mesto", "Brno"},
                         {"IC", "27074358"},
                         {"DIC", "CZ27074358"},
                         {"VariabilniSymbol", cislo},
                         {"DatumVystaveni", "2017-03-15"},
                         {"DatumPlneni", "2017-03-15"},
                         {"DatumSplatnosti", "2017-03-29"}});
  }

  // Prints through the command given and saves the report window's PDF; the text back.
  QString vytiskni(QAction* prikaz, const QString& jmeno) {
    const QString cil = vystup.filePath(jmeno);
    p.odpovidac.potom([&](QDialog& d) {
      EXPECT_EQ(d.objectName(), "FRMSestavaADO");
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
    prikaz->trigger();
    // TARVION_PDF_DIR keeps the documents to look at (pdftoppm).
    const QString ukazka = qEnvironmentVariable("TARVION_PDF_DIR");
    if (!ukazka.isEmpty()) {
      QDir().mkpath(ukazka);
      QFile::remove(ukazka + "/" + jmeno);
      QFile::copy(cil, ukazka + "/" + jmeno);
    }
    return textBezMezer(cil);
  }

  QAction* variantaTisku(int kod) {
    for (QAction* a : p.najdi<QMenu>("PMenu_Tisk")->actions())
      if (a->data().toInt() == kod) return a;
    return nullptr;
  }

  // Per rate: base, VAT, total, as the invoice stores them.
  struct Sazba {
    int sazba;
    double zaklad, dph, celkem;
  };
  std::vector<Sazba> souhrn(int id) {
    std::vector<Sazba> s;
    db::DataSet d(p.okno->Spojeni);
    d.nastavSql(
        "SELECT SazbaDPH, SUM(CenaBezDPH), SUM(DPH), SUM(CenaCelkem) FROM Polozky WHERE "
        "Id_Faktura = ? AND PouzeText = 0 GROUP BY SazbaDPH ORDER BY SazbaDPH DESC",
        {id});
    d.otevri();
    for (int r = 0; r < d.pocetRadku(); ++r)
      s.push_back({d.hodnotaRadku(r, 0).toInt(), d.hodnotaRadku(r, 1).toDouble(),
                   d.hodnotaRadku(r, 2).toDouble(), d.hodnotaRadku(r, 3).toDouble()});
    return s;
  }
};

TEST_F(Doklady, AVatPayerPrintsEveryVariantWithTheVatSummaryAndThePaymentCode) {
  spust(true);
  const int id = faktura("20170001", "PP");
  p.okno->ZobrazFakturu(id, true);
  const double castka = p.hodnota("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble();
  const auto sazby = souhrn(id);
  ASSERT_EQ(sazby.size(), 3u);

  const struct {
    int kod;
    const char* nadpis;
    const char* oznaceni;
    bool ceny;
  } varianty[] = {
      {1, "FAKTURA-DAŇOVÝDOKLAD", "Číslofaktury", true},
      {2, "PROFORMAFAKTURA", "Číslofaktury", true},
      {3, "DAŇOVÝDOKLAD", "Číslodokladu", true},
      {4, "DOBROPIS", "Číslodokladu", true},
      {6, "DODACÍLIST", "Číslododacíholistu", false},
      {10, "CENOVÁNABÍDKA", "Kódnabídky", true},
  };
  for (const auto& v : varianty) {
    const QString jmeno = QString("varianta%1.pdf").arg(v.kod);
    const QString text = vytiskni(variantaTisku(v.kod), jmeno);
    const auto chyba = [&](const QString& co) {
      return QString("variant %1 lacks %2:\n%3").arg(v.kod).arg(co, text).toStdString();
    };
    EXPECT_TRUE(text.contains(u8(v.nadpis))) << chyba(u8(v.nadpis));
    EXPECT_TRUE(text.contains(u8(v.oznaceni))) << chyba(u8(v.oznaceni));
    EXPECT_TRUE(text.contains("20170001")) << chyba("the number");
    for (const char* kdo : {"PekárnaUČápas.r.o.", "Žluťoučkýkůňa.s.", "CZ27074358"})
      EXPECT_TRUE(text.contains(u8(kdo))) << chyba(u8(kdo));
    for (const char* polozka : {"Chlébkvasový", "Rohlíky", "DodánonaprovozovnuBrno"})
      EXPECT_TRUE(text.contains(u8(polozka))) << chyba(u8(polozka));
    if (v.ceny) {
      EXPECT_TRUE(text.contains(penize(castka))) << chyba("the total " + penize(castka));
    } else {
      EXPECT_FALSE(text.contains(penize(castka))) << chyba("no prices");
    }
    if (v.kod > 4) continue;
    for (const Sazba& s : sazby)
      for (double f : {s.zaklad, s.dph, s.celkem})
        if (f != 0) {
          EXPECT_TRUE(text.contains(penize(f)))
              << chyba(QString("%1 % figure %2").arg(s.sazba).arg(penize(f)));
        }
  }
  // The payment code on paper is the descriptor of the invoice, message included.
  const QString qr = PlatebniQR(nastaveni, castka, {}, "CZK", "20170001", u8("Děkujeme za nákup"));
  EXPECT_TRUE(qr.endsWith("*MSG:DEKUJEME ZA NAKUP")) << qr.toStdString();
  EXPECT_EQ(qrZPdf(vystup.filePath("varianta1.pdf"), vystup.path()).toStdString(),
            qr.toStdString());
}

TEST_F(Doklady, ANonPayerPrintsAPlainInvoiceAndACashInvoiceItsReceipt) {
  spust(false);
  const int id = faktura("20170002", "H");
  p.okno->ZobrazFakturu(id, true);
  const double castka = p.hodnota("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble();
  const QString text = vytiskni(p.okno->Akce_TiskFaktury, "faktura.pdf");
  EXPECT_TRUE(text.contains("FAKTURA")) << text.toStdString();
  EXPECT_FALSE(text.contains(u8("DAŇOVÝDOKLAD"))) << text.toStdString();
  EXPECT_TRUE(text.contains(penize(castka))) << text.toStdString();

  const QString doklad = vytiskni(p.okno->Akce_TiskPrijmovehoDokladu, "prijmovy.pdf");
  // 20 × 45.50 + 150 × 3.90 + 1500 with no VAT: 2995 in words.
  EXPECT_EQ(castka, 2995.0);
  for (const char* ocekavane :
       {"PŘÍJMOVÝPOKLADNÍDOKLAD", "20170002", "dvatisícedevětsetdevadesátpět", "Žluťoučkýkůňa.s."})
    EXPECT_TRUE(doklad.contains(u8(ocekavane))) << ocekavane << "\n" << doklad.toStdString();
}

// A credit note returns money: printed from the menu it carries no payment code and says
// what is to be returned, without a sign; so does an invoice whose total is negative.
TEST_F(Doklady, ACreditNoteAndANegativeTotalAskForNoPaymentAndSayWhatIsReturned) {
  spust(true);
  const int id = faktura("20170004", "PP");
  p.okno->ZobrazFakturu(id, true);
  const double castka = p.hodnota("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble();
  ASSERT_GT(castka, 0);
  const QString dobropis = vytiskni(variantaTisku(4), "dobropis.pdf");
  EXPECT_TRUE(dobropis.contains(u8("Kvrácení:") + penize(castka) + u8("Kč")))
      << dobropis.toStdString();
  for (const char* nema : {"QRPlatba", "kúhradě"})
    EXPECT_FALSE(dobropis.contains(u8(nema))) << nema << "\n" << dobropis.toStdString();
  EXPECT_EQ(qrZPdf(vystup.filePath("dobropis.pdf"), vystup.path()), "");

  p.sql("UPDATE Faktura SET Castka = -3025 WHERE Id = ?", {id});
  p.okno->ZobrazFakturu(id, true);
  const QString zaporna = vytiskni(p.okno->Akce_TiskFaktury, "zaporna.pdf");
  EXPECT_TRUE(zaporna.contains(u8("Kvrácení:3025,00Kč"))) << zaporna.toStdString();
  EXPECT_FALSE(zaporna.contains("-3025,00")) << zaporna.toStdString();
  EXPECT_FALSE(zaporna.contains("QRPlatba")) << zaporna.toStdString();
  EXPECT_EQ(qrZPdf(vystup.filePath("zaporna.pdf"), vystup.path()), "");
}

// A corrective document from the print menu: printed as an invoice, a tax document or a
// credit note it is the corrective tax document with both numbers and the reason, and no code.
TEST_F(Doklady, ACorrectiveDocumentPrintsAsOneFromTheMenu) {
  spust(true);
  const int puvodni = faktura("20170001", "PP");
  const int id = ZalozFakturu(p.okno->Spojeni, nastaveni, "OD20170001",
                              {{u8("Chléb kvasový"), -2, 45.5, 21, "CH1", "ks"}},
                              {{"Nazev1", u8("Žluťoučký kůň a.s.")},
                               {"Id_Opravovana", puvodni},
                               {"CisloOpravovane", "20170001"},
                               {"DuvodOpravy", u8("Vrácené zboží")},
                               {"DatumVystaveni", "2017-03-20"},
                               {"DatumPlneni", "2017-03-20"},
                               {"DatumSplatnosti", "2017-04-03"}});
  p.okno->ZobrazFakturu(id, true);
  const double castka = p.hodnota("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble();
  ASSERT_LT(castka, 0);
  for (const int kod : {1, 3, 4}) {
    const QString jmeno = QString("opravny%1.pdf").arg(kod);
    const QString text = vytiskni(variantaTisku(kod), jmeno);
    for (const char* ma :
         {"OPRAVNÝDAŇOVÝDOKLAD", "Číslodokladu:OD20170001",
          "Opravnýdaňovýdokladkdaňovémudokladuč.20170001", "Důvodopravy:Vrácenézboží", "Kvrácení:"})
      EXPECT_TRUE(text.contains(u8(ma))) << kod << " " << ma << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(penize(-castka))) << text.toStdString();
    for (const char* nema : {"DOBROPIS", "FAKTURA", "QR"})
      EXPECT_FALSE(text.contains(u8(nema))) << kod << " " << nema << "\n" << text.toStdString();
    EXPECT_EQ(qrZPdf(vystup.filePath(jmeno), vystup.path()), "");
  }
  // The shortcut prints the invoice variant: the same.
  EXPECT_TRUE(
      vytiskni(p.okno->Akce_TiskFaktury, "opravny.pdf").contains(u8("OPRAVNÝDAŇOVÝDOKLAD")));
}

// A VAT payer's invoice in euros without its rate: the print command says what to fill in and
// opens no report.
TEST_F(Doklady, AForeignInvoiceWithoutARateIsRefusedWithWhatToDo) {
  spust(true);
  const int id = faktura("20170005", "PP");
  p.sql("UPDATE Faktura SET Mena = ? WHERE Id = ?", {"EUR", id});
  p.okno->ZobrazFakturu(id, true);
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_TiskFaktury->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Faktura 20170005 je v měně EUR a daňový doklad v cizí měně musí uvádět DPH v "
               "korunách. Vyplňte v hlavičce faktury kurz (Kurz) a tiskněte znovu."));
}

TEST_F(Doklady, AReceiptIsRefusedForATransferAndForANegativeTotal) {
  spust(true);
  const int id = faktura("20170003", "PP");
  p.okno->ZobrazFakturu(id, true);
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_TiskPrijmovehoDokladu->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text, u8("Zadaná forma úhrady neodpovídá platbě v hotovosti."));

  p.sql("UPDATE Faktura SET FormaUhrady = 'h', Castka = -250 WHERE Id = ?", {id});
  p.okno->ZobrazFakturu(id, true);
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_TiskPrijmovehoDokladu->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Příjmový doklad nelze vytisknout: částka faktury -250 je záporná a slovy ji "
               "vyjádřit nelze."));
}

// An overdue invoice: the reminder from the print menu asks for what is left, with the days
// past due and the payment code, and the invoice remembers the day; a paid one is refused.
TEST_F(Doklady, AnOverdueInvoicePrintsAReminderAndRemembersTheDay) {
  spust(true);
  Hodiny::nastav(QDateTime(QDate(2017, 4, 20), QTime(9, 0)));
  const int id = faktura("20170001", "PP");
  p.sql("UPDATE Faktura SET Uhrada = 1000 WHERE Id = ?", {id});
  p.okno->ZobrazFakturu(id, true);
  const QString text = vytiskni(p.okno->Akce_TiskUpominky, "upominka.pdf");
  EXPECT_TRUE(text.contains(u8("UPOMÍNKA"))) << text.toStdString();
  EXPECT_TRUE(text.contains("20170001")) << text.toStdString();
  EXPECT_TRUE(text.contains(u8("22dní"))) << text.toStdString();
  const double zbyva = p.okno->Otevrena.hlavicka().penize("Castka") - 1000;
  EXPECT_TRUE(text.contains(penize(zbyva))) << text.toStdString();
  const QString qr = qrZPdf(vystup.filePath("upominka.pdf"), vystup.path());
  const auto am = QRegularExpression("\\*AM:([0-9.]+)\\*").match(qr);
  ASSERT_TRUE(am.hasMatch()) << qr.toStdString();
  EXPECT_DOUBLE_EQ(am.captured(1).toDouble(), zbyva) << qr.toStdString();
  EXPECT_EQ(p.okno->Otevrena.hlavicka().datum("PosledniUpominka"), QDate(2017, 4, 20));

  p.sql("UPDATE Faktura SET Uhrada = Castka WHERE Id = ?", {id});
  p.okno->ZobrazFakturu(id, true);
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_TiskUpominky->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text, u8("Faktura je uhrazena, upomínku nelze vytisknout."));
  Hodiny::nastav({});
}

// A bank statement from the menu: the payment that fits an invoice pays it, the one that fits
// none waits in the list and is assigned by hand to the invoice the user finds by its number.
TEST_F(Doklady, AStatementPaysAnInvoiceAndTheRestIsAssignedByHand) {
  spust(true);
  const int a = faktura("20170001", "PP");
  const int b = faktura("20170002", "PP");
  p.okno->ZobrazFakturu(a, true);
  const double castkaA = p.okno->Otevrena.hlavicka().penize("Castka");
  auto pohyb = [](const char* reference, double castka, const char* vs) {
    return QString(
               "<Ntry><Amt Ccy=\"CZK\">%1</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
               "<ValDt><Dt>2017-03-30</Dt></ValDt><AcctSvcrRef>%2</AcctSvcrRef>"
               "<NtryDtls><TxDtls><Refs><EndToEndId>VS%3</EndToEndId></Refs>"
               "<RltdPties><Dbtr><Nm>Žluťoučký kůň a.s.</Nm></Dbtr></RltdPties>"
               "</TxDtls></NtryDtls></Ntry>")
        .arg(QString::number(castka, 'f', 2), reference, vs);
  };
  const QString vypis = vystup.filePath("vypis.xml");
  {
    QFile f(vypis);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document "
             "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
             "<Id>7</Id><CreDtTm>2017-03-31T18:00:00</CreDtTm><Acct><Id><IBAN>"
             "CZ6508000000192000145399</IBAN></Id></Acct>" +
             pohyb("R-1", castkaA, "20170001") + pohyb("R-2", 100, "999") +
             "</Stmt></BkToCstmrStmt></Document>")
                .toUtf8());
  }
  QString souhrn;
  int cekajicich = -1;
  p.odpovidac
      .potom([&](QDialog& d) {
        qobject_cast<QFileDialog*>(&d)->selectFile(vypis);
        return int(QDialog::Accepted);
      })
      .potom([&](QDialog& d) {
        souhrn = d.findChild<QLabel*>("La_Souhrn")->text();
        cekajicich = d.findChild<QTableWidget*>("Tab_Pohyby")->rowCount();
        d.findChild<QPushButton*>("Tl_Priradit")->click();
        return int(QDialog::Accepted);
      })
      .potom([&](QDialog& d) {
        napis(d.findChild<QLineEdit*>("Ed_HledatFakturu"), "0002");
        return int(QDialog::Accepted);
      })
      .stiskni(QMessageBox::Ok);
  p.okno->Akce_ImportVypisu->trigger();
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
  EXPECT_TRUE(souhrn.contains(u8("uhrazeno faktur 1"))) << souhrn.toStdString();
  EXPECT_EQ(cekajicich, 1);
  EXPECT_TRUE(p.odpovidac.posledni().text.contains("20170002"))
      << p.odpovidac.posledni().text.toStdString();
  // The invoice shown has its payment at once.
  EXPECT_DOUBLE_EQ(p.okno->Otevrena.hlavicka().penize("Uhrada"), castkaA);
  EXPECT_EQ(p.okno->Otevrena.hlavicka().datum("DatumUhrady"), QDate(2017, 3, 30));
  db::DataSet d(p.okno->Spojeni);
  d.nastavSql("SELECT Uhrada FROM Faktura WHERE Id = ?", {b});
  d.otevri();
  EXPECT_DOUBLE_EQ(d.penize("Uhrada"), 100);

  // The same statement again changes nothing, and nothing waits any more.
  p.odpovidac
      .potom([&](QDialog& d) {
        qobject_cast<QFileDialog*>(&d)->selectFile(vypis);
        return int(QDialog::Accepted);
      })
      .potom([&](QDialog& d) {
        souhrn = d.findChild<QLabel*>("La_Souhrn")->text();
        EXPECT_TRUE(d.findChild<QLabel*>("La_Prazdno")->isVisibleTo(&d));
        return int(QDialog::Accepted);
      });
  p.okno->Akce_ImportVypisu->trigger();
  EXPECT_TRUE(souhrn.contains(u8("Nic se nezměnilo."))) << souhrn.toStdString();
}

}  // namespace
