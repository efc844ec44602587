// The payment reminder without a window: when an invoice may be reminded of (a table of
// totals, payments and due dates, over both engines), the request's pairs (what is left to
// the haléř, the days past due at a fixed day, the symbol, the previous reminder, the QR) and
// the day of the last reminder noted in the invoice.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>

#include "db/DataSet.h"
#include "documents/Upominka.h"
#include "settings/Nastaveni.h"
#include "tests/ServerVTestu.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

using db::Stroj;

QString u8(const char* text) { return QString::fromUtf8(text); }

const QDate kDnes(2024, 5, 1);

// An invoice database on the engine, with a header row read as the print commands read it.
class Faktury {
 public:
  explicit Faktury(Stroj stroj) : d_(std::make_unique<DatabazeNaStroji>(stroj)) {}
  QString chyba() const { return d_->chyba; }
  db::Pripojeni& pripojeni() { return d_->pripojeni; }

  // The columns over an invoice "20240007" (CZK, issued 15 March, due 29 March 2024).
  int vloz(const std::vector<std::pair<const char*, QVariant>>& sloupce) {
    QVariantMap s{{"Cislo", "20240007"},
                  {"Mena", "CZK"},
                  {"DatumVystaveni", "2024-03-15"},
                  {"DatumSplatnosti", "2024-03-29"}};
    for (const auto& [k, v] : sloupce) s[QString::fromLatin1(k)] = v;
    const QStringList otazniky(s.size(), QStringLiteral("?"));
    return int(pripojeni().vloz(
        "INSERT INTO Faktura (" + s.keys().join(", ") + ") VALUES (" + otazniky.join(", ") + ")",
        s.values()));
  }

  const db::DataSet& hlavicka(int id) {
    h_ = std::make_unique<db::DataSet>(pripojeni());
    h_->nastavSql(QStringLiteral("SELECT * FROM Faktura WHERE Id = ?"), {id});
    h_->otevri();
    return *h_;
  }

 private:
  std::unique_ptr<DatabazeNaStroji> d_;
  std::unique_ptr<db::DataSet> h_;
};

// ---------------------------------------------------------------------------------------
// When a reminder may be printed

struct PripadUpominky {
  const char* popis;
  QVariant castka;
  QVariant uhrada;
  QVariant splatnost;
  bool lze;
  const char* duvod;  // empty when it may
};

void PrintTo(const PripadUpominky& p, std::ostream* os) { *os << p.popis; }

const char* const kUhrazena = "Faktura je uhrazena, upomínku nelze vytisknout.";
const char* const kBezCastky = "Faktura nemá žádnou částku k úhradě, upomínku nelze vytisknout.";

const PripadUpominky kPripady[] = {
    {"uhrazena", 1250.5, 1250.5, "2024-03-29", false, kUhrazena},
    {"preplacena", 1250.5, 1300.0, "2024-03-29", false, kUhrazena},
    // 0.1 + 0.2 is 0.30000000000000004 in binary: to the ten-thousandth it is all of 0.30.
    {"uhrazena na halir", 0.3, 0.1 + 0.2, "2024-03-29", false, kUhrazena},
    {"castecne uhrazena", 1250.5, 1000.0, "2024-03-29", true, ""},
    {"zbyva halir", 1250.5, 1250.49, "2024-03-29", true, ""},
    {"neuhrazena bez platby", 1250.5, QVariant(), "2024-03-29", true, ""},
    {"po splatnosti den", 1250.5, QVariant(), "2024-04-30", true, ""},
    {"splatna dnes", 1250.5, QVariant(), "2024-05-01", false,
     "Faktura ještě není po splatnosti (splatná 01.05.2024)."},
    {"jeste nesplatna", 1250.5, 200.0, "2024-06-10", false,
     "Faktura ještě není po splatnosti (splatná 10.06.2024)."},
    {"bez splatnosti", 1250.5, QVariant(), QVariant(), false,
     "Faktura nemá datum splatnosti, upomínku nelze vytisknout."},
    {"nulova", 0.0, QVariant(), "2024-03-29", false, kBezCastky},
    {"bez castky", QVariant(), QVariant(), "2024-03-29", false, kBezCastky},
    {"dobropis", -1250.5, QVariant(), "2024-03-29", false, kBezCastky},
};

class LzeUpominatTest : public ::testing::TestWithParam<std::tuple<Stroj, PripadUpominky>> {};

TEST_P(LzeUpominatTest, JenNeuhrazenaPoSplatnostiJinakDuvod) {
  const auto& [stroj, p] = GetParam();
  Faktury f(stroj);
  ASSERT_EQ(f.chyba(), "");
  const int id =
      f.vloz({{"Castka", p.castka}, {"Uhrada", p.uhrada}, {"DatumSplatnosti", p.splatnost}});
  QString proc = "puvodni";
  EXPECT_EQ(LzeUpominat(f.hlavicka(id), kDnes, &proc), p.lze);
  EXPECT_EQ(proc, u8(p.duvod));
  EXPECT_EQ(LzeUpominat(f.hlavicka(id), kDnes), p.lze) << "without a reason asked for";
}

INSTANTIATE_TEST_SUITE_P(Tabulka, LzeUpominatTest,
                         ::testing::Combine(::testing::Values(Stroj::Sqlite, Stroj::Postgres),
                                            ::testing::ValuesIn(kPripady)),
                         [](const auto& info) {
                           QString jmeno = QString::fromLatin1(std::get<1>(info.param).popis);
                           jmeno.replace(u' ', u'_');
                           return (std::get<0>(info.param) == Stroj::Sqlite ? "Sqlite_"
                                                                            : "Postgres_") +
                                  jmeno.toStdString();
                         });

// ---------------------------------------------------------------------------------------
// The request

// The value of a key among the reminder's own pairs (after the common part: the last one).
QString hodnota(const QStringList& p, const QString& klic) {
  for (qsizetype i = p.size() - 2; i >= 0; --i)
    if (p[i] == klic) return p[i + 1];
  return "<chybí>";
}

TNastaveni dodavatel() {
  TNastaveni n;
  n.NazevSubjektu = u8("Truhlářství Novák s.r.o.");
  n.CisloUctu = "19-2000145399";
  n.SmerovyKod = "0800";
  return n;
}

class PozadavekUpominkyTest : public ::testing::Test {
 protected:
  Faktury f{Stroj::Sqlite};
  TNastaveni n = dodavatel();

  QStringList pozadavek(int id, QDate dnes = kDnes) {
    return PozadavekUpominky(n, f.pripojeni(), f.hlavicka(id), dnes).split(u'|');
  }
};

TEST_F(PozadavekUpominkyTest, ParyOdberateleCastekADniVPoradi) {
  const int id = f.vloz({{"Nazev1", u8("Stavebniny | Horák s.r.o.")},
                         {"Nazev2", u8("provozovna Jihlava")},
                         {"OdpovednaOsoba", u8("Ing. Petr Horák")},
                         {"UliceCislo", u8("Havlíčkova 1520/34")},
                         {"PSC", "586 01"},
                         {"Mesto", "Jihlava"},
                         {"IC", "25596641"},
                         {"DIC", "CZ25596641"},
                         {"VariabilniSymbol", "7"},
                         {"Castka", 32454.3},
                         {"Uhrada", 10000.1}});
  f.pripojeni().proved(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, PouzeText) VALUES (?, 'msg', ?, 1)",
      {id, u8("Děkujeme za nákup")});
  const QStringList p = pozadavek(id);
  ASSERT_GE(p.size(), 38);
  EXPECT_EQ(p[0], "IdFaktury");
  EXPECT_EQ(p[1], QString::number(id));
  EXPECT_EQ(p[3], "20240007");
  EXPECT_EQ(p[5], "Upominka.fr3");
  EXPECT_EQ(p[7], u8("Upomínka"));
  const QStringList konec = p.mid(p.size() - 38);
  QStringList klice;
  for (qsizetype i = 0; i < konec.size(); i += 2) klice << konec[i];
  EXPECT_EQ(klice.join(','),
            "Nazev1,Nazev2,OdpovednaOsoba,UliceCislo,PSC,Mesto,IC,DIC,Mena,VariabilniSymbol,"
            "DatumVystaveni,DatumSplatnosti,Castka,Uhrazeno,Zbyva,DnuPoSplatnosti,DatumUpominky,"
            "PosledniUpominka,QRCode");
  const std::pair<const char*, const char*> ocekavane[] = {
      {"Nazev1", "Stavebniny ¦ Horák s.r.o."},
      {"OdpovednaOsoba", "Ing. Petr Horák"},
      {"UliceCislo", "Havlíčkova 1520/34"},
      {"PSC", "586 01"},
      {"DIC", "CZ25596641"},
      {"Mena", "CZK"},
      {"VariabilniSymbol", "7"},
      {"DatumVystaveni", "15.3.2024"},
      {"DatumSplatnosti", "29.3.2024"},
      {"Castka", "32454,3"},
      {"Uhrazeno", "10000,1"},
      {"Zbyva", "22454,2"},
      {"DnuPoSplatnosti", "33"},
      {"DatumUpominky", "1.5.2024"},
      {"PosledniUpominka", ""},
      {"QRCode",
       "SPD*1.0*ACC:CZ6508000000192000145399*AM:22454.2*CC:CZK*X-VS:7*MSG:DEKUJEME ZA NAKUP"},
  };
  for (const auto& [klic, h] : ocekavane) EXPECT_EQ(hodnota(p, klic), u8(h)) << klic;
}

// What is left is exact in ten-thousandths, whatever the doubles stored: the amount the QR
// asks for is the same.
struct PripadZbytku {
  double castka;
  QVariant uhrada;
  const char* zbyva;
  const char* am;  // the QR's amount; empty: no QR
};

void PrintTo(const PripadZbytku& p, std::ostream* os) { *os << p.castka << " − " << p.zbyva; }

class ZbytekTest : public PozadavekUpominkyTest,
                   public ::testing::WithParamInterface<PripadZbytku> {};

TEST_P(ZbytekTest, PresneNaHalireIVQR) {
  const PripadZbytku& z = GetParam();
  const int id = f.vloz({{"Castka", z.castka}, {"Uhrada", z.uhrada}});
  const QStringList p = pozadavek(id);
  EXPECT_EQ(hodnota(p, "Zbyva"), z.zbyva);
  const QString qr = hodnota(p, "QRCode");
  if (QString(z.am).isEmpty())
    EXPECT_EQ(qr, "");
  else
    EXPECT_TRUE(qr.contains(QStringLiteral("*AM:%1*").arg(z.am))) << qr.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, ZbytekTest,
    ::testing::Values(PripadZbytku{100.1, 0.1, "100", "100"}, PripadZbytku{0.3, 0.1, "0,2", "0.2"},
                      PripadZbytku{1250.5, 1250.49, "0,01", "0.01"},
                      PripadZbytku{3249.9, QVariant(), "3249,9", "3249.9"},
                      PripadZbytku{99999999.99, 0.01, "99999999,98", "99999999.98"},
                      PripadZbytku{1250.5, 1250.5, "0", ""}));

// Days past due, counted from the due date to the day of the reminder; none before it.
TEST_F(PozadavekUpominkyTest, DnyPoSplatnostiKDniUpominky) {
  const int id = f.vloz({{"Castka", 100.0}});
  const std::pair<QDate, const char*> dny[] = {{QDate(2024, 3, 28), "0"},
                                               {QDate(2024, 3, 29), "0"},
                                               {QDate(2024, 3, 30), "1"},
                                               {QDate(2024, 4, 1), "3"},
                                               {QDate(2025, 3, 29), "365"}};
  for (const auto& [dnes, pocet] : dny) {
    const QStringList p = pozadavek(id, dnes);
    EXPECT_EQ(hodnota(p, "DnuPoSplatnosti"), pocet) << dnes.toString().toStdString();
    EXPECT_EQ(hodnota(p, "DatumUpominky"),
              QStringLiteral("%1.%2.%3").arg(dnes.day()).arg(dnes.month()).arg(dnes.year()));
  }
  f.pripojeni().proved("UPDATE Faktura SET DatumSplatnosti = NULL WHERE Id = ?", {id});
  EXPECT_EQ(hodnota(pozadavek(id), "DnuPoSplatnosti"), "0");
  EXPECT_EQ(hodnota(pozadavek(id), "DatumSplatnosti"), "");
}

// The invoice's symbol; without one its number when that is a symbol (digits, up to ten).
TEST_F(PozadavekUpominkyTest, VariabilniSymbolNeboCisloFaktury) {
  const struct {
    const char* cislo;
    QVariant vs;
    const char* ocekavany;
  } pripady[] = {{"20240007", "555", "555"},
                 {"20240017", QVariant(), "20240017"},
                 {"20240008", "", "20240008"},
                 {"FA2024/9", QVariant(), ""},
                 {"12345678901", QVariant(), ""}};
  for (const auto& c : pripady) {
    const int id = f.vloz({{"Cislo", c.cislo}, {"VariabilniSymbol", c.vs}, {"Castka", 100.0}});
    const QStringList p = pozadavek(id);
    EXPECT_EQ(hodnota(p, "VariabilniSymbol"), c.ocekavany) << c.cislo;
    const QString qr = hodnota(p, "QRCode");
    EXPECT_TRUE(qr.endsWith(QStringLiteral("*X-VS:%1").arg(c.ocekavany))) << qr.toStdString();
  }
}

// The template manager's sample: no invoice at all, every pair still there, and empty.
TEST_F(PozadavekUpominkyTest, BezFakturyPrazdneHodnoty) {
  const QStringList p = pozadavek(0);
  for (const char* klic : {"Nazev1", "VariabilniSymbol", "DatumSplatnosti", "Castka", "Zbyva",
                           "PosledniUpominka", "QRCode"})
    EXPECT_EQ(hodnota(p, klic), "") << klic;
  EXPECT_EQ(hodnota(p, "Uhrazeno"), "0");
  EXPECT_EQ(hodnota(p, "DnuPoSplatnosti"), "0");
  EXPECT_EQ(hodnota(p, "DatumUpominky"), "1.5.2024");
}

// ---------------------------------------------------------------------------------------
// The last reminder noted in the invoice

class ZaznamUpominkyTest : public ::testing::TestWithParam<Stroj> {};

TEST_P(ZaznamUpominkyTest, DenUpominkyVeFaktureAVDalsiUpomince) {
  Faktury f(GetParam());
  ASSERT_EQ(f.chyba(), "");
  TNastaveni n = dodavatel();
  const int id = f.vloz({{"Castka", 1250.5}});
  const int jina = f.vloz({{"Cislo", "20240008"}, {"Castka", 99.0}});
  EXPECT_EQ(hodnota(PozadavekUpominky(n, f.pripojeni(), f.hlavicka(id), kDnes).split(u'|'),
                    "PosledniUpominka"),
            "");

  ZaznamenejUpominku(f.pripojeni(), id, kDnes);
  EXPECT_EQ(f.hlavicka(id).datum("PosledniUpominka"), kDnes);
  EXPECT_TRUE(f.hlavicka(jina).jeNull("PosledniUpominka")) << "only the invoice reminded of";
  EXPECT_DOUBLE_EQ(f.hlavicka(id).penize("Castka"), 1250.5) << "nothing else changed";
  const QDate pozdeji = kDnes.addDays(14);
  EXPECT_EQ(hodnota(PozadavekUpominky(n, f.pripojeni(), f.hlavicka(id), pozdeji).split(u'|'),
                    "PosledniUpominka"),
            "1.5.2024");

  // The next one replaces it.
  ZaznamenejUpominku(f.pripojeni(), id, pozdeji);
  EXPECT_EQ(f.hlavicka(id).datum("PosledniUpominka"), pozdeji);
}

INSTANTIATE_TEST_SUITE_P(Stroje, ZaznamUpominkyTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

}  // namespace
