// The SEPA credit transfer code of an invoice in euros: the payload line by line, when there
// is none, its size, and the symbol the program draws read back with zbarimg.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "documents/SepaQr.h"
#include "report/KodQr.h"
#include "report/Strana.h"
#include "settings/Nastaveni.h"

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

const char* const kJmeno = "Truhlářství Novák s.r.o.";
// Cut at 70 characters between "Š" and "ť"; the table gives it also with its letters written
// as a plain letter and its accent, as some keyboards and copied texts have them.
const char* const kDlouheJmeno =
    "Zemědělské obchodní družstvo Žďár nad Sázavou, výroba a prodej krmiv Šťáhlavy";

TNastaveni dodavatel(const QString& jmeno = u8(kJmeno), const char* ucet = "19-2000145399",
                     const char* kod = "0800", const char* iban = "", const char* bic = "") {
  TNastaveni n;
  n.NazevSubjektu = jmeno;
  n.CisloUctu = ucet;
  n.SmerovyKod = kod;
  n.IBAN = iban;
  n.BIC = bic;
  return n;
}

struct PripadSepa {
  const char* popis;
  TNastaveni nastaveni;
  QVariant castka;
  QVariant uhrada;
  const char* mena;
  const char* vs;
  QString zprava;
  const char* ocekavano;
};

void PrintTo(const PripadSepa& p, std::ostream* os) { *os << p.popis; }

class SepaQRTest : public ::testing::TestWithParam<PripadSepa> {};

TEST_P(SepaQRTest, PresnyObsahKodu) {
  const PripadSepa& p = GetParam();
  const QString qr = SepaQR(p.nastaveni, p.castka, p.uhrada, u8(p.mena), u8(p.vs), p.zprava);
  EXPECT_EQ(qr, u8(p.ocekavano));
  EXPECT_LE(qr.toUtf8().size(), kSepaQRNejvicBajtu);
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, SepaQRTest,
    ::testing::Values(
        PripadSepa{"celá eura",
                   dodavatel(),
                   1500.0,
                   {},
                   "EUR",
                   "20240001",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR1500.00\n\n\nVS 20240001"},
        PripadSepa{"centy a BIC",
                   dodavatel(u8(kJmeno), "19-2000145399", "0800", "", "gibaczpx"),
                   1234.5,
                   {},
                   "EUR",
                   "20240002",
                   u8("Okna do kuchyně"),
                   "BCD\n002\n1\nSCT\nGIBACZPX\nTruhlářství Novák s.r.o.\n"
                   "CZ6508000000192000145399\nEUR1234.50\n\n\nVS 20240002 Okna do kuchyně"},
        PripadSepa{"BIC s pobočkou a mezerou",
                   dodavatel(u8(kJmeno), "19-2000145399", "0800", "", "GIBA CZPX XXX"),
                   7.0,
                   {},
                   "EUR",
                   "3",
                   {},
                   "BCD\n002\n1\nSCT\nGIBACZPXXXX\nTruhlářství Novák s.r.o.\n"
                   "CZ6508000000192000145399\nEUR7.00\n\n\nVS 3"},
        PripadSepa{"chybný BIC vynechán",
                   dodavatel(u8(kJmeno), "19-2000145399", "0800", "", "GIBA-CZ"),
                   7.0,
                   {},
                   "EUR",
                   "3",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR7.00\n\n\nVS 3"},
        PripadSepa{"zbytek po částečné úhradě",
                   dodavatel(),
                   1234.50,
                   234.40,
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR1000.10\n\n\nVS 8"},
        PripadSepa{"centy beze zbytku",
                   dodavatel(),
                   100.10,
                   0.10,
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR100.00\n\n\nVS 8"},
        PripadSepa{"méně než euro",
                   dodavatel(),
                   0.5,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR0.50\n\n\nVS 8"},
        PripadSepa{"nejmenší částka",
                   dodavatel(),
                   0.01,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR0.01\n\n\nVS 8"},
        PripadSepa{"desetitisíciny na centy",
                   dodavatel(),
                   12.3456,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR12.35\n\n\nVS 8"},
        PripadSepa{"největší částka",
                   dodavatel(),
                   999999999.99,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR999999999.99\n\n\nVS 8"},
        PripadSepa{"měna malými písmeny",
                   dodavatel(),
                   10.0,
                   {},
                   " eur ",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR10.00\n\n\nVS 8"},
        PripadSepa{"bez symbolu a zprávy: prázdné řádky na konci vynechány",
                   dodavatel(),
                   10.0,
                   {},
                   "EUR",
                   "",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR10.00"},
        PripadSepa{"jen zpráva",
                   dodavatel(),
                   10.0,
                   {},
                   "EUR",
                   " ",
                   u8("Záloha"),
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR10.00\n\n\nZáloha"},
        PripadSepa{"jen IBAN z nastavení",
                   dodavatel(u8(kJmeno), "", "", "mt84 malt 0110 0001 2345 mtlc ast0 01s"),
                   10.0,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nMT84MALT011000012345MTLCAST001S\n"
                   "EUR10.00\n\n\nVS 8"},
        PripadSepa{"dlouhé jméno",
                   dodavatel(u8(kDlouheJmeno)),
                   10.0,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nZemědělské obchodní družstvo Žďár nad Sázavou, výroba a "
                   "prodej krmiv Š\nCZ6508000000192000145399\nEUR10.00\n\n\nVS 8"},
        PripadSepa{"dlouhé jméno s rozloženými písmeny",
                   dodavatel(u8(kDlouheJmeno).normalized(QString::NormalizationForm_D)),
                   10.0,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nZemědělské obchodní družstvo Žďár nad Sázavou, výroba a "
                   "prodej krmiv Š\nCZ6508000000192000145399\nEUR10.00\n\n\nVS 8"},
        PripadSepa{"jméno s řádky a mezerami",
                   dodavatel(u8("  Truhlářství\r\nNovák\ts.r.o.\n")),
                   10.0,
                   {},
                   "EUR",
                   "8",
                   {},
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR10.00\n\n\nVS 8"},
        PripadSepa{"dlouhá zpráva",
                   dodavatel(),
                   10.0,
                   {},
                   "EUR",
                   "20240118",
                   u8("Dodávka dřevěných oken a dveří podle objednávky č. 2024/118 ze dne 3. "
                      "června, montáž, doprava, likvidace starých výrobků, vyčištění staveniště"),
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR10.00\n\n\nVS 20240118 Dodávka dřevěných oken a dveří podle objednávky č. "
                   "2024/118 ze dne 3. června, montáž, doprava, likvidace starých výrobků, vyčišt"},
        PripadSepa{"zalomení řádků a řídicí znaky ve zprávě",
                   dodavatel(),
                   10.0,
                   {},
                   "EUR",
                   "7",
                   u8("Faktura za\r\nopravu\nstře\xc2\xad"
                      "chy\t(záloha)\x01\xe2\x80\xa8konec\n"),
                   "BCD\n002\n1\nSCT\n\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
                   "EUR10.00\n\n\nVS 7 Faktura za opravu střechy (záloha) konec"},
        PripadSepa{"koruny", dodavatel(), 10.0, {}, "CZK", "8", {}, ""},
        PripadSepa{"bez měny", dodavatel(), 10.0, {}, "", "8", {}, ""},
        PripadSepa{"zaplaceno celé", dodavatel(), 1234.50, 1234.50, "EUR", "8", {}, ""},
        PripadSepa{"přeplaceno", dodavatel(), 1234.50, 2000.0, "EUR", "8", {}, ""},
        PripadSepa{"zbývá méně než půl centu", dodavatel(), 10.0049, 10.0, "EUR", "8", {}, ""},
        PripadSepa{"nulová částka", dodavatel(), 0.0, {}, "EUR", "8", {}, ""},
        PripadSepa{"bez částky", dodavatel(), QVariant(), {}, "EUR", "8", {}, ""},
        PripadSepa{"záporná částka", dodavatel(), -250.0, {}, "EUR", "8", {}, ""},
        PripadSepa{"miliarda", dodavatel(), 1000000000.0, {}, "EUR", "8", {}, ""},
        PripadSepa{"nad největší částku po zaokrouhlení",
                   dodavatel(),
                   999999999.996,
                   {},
                   "EUR",
                   "8",
                   {},
                   ""},
        PripadSepa{"částka mimo rozsah", dodavatel(), 1e19, {}, "EUR", "8", {}, ""},
        PripadSepa{"neplatný účet",
                   dodavatel(u8(kJmeno), "19-2000145398", "0800"),
                   10.0,
                   {},
                   "EUR",
                   "8",
                   {},
                   ""},
        PripadSepa{"neplatný IBAN",
                   dodavatel(u8(kJmeno), "", "", "CZ6608000000192000145399"),
                   10.0,
                   {},
                   "EUR",
                   "8",
                   {},
                   ""},
        PripadSepa{"žádný účet", dodavatel(u8(kJmeno), "", ""), 10.0, {}, "EUR", "8", {}, ""},
        PripadSepa{"bez jména dodavatele", dodavatel(u8(" \n ")), 10.0, {}, "EUR", "8", {}, ""}));

// The longest name and account with texts whose letters take one to four bytes, and a letter
// with an accent that has no single character (q and an acute): the message is cut to the code's
// size, between whole letters, and no shorter than it must be.
TEST(SepaQR, NejvysTolikBajtuKolikKodUnese) {
  const QString jmeno = QString(70, QChar(0x017E));  // ž, two bytes
  const TNastaveni n =
      dodavatel(jmeno, "", "", "LC95HEMM00010001001200120002301512", "GIBACZPXXXX");
  for (const QString& pismeno :
       {QStringLiteral("x"), u8("ž"), u8("€"), u8("\xf0\x9f\x98\x80"), u8("q\xcc\x81")}) {
    QString zprava;
    for (int i = 0; i < 140; ++i) zprava += pismeno;
    const QString qr = SepaQR(n, 999999999.99, {}, "EUR", "1234567890", zprava);
    const QByteArray bajty = qr.toUtf8();
    EXPECT_LE(bajty.size(), kSepaQRNejvicBajtu) << pismeno.toStdString();
    // What is written reads back as itself: no letter split in its bytes or its accents.
    EXPECT_EQ(QString::fromUtf8(bajty), qr);
    const QStringList radky = qr.split(u'\n');
    ASSERT_EQ(radky.size(), 11) << qr.toStdString();
    EXPECT_EQ(radky[5], jmeno);
    const QString text = radky[10];
    ASSERT_TRUE(text.startsWith("VS 1234567890 " + pismeno)) << text.toStdString();
    EXPECT_EQ((text.size() - 14) % pismeno.size(), 0) << text.toStdString();
    EXPECT_LE(text.toUcs4().size(), 140);
    // One more letter would not have fitted.
    const bool vejdeSeDalsi = text.toUcs4().size() + (pismeno.toUcs4().size()) <= 140 &&
                              bajty.size() + pismeno.toUtf8().size() <= kSepaQRNejvicBajtu;
    EXPECT_FALSE(vejdeSeDalsi) << pismeno.toStdString() << ": " << bajty.size() << " bytes";
  }
}

// The symbol as a picture: modules of four pixels, a quiet zone of four modules.
QString prectiSymbol(const report::MaticeQr& m) {
  constexpr int kModul = 4, kOkraj = 4;
  const int strana = (m.rozmer + 2 * kOkraj) * kModul;
  QImage obrazek(strana, strana, QImage::Format_Grayscale8);
  obrazek.fill(255);
  for (int r = 0; r < m.rozmer; ++r)
    for (int s = 0; s < m.rozmer; ++s)
      if (m.moduly[size_t(r * m.rozmer + s)])
        for (int y = 0; y < kModul; ++y)
          for (int x = 0; x < kModul; ++x)
            obrazek.setPixel((kOkraj + s) * kModul + x, (kOkraj + r) * kModul + y, 0);
  QTemporaryDir slozka;
  const QString png = slozka.filePath(QStringLiteral("sepa.png"));
  if (!obrazek.save(png)) return QStringLiteral("(obrázek nelze uložit)");
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
  zbar.waitForFinished(60000);
  QString s = QString::fromUtf8(zbar.readAllStandardOutput());
  if (s.endsWith(u'\n')) s.chop(1);
  return s;
}

// Through the program's encoder at error correction M, the level banking applications expect:
// an ASCII payload, one with Czech letters, and the longest one.
TEST(SepaQR, SymbolCteSlovoOdSlova) {
  QString zprava;
  for (int i = 0; i < 140; ++i) zprava += u8("ř");
  const QString kody[] = {
      SepaQR(dodavatel(u8("Novak s.r.o.")), 1234.5, {}, "EUR", "20240001", u8("Okna")),
      SepaQR(dodavatel(u8(kDlouheJmeno)), 1234.5, 200.0, "EUR", "20240001",
             u8("Dodávka oken\r\nč. 5")),
      SepaQR(dodavatel(QString(70, QChar(0x017E)), "", "", "LC95HEMM00010001001200120002301512",
                       "GIBACZPXXXX"),
             999999999.99, {}, "EUR", "1234567890", zprava),
  };
  for (const QString& kod : kody) {
    ASSERT_FALSE(kod.isEmpty());
    const auto matice = report::zakodujQr(kod, 1, QStringLiteral("SepaQR"));
    ASSERT_GT(matice->rozmer, 0);
    EXPECT_EQ(prectiSymbol(*matice), kod);
    EXPECT_LE((matice->rozmer - 17) / 4, 13) << kod.toUtf8().size() << " bytes";
  }
  EXPECT_EQ(kody[2].toUtf8().size(), kSepaQRNejvicBajtu);
}

// A banking application reads a code of version 13 at most (error correction M). The longest
// payloads, with letters of one to four bytes, each as long as the cut lets it be, still fit
// it with the UTF-8 marker the encoder writes for them, and read back exactly; one byte more of
// Czech text would not fit, which is why the cap is 328 and not the 331 of plain bytes.
TEST(SepaQR, NejdelsiKodJeNejvysVerze13) {
  const TNastaveni n = dodavatel(QString(70, QChar(0x017E)), "", "",
                                 "LC95HEMM00010001001200120002301512", "GIBACZPXXXX");
  for (const QString& pismeno :
       {QStringLiteral("x"), u8("ř"), u8("€"), u8("\xf0\x9f\x98\x80"), u8("q\xcc\x81")}) {
    QString zprava;
    for (int i = 0; i < 140; ++i) zprava += pismeno;
    const QString kod = SepaQR(n, 999999999.99, {}, "EUR", "1234567890", zprava);
    ASSERT_GE(kod.toUtf8().size(), kSepaQRNejvicBajtu - 3) << pismeno.toStdString();
    const auto matice = report::zakodujQr(kod, 1, QStringLiteral("SepaQR"));
    EXPECT_LE((matice->rozmer - 17) / 4, 13) << pismeno.toStdString();
    EXPECT_EQ(prectiSymbol(*matice), kod) << pismeno.toStdString();
  }
  QString delsi = u8("ř");
  while (delsi.toUtf8().size() < kSepaQRNejvicBajtu + 1) delsi += u'x';
  EXPECT_GT((report::zakodujQr(delsi, 1, QStringLiteral("SepaQR"))->rozmer - 17) / 4, 13);
}

}  // namespace
