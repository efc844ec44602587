// The exchange rate and reverse charge in the main window's header, from the keyboard: the
// rate fields of a foreign invoice, the CNB rate loaded through "..." from a local HTTP server
// standing in for the bank (never the internet) and from a list file, every failure said in
// Czech with nothing changed; the reverse-charge box and its legal basis, the refusals of the
// save and the items recounted, shown in the totals and the item editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QHash>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

#include "common/Chyba.h"
#include "common/Format.h"
#include "invoices/StahovaniKurzu.h"
#include "tests/ProgramVeSlozce.h"

namespace {

// The Czech literals in this file are UTF-8; converting them with fromUtf8 keeps their diacritics
// when they are compared with texts the program shows.
QString u8(const char* text) { return QString::fromUtf8(text); }

// The bank's list as it would come for 14 March 2024: the last one declared before, the 13th.
const char kListek[] =
    "13.03.2024 #51\n"
    "země|měna|množství|kód|kurz\n"
    "Austrálie|dolar|1|AUD|15,313\n"
    "EMU|euro|1|EUR|25,010\n"
    "Japonsko|jen|100|JPY|15,612\n"
    "USA|dolar|1|USD|22,905\n";

// An HTTP server on 127.0.0.1 in the test's own thread, answering as told; the program finds
// it through TARVION_KURZY_CNB_URL.
class ServerKurzu {
 public:
  // Listek answers 200 with the list body; Chyba404 answers 404 with an HTML page; Nesmysl answers
  // 200 with an HTML body that is no list. Mlci reads the request and never replies. Zavreno never
  // replies either, and is paired with zavri() so that no connection is made at all.
  enum class Odpoved { Listek, Chyba404, Nesmysl, Mlci, Zavreno };

  // Port 0 lets the system choose a free port, so parallel runs do not clash. The port is known
  // only once listen has succeeded, which is why the environment variable is set after it.
  ServerKurzu() {
    if (!server_.listen(QHostAddress::LocalHost, 0)) ADD_FAILURE() << "no local port";
    // Each accepted socket has its readyRead routed to cti; sockets from nextPendingConnection are
    // children of the QTcpServer and go with it.
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection())
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { cti(s); });
    });
    // The path ends in the same file name as the bank's address, so a request line reads like one
    // sent to the bank, e.g. "GET /kurzy/denni_kurz.txt?date=14.03.2024 HTTP/1.1".
    qputenv("TARVION_KURZY_CNB_URL", QByteArray("http://127.0.0.1:") +
                                         QByteArray::number(server_.serverPort()) +
                                         "/kurzy/denni_kurz.txt");
  }
  // Both variables are cleared so that later tests see the default address and limit, including a
  // limit a test set for itself.
  ~ServerKurzu() {
    qunsetenv("TARVION_KURZY_CNB_URL");
    qunsetenv("TARVION_KURZY_CNB_LIMIT_MS");
  }

  // Read only when a request is complete, so a test may change it between two downloads, as
  // TheCoresWaitGivesTheBodyOrTheReason does.
  Odpoved odpoved = Odpoved::Listek;
  // Nobody listens at the address any more: the connection is refused.
  void zavri() { server_.close(); }
  QByteArray listek = kListek;
  QStringList pozadavky;  // the request lines received

 private:
  // Bytes are gathered per socket until the blank line that ends the HTTP headers; only then is
  // the request line recorded and an answer written. A GET carries no body, so nothing after the
  // headers is awaited.
  void cti(QTcpSocket* s) {
    QByteArray& prijato = prijato_[s];
    prijato += s->readAll();
    // A request split over several reads waits here for the rest of its headers.
    if (!prijato.contains("\r\n\r\n")) return;
    pozadavky << QString::fromLatin1(prijato.left(prijato.indexOf("\r\n")));
    prijato.clear();
    QByteArray stav = "200 OK";
    QByteArray telo = listek;
    switch (odpoved) {
      case Odpoved::Mlci:
      case Odpoved::Zavreno:
        return;  // keeps the connection open and says nothing
      case Odpoved::Chyba404:
        stav = "404 Not Found";
        telo = "<html><body>Not Found</body></html>";
        break;
      case Odpoved::Nesmysl:
        telo = "<html><body>Údržba serveru</body></html>";
        break;
      case Odpoved::Listek:
        break;
    }
    // Content-Length is the body's size in bytes, so a UTF-8 body such as "Údržba serveru" is
    // counted with its multibyte letters. disconnectFromHost waits for the pending data to be
    // written before it closes.
    s->write("HTTP/1.1 " + stav + "\r\nContent-Type: text/plain; charset=UTF-8\r\n" +
             "Content-Length: " + QByteArray::number(telo.size()) +
             "\r\nConnection: close\r\n\r\n" + telo);
    s->disconnectFromHost();
  }

  QTcpServer server_;
  // Per-socket buffer of bytes not yet ending in a complete header block; entries are cleared
  // after each answer but stay in the hash.
  QHash<QTcpSocket*, QByteArray> prijato_;
};

// The download's wait, as exec() would run it: until the download ends.
int pockejNaStazeni(QDialog& d) {
  // The loop quits when the dialog finishes. If the download ended before this runs, the dialog is
  // already hidden and exec() is skipped, since it would otherwise wait for a finished signal that
  // never comes.
  QEventLoop smycka;
  QObject::connect(&d, &QDialog::finished, &smycka, &QEventLoop::quit);
  if (d.isVisible()) smycka.exec();
  return d.result();
}

// The program's day is fixed at 20 March 2024. The server is declared after p, so it is built
// after the program and destroyed before it, and its address is in the environment before spust
// starts the program.
struct SKurzem : ::testing::Test {
  ProgramVeSlozce p{QDate(2024, 3, 20)};
  ServerKurzu server;

  // A VAT payer (or not) with one open invoice in the currency, supplied on 14 March 2024,
  // with two taxed items and a text line.
  void spust(const char* mena, bool platce = true) {
    // Platce makes the company a VAT payer or not; the tests about reverse charge rely on it.
    p.ini(QByteArray("[Nastaveni]\r\nPlatce=") + (platce ? "1" : "0") +
          "\r\nTypVypoctuDPH=1\r\nZaokrouhlFakturu=2\r\nAktualniRok=2024\r\n");
    p.spust();
    p.sql(
        "INSERT INTO Faktura (Cislo, FormaUhrady, Mena, DatumPlneni, Castka) VALUES "
        "('20240001', 'PP', ?, '2024-03-14', 1283.33)",
        {mena});
    const char* polozky =
        "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, "
        "SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 0)";
    // Montáž is 1000 at 21 % (VAT 210, total 1210); Doprava is 2 × 33.33 = 66.66 at 10 % (VAT
    // 6.67, total 73.33). Together they give 1210 + 73.33 = 1283.33, the invoice's Castka. The
    // text line has no price.
    p.sql(polozky, {"Montáž", 1.0, 1000.0, 1000.0, 21, 210.0, 1210.0});
    p.sql(polozky, {"Doprava", 2.0, 33.33, 66.66, 10, 6.67, 73.33});
    p.sql("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PouzeText) VALUES (1, 'Pozn.', 1)");
    p.okno->ZobrazFakturu(1, true);
    // Keyboard clicks from QTest go to the focus widget, which needs an active window.
    QApplication::setActiveWindow(p.okno.get());
  }
  QWidget* fokus() const { return QApplication::focusWidget(); }
  // Reads the saved column from the database rather than the screen, telling what was stored apart
  // from what was only typed.
  QVariant ulozeno(const QString& sloupec) {
    return p.hodnota("SELECT " + sloupec + " FROM Faktura WHERE Id = 1");
  }
  // F4 in the rate, then Enter on the first choice (the network) or Down and Enter (a file).
  void nactiKurz(bool zeSouboru) {
    // F4 must open the PMenu_KurzCnb menu; its first entry downloads from the network and the
    // second reads a file.
    p.pole("DBEd_Kurz")->setFocus();
    QTest::keyClick(fokus(), Qt::Key_F4);
    auto* nabidka = p.najdi<QMenu>("PMenu_KurzCnb");
    ASSERT_TRUE(nabidka->isVisible());
    if (zeSouboru) QTest::keyClick(nabidka, Qt::Key_Down);
    QTest::keyClick(nabidka, Qt::Key_Return);
  }
  // A failed load must leave the header as it was: the three rate fields empty and nothing waiting
  // to be saved.
  void ocekavejBezKurzu() {
    EXPECT_EQ(p.pole("DBEd_Kurz")->text(), "");
    EXPECT_EQ(p.pole("DBEd_KurzMnozstvi")->text(), "");
    EXPECT_EQ(p.pole("DBEd_DatumKurzu")->text(), "");
    EXPECT_FALSE(p.okno->Otevrena.maNeulozeneZmeny());
  }
  QString souborListku(const QByteArray& obsah) {
    // The list is written as raw bytes into the program's folder, and the path is returned for the
    // file dialog to select.
    const QString cesta = p.cesta("denni_kurz.txt");
    QFile f(cesta);
    f.open(QIODevice::WriteOnly);
    f.write(obsah);
    return cesta;
  }
  static SkriptovanyOdpovidac::Odpoved vyberSoubor(const QString& cesta) {
    // Any dialog that is not a QFileDialog is rejected; the file dialog must be one for opening,
    // and it is given the path and accepted.
    return [cesta](QDialog& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&d);
      if (!dialog) return int(QDialog::Rejected);
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
      dialog->selectFile(cesta);
      return int(QDialog::Accepted);
    };
  }
};

// The bank's address as it publishes the list of a day, unless the environment says another.
TEST(StahovaniKurzu, TheBanksAddressOfTheDaysList) {
  // Unset first so the default address is checked even if another test left the variable set; the
  // day goes into the query as dd.MM.yyyy.
  qunsetenv("TARVION_KURZY_CNB_URL");
  EXPECT_EQ(AdresaKurzovnihoListku(QDate(2024, 3, 4)).toString(),
            "https://www.cnb.cz/cs/financni-trhy/devizovy-trh/kurzy-devizoveho-trhu/"
            "kurzy-devizoveho-trhu/denni_kurz.txt?date=04.03.2024");
  qunsetenv("TARVION_KURZY_CNB_LIMIT_MS");
  // Without the variable the limit is 10000 ms; the variable overrides it.
  EXPECT_EQ(LimitStahovaniKurzu(), 10000);
  qputenv("TARVION_KURZY_CNB_LIMIT_MS", "250");
  EXPECT_EQ(LimitStahovaniKurzu(), 250);
  qunsetenv("TARVION_KURZY_CNB_LIMIT_MS");
}

// The core's own wait, without a window: the body as sent, or the reason thrown.
TEST(StahovaniKurzu, TheCoresWaitGivesTheBodyOrTheReason) {
  ServerKurzu server;
  EXPECT_EQ(StahniKurzovniListek(QDate(2024, 12, 31)), QByteArray(kListek));
  ASSERT_EQ(server.pozadavky.size(), 1);
  // The trailing space checks that the date ends the query, right before " HTTP/1.1".
  EXPECT_TRUE(server.pozadavky[0].contains("?date=31.12.2024 "))
      << server.pozadavky[0].toStdString();
  server.odpoved = ServerKurzu::Odpoved::Chyba404;
  try {
    StahniKurzovniListek(QDate(2024, 12, 31));
    ADD_FAILURE() << "downloaded";
  } catch (const Chyba& chyba) {
    EXPECT_EQ(chyba.text(), u8("Kurzovní lístek ČNB nebyl stažen. Server ČNB odmítl žádost "
                               "(HTTP 404)."));
  }
  server.odpoved = ServerKurzu::Odpoved::Mlci;
  try {
    // A 200 ms limit passed directly shows in the reason as "0,2 s", with a decimal comma.
    StahniKurzovniListek(QDate(2024, 12, 31), 200);
    ADD_FAILURE() << "downloaded";
  } catch (const Chyba& chyba) {
    EXPECT_EQ(chyba.text(), u8("Kurzovní lístek ČNB nebyl stažen. Server ČNB neodpověděl do "
                               "0,2 s."));
  }
}

TEST_F(SKurzem, TheRateIsOffInKorunyAndOnOnceTheCurrencyIsForeign) {
  spust("CZK");
  for (const char* nazev : {"DBEd_Kurz", "DBEd_KurzMnozstvi", "DBEd_DatumKurzu", "Tl_KurzCnb"})
    EXPECT_FALSE(p.najdi(nazev)->isEnabled()) << nazev;
  EXPECT_TRUE(p.najdi("Panel_Kurz")->toolTip().contains(u8("jen u faktury v cizí měně")));
  // F4 in the disabled rate offers nothing.
  auto* mena = p.pole("DBEd_Mena");
  mena->setFocus();
  mena->selectAll();
  // The rate fields come on as soon as a foreign currency is typed, before any save.
  napis(fokus(), "EUR");
  for (const char* nazev : {"DBEd_Kurz", "DBEd_KurzMnozstvi", "DBEd_DatumKurzu", "Tl_KurzCnb"})
    EXPECT_TRUE(p.najdi(nazev)->isEnabled()) << nazev;
  // Enter walks from the currency into the rate.
  QTest::keyClick(fokus(), Qt::Key_Return);
  EXPECT_EQ(fokus(), p.pole("DBEd_Kurz"));
}

TEST_F(SKurzem, ARateTypedWithACommaIsStoredWithItsUnitsAndShownWithThreeDecimals) {
  spust("EUR");
  p.pole("DBEd_Kurz")->setFocus();
  // The units field fills with 1 as soon as a rate is typed.
  napis(fokus(), "24,3");
  EXPECT_EQ(p.pole("DBEd_KurzMnozstvi")->text(), "1") << "the default units";
  QTest::keyClick(fokus(), Qt::Key_Return);
  EXPECT_EQ(fokus(), p.pole("DBEd_KurzMnozstvi"));
  // After Enter the rate is shown with three decimals: "24,3" becomes "24,300".
  EXPECT_EQ(p.pole("DBEd_Kurz")->text(), "24,300");
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(ulozeno("Kurz").toDouble(), 24.3);
  EXPECT_EQ(ulozeno("KurzMnozstvi").toInt(), 1);

  // Text that is no number stops the save with the reason, and stays to be mended.
  p.pole("DBEd_Kurz")->setFocus();
  p.pole("DBEd_Kurz")->selectAll();
  napis(fokus(), "24,3x");
  // Queues Ok for the message box the refused save will show; exactly one dialog must appear.
  p.odpovidac.stiskni(QMessageBox::Ok);
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(p.odpovidac.zobrazene().size(), 1u);
  EXPECT_EQ(p.pole("DBEd_Kurz")->text(), "24,3x");
  EXPECT_TRUE(p.okno->Otevrena.maNeulozeneZmeny());
  EXPECT_DOUBLE_EQ(ulozeno("Kurz").toDouble(), 24.3);
}

TEST_F(SKurzem, TheCnbRateOfTheDayOfSupplyLandsInTheHeader) {
  spust("EUR");
  EXPECT_TRUE(p.pole("DBEd_Kurz")->toolTip().contains("F4"));
  // Counts the download dialogs and waits for each one as exec() would.
  int stazeni = 0;
  p.odpovidac.potom([&](QDialog& d) {
    ++stazeni;
    return pockejNaStazeni(d);
  });
  nactiKurz(false);
  EXPECT_EQ(stazeni, 1);
  EXPECT_EQ(p.odpovidac.zobrazene().back().nazev, "StahovaniKurzu");
  ASSERT_EQ(server.pozadavky.size(), 1);
  // The request asks for the day of supply, 14.03.2024. The list that comes back is declared on
  // 13.03.2024, so that day becomes DatumKurzu, shown without leading zeros.
  EXPECT_EQ(server.pozadavky[0], "GET /kurzy/denni_kurz.txt?date=14.03.2024 HTTP/1.1");
  EXPECT_EQ(p.pole("DBEd_Kurz")->text(), "25,010");
  EXPECT_EQ(p.pole("DBEd_KurzMnozstvi")->text(), "1");
  EXPECT_EQ(p.pole("DBEd_DatumKurzu")->text(), "13.3.2024") << "the day of the list";
  // Loaded into the header like typing: saved with it.
  EXPECT_TRUE(p.okno->Otevrena.maNeulozeneZmeny());
  p.okno->Akce_UlozitFakturu->trigger();
  EXPECT_DOUBLE_EQ(ulozeno("Kurz").toDouble(), 25.01);
  EXPECT_EQ(ulozeno("DatumKurzu").toString().left(10), "2024-03-13");
}

// nazev names the instantiated test; zprava is a part the warning text must contain.
struct PripadSelhani {
  const char* nazev;
  ServerKurzu::Odpoved odpoved;
  const char* mena;
  const char* zprava;
};

class SelhaniStazeni : public SKurzem, public ::testing::WithParamInterface<PripadSelhani> {};

TEST_P(SelhaniStazeni, IsSaidInCzechAndChangesNothing) {
  const PripadSelhani& c = GetParam();
  server.odpoved = c.odpoved;
  // A 300 ms limit keeps the silent case from waiting the default 10 s; the message must say "0,3
  // s".
  if (c.odpoved == ServerKurzu::Odpoved::Mlci) qputenv("TARVION_KURZY_CNB_LIMIT_MS", "300");
  // Closed before spust, so the connection is refused and no request line is ever recorded, hence
  // 0 requests below.
  if (c.odpoved == ServerKurzu::Odpoved::Zavreno) server.zavri();
  spust(c.mena);
  // Queues the wait for the download dialog, then Ok for the warning, which makes the two dialogs
  // checked below.
  p.odpovidac.potom(pockejNaStazeni).stiskni(QMessageBox::Ok);
  nactiKurz(false);
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 2u);
  const ZobrazenyDialog& zprava = p.odpovidac.posledni();
  EXPECT_EQ(zprava.titulek, u8("Kurz ČNB"));
  EXPECT_EQ(zprava.ikona, QMessageBox::Warning);
  EXPECT_TRUE(zprava.text.contains(u8(c.zprava))) << zprava.text.toStdString();
  EXPECT_TRUE(zprava.text.contains(u8("Kurz faktury zůstal beze změny.")));
  ocekavejBezKurzu();
  EXPECT_EQ(server.pozadavky.size(), c.odpoved == ServerKurzu::Odpoved::Zavreno ? 0 : 1);
}

// The last argument names each case after its nazev. ChybiMena asks for GBP, which kListek does
// not contain.
INSTANTIATE_TEST_SUITE_P(
    Pripady, SelhaniStazeni,
    ::testing::Values(PripadSelhani{"BezSpojeni", ServerKurzu::Odpoved::Zavreno, "EUR",
                                    "Nelze se spojit se serverem ČNB"},
                      PripadSelhani{"Http404", ServerKurzu::Odpoved::Chyba404, "EUR",
                                    "Server ČNB odmítl žádost (HTTP 404)."},
                      PripadSelhani{"Nesmysl", ServerKurzu::Odpoved::Nesmysl, "EUR",
                                    "Kurzovní lístek ČNB nelze přečíst."},
                      PripadSelhani{"ChybiMena", ServerKurzu::Odpoved::Listek, "GBP",
                                    "Kurzovní lístek ČNB ze dne 13.03.2024 neobsahuje měnu „GBP“."},
                      PripadSelhani{"Neodpovida", ServerKurzu::Odpoved::Mlci, "EUR",
                                    "Server ČNB neodpověděl do 0,3 s."}),
    [](const ::testing::TestParamInfo<PripadSelhani>& i) { return std::string(i.param.nazev); });

TEST_F(SKurzem, StornoStopsTheDownloadWithoutAWord) {
  // The server stays silent, so without Storno the download would run to the default 10 s limit.
  server.odpoved = ServerKurzu::Odpoved::Mlci;
  spust("EUR");
  p.odpovidac.potom([&](QDialog& d) {
    // Once the bank has the request, the user gives up waiting.
    QEventLoop smycka;
    while (server.pozadavky.isEmpty()) smycka.processEvents(QEventLoop::WaitForMoreEvents);
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Storno"), Qt::LeftButton);
    return d.result();
  });
  nactiKurz(false);
  // Only the download dialog was shown: Storno brings no warning.
  EXPECT_EQ(p.odpovidac.zobrazene().size(), 1u) << "no message after Storno";
  ocekavejBezKurzu();
}

TEST_F(SKurzem, WithoutADayOfSupplyTheUserIsToldToFillItIn) {
  spust("EUR");
  // With no day of supply there is no date to ask the bank for, so no request may be sent.
  p.sql("UPDATE Faktura SET DatumPlneni = NULL");
  p.okno->ZobrazFakturu(1, true);
  p.odpovidac.stiskni(QMessageBox::Ok);
  nactiKurz(false);
  EXPECT_TRUE(p.odpovidac.posledni().text.contains(u8("vyplňte datum plnění")));
  EXPECT_TRUE(server.pozadavky.isEmpty());
}

TEST_F(SKurzem, TheRateComesFromAListFileToo) {
  // JPY is quoted per 100 units in the list, so the rate comes with 100 in the units field.
  spust("JPY");
  p.odpovidac.potom(vyberSoubor(souborListku(kListek)));
  nactiKurz(true);
  EXPECT_EQ(p.odpovidac.posledni().nazev, "Dlg_KurzovniListek");
  EXPECT_EQ(p.pole("DBEd_Kurz")->text(), "15,612");
  EXPECT_EQ(p.pole("DBEd_KurzMnozstvi")->text(), "100");
  EXPECT_EQ(p.pole("DBEd_DatumKurzu")->text(), "13.3.2024");
  EXPECT_TRUE(server.pozadavky.isEmpty()) << "a file needs no network";
}

// The list is relabelled as declared on 15 March, after the 14 March supply. Answering No leaves
// the header unchanged; answering Yes takes the list and its date.
TEST_F(SKurzem, AListDeclaredAfterTheDayOfSupplyIsUsedOnlyWhenConfirmed) {
  spust("EUR");
  const QString cesta =
      souborListku(QByteArray(kListek).replace("13.03.2024 #51", "15.03.2024 #53"));
  p.odpovidac.potom(vyberSoubor(cesta)).stiskni(QMessageBox::No);
  nactiKurz(true);
  EXPECT_TRUE(
      p.odpovidac.posledni().text.contains(u8("je ze dne 15.03.2024, po dni plnění "
                                              "14.03.2024")))
      << p.odpovidac.posledni().text.toStdString();
  ocekavejBezKurzu();
  p.odpovidac.potom(vyberSoubor(cesta)).stiskni(QMessageBox::Yes);
  nactiKurz(true);
  EXPECT_EQ(p.pole("DBEd_DatumKurzu")->text(), "15.3.2024");
}

TEST_F(SKurzem, ABrokenListFileIsSaidAndChangesNothing) {
  spust("EUR");
  // A header and no rate rows; the message names the file before the reason.
  p.odpovidac.potom(vyberSoubor(souborListku("13.03.2024 #51\nzemě|měna|kód\n")))
      .stiskni(QMessageBox::Ok);
  nactiKurz(true);
  EXPECT_TRUE(
      p.odpovidac.posledni().text.startsWith(u8("Soubor „denni_kurz.txt“: Kurzovní "
                                                "lístek ČNB nelze přečíst.")))
      << p.odpovidac.posledni().text.toStdString();
  ocekavejBezKurzu();
}

// --- Reverse charge ---

TEST_F(SKurzem, ReverseChargeByKeyboardRefusedWithoutDicThenRecountsTheItems) {
  // A payer invoice in CZK: the box is shown and its basis combo is disabled with nothing chosen
  // (index -1).
  spust("CZK");
  auto* box = p.najdi<QCheckBox>("ChBox_PrenesenaDan");
  auto* zakon = p.najdi<QComboBox>("DBCBox_ZakonPrenesene");
  ASSERT_TRUE(box->isVisible());
  EXPECT_TRUE(box->toolTip().contains(u8("Daň odvede zákazník")));
  EXPECT_FALSE(zakon->isEnabled());
  EXPECT_EQ(zakon->currentIndex(), -1);

  box->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Space);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(p.okno->Otevrena.maNeulozeneZmeny());
  ASSERT_TRUE(zakon->isEnabled());
  QTest::keyClick(fokus(), Qt::Key_Return);
  EXPECT_EQ(fokus(), zakon);
  // Down picks the first basis, index 0, which the header stores as ZakonPrenesene 1.
  QTest::keyClick(fokus(), Qt::Key_Down);
  EXPECT_EQ(zakon->currentIndex(), 0);
  EXPECT_EQ(p.okno->Otevrena.hlavicka().cele("ZakonPrenesene"), 1);

  // No customer DIČ: refused, and what was set stays on screen.
  p.odpovidac.stiskni(QMessageBox::Ok);
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("U faktury s přenesenou daňovou povinností musí být vyplněno DIČ odběratele."));
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(zakon->currentIndex(), 0);
  EXPECT_TRUE(p.okno->Otevrena.maNeulozeneZmeny());
  EXPECT_EQ(ulozeno("PrenesenaDan").toInt(), 0);

  p.pole("DBEd_DIC")->setFocus();
  napis(fokus(), "CZ12345678");
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ulozeno("PrenesenaDan").toInt(), 1);
  EXPECT_EQ(ulozeno("ZakonPrenesene").toInt(), 1);
  // With the tax passed to the customer the items lose their VAT: 1000 + 66.66 = 1066.66, and the
  // items' DPH sums to 0.
  EXPECT_DOUBLE_EQ(ulozeno("Castka").toDouble(), 1066.66);
  EXPECT_EQ(p.najdi<QLabel>("DB_Castka")->text(), FormatPenize(1066.66));
  EXPECT_EQ(p.najdi<QLabel>("La_SADPH")->text(), "0,00");
  EXPECT_EQ(p.najdi<QLabel>("La_SACelkem")->text(), "1066,66");
  EXPECT_EQ(p.najdi<QLabel>("La_CelkemFaktura")->text(), "1066,66");
  EXPECT_EQ(p.hodnota("SELECT SUM(DPH) FROM Polozky").toDouble(), 0.0);

  // Off again: the VAT comes back as counted at the rates.
  box->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Space);
  EXPECT_FALSE(zakon->isEnabled());
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ulozeno("PrenesenaDan").toInt(), 0);
  // Turned off, the VAT returns at the rates, 210 + 6.67 = 216.67, and the total is back at
  // 1283.33.
  EXPECT_DOUBLE_EQ(ulozeno("Castka").toDouble(), 1283.33);
  EXPECT_EQ(p.najdi<QLabel>("La_SADPH")->text(), "216,67");
}

TEST_F(SKurzem, ReverseChargeNeedsABasisAndTheItemEditorShowsNoVat) {
  spust("EUR");
  // A foreign DIČ is set straight in the database, and the invoice is shown again to pick it up.
  p.sql("UPDATE Faktura SET DIC = 'DE123456789'");
  p.okno->ZobrazFakturu(1, true);
  p.najdi("ChBox_PrenesenaDan")->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Space);
  p.odpovidac.stiskni(QMessageBox::Ok);
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(p.odpovidac.posledni().text, u8("Vyberte zákonný důvod přenesení daňové povinnosti."));
  auto* zakon = p.najdi<QComboBox>("DBCBox_ZakonPrenesene");
  zakon->setFocus();
  // Two Downs reach index 1, stored as ZakonPrenesene 2.
  QTest::keyClick(fokus(), Qt::Key_Down);
  QTest::keyClick(fokus(), Qt::Key_Down);
  EXPECT_EQ(zakon->currentText(), u8("služba plátci DPH v jiném státě EU"));
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ulozeno("ZakonPrenesene").toInt(), 2);

  // A new item: its VAT is the customer's, nothing to type in it.
  QString dph, celkem;
  bool jenCteni = false;
  // The item editor is walked by keyboard. Its VAT field must be read-only and show 0,00, so the
  // invoice grows by 500 alone: 1066.66 + 500 = 1566.66.
  p.odpovidac.potom([&](QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    // Description, quantity and price by Enter, as the user walks the editor.
    for (const char* text : {"Konzultace", "", "1", "500"}) {
      napis(QApplication::focusWidget(), QString::fromUtf8(text));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "DBEd_CenaBezDPH");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to the rate
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // to the VAT, computed
    jenCteni = d.findChild<QLineEdit*>("DBEd_DPH")->isReadOnly();
    dph = d.findChild<QLineEdit*>("DBEd_DPH")->text();
    celkem = d.findChild<QLineEdit*>("DBEd_CenaCelkem")->text();
    const int vysledek = stiskniOk(d);
    QApplication::setActiveWindow(p.okno.get());
    return vysledek;
  });
  p.okno->Akce_NovaPolozka->trigger();
  EXPECT_TRUE(jenCteni);
  EXPECT_EQ(dph, "0,00");
  EXPECT_EQ(celkem, "500,00");
  EXPECT_DOUBLE_EQ(ulozeno("Castka").toDouble(), 1566.66);
}

TEST_F(SKurzem, ADatabaseThatCanOnlyBeReadShowsTheRateAndTheFlagButChangesNeither) {
  spust("EUR");
  p.sql(
      "UPDATE Faktura SET Kurz = 25.01, KurzMnozstvi = 1, DatumKurzu = '2024-03-13', "
      "PrenesenaDan = 1, ZakonPrenesene = 3, DIC = 'DE123456789'");
  // The window is closed before the file loses write permission, so the restarted program opens
  // the database read-only.
  p.okno.reset();
  QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::ReadGroup);
  p.odpovidac.stiskni(QMessageBox::Ok);  // said at start
  p.spust();
  p.okno->ZobrazFakturu(1, true);
  QApplication::setActiveWindow(p.okno.get());
  EXPECT_EQ(p.pole("DBEd_Kurz")->text(), "25,010");
  EXPECT_TRUE(p.pole("DBEd_Kurz")->isReadOnly());
  EXPECT_TRUE(p.pole("DBEd_KurzMnozstvi")->isReadOnly());
  EXPECT_FALSE(p.najdi("Tl_KurzCnb")->isEnabled());
  auto* box = p.najdi<QCheckBox>("ChBox_PrenesenaDan");
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(box->isEnabled());
  auto* zakon = p.najdi<QComboBox>("DBCBox_ZakonPrenesene");
  // ZakonPrenesene 3 shows as index 2, one below the stored value.
  EXPECT_EQ(zakon->currentIndex(), 2);
  EXPECT_FALSE(zakon->isEnabled());
  // F4 in the rate offers nothing to change it with.
  p.pole("DBEd_Kurz")->setFocus();
  QTest::keyClick(fokus(), Qt::Key_F4);
  // No menu appears, and the invoice has nothing waiting to be saved.
  EXPECT_FALSE(p.najdi<QMenu>("PMenu_KurzCnb")->isVisible());
  EXPECT_FALSE(p.okno->Otevrena.maNeulozeneZmeny());
}

TEST_F(SKurzem, ANonPayerHasNoReverseCharge) {
  // A non-payer invoice shows neither the reverse-charge box nor its basis.
  spust("CZK", false);
  EXPECT_FALSE(p.najdi("ChBox_PrenesenaDan")->isVisible());
  EXPECT_FALSE(p.najdi("DBCBox_ZakonPrenesene")->isVisible());
}

}  // namespace
