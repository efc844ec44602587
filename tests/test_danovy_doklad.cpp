// What the printed tax documents carry beyond the invoice: the variant a corrective document
// prints as, the rate and the VAT in koruny of a foreign invoice, its refusal without a rate,
// reverse charge, and which payment code goes with which currency and document.
#include <gtest/gtest.h>

#include <QMap>
#include <array>

#include "common/Chyba.h"
#include "db/DataSet.h"
#include "documents/DanovyDoklad.h"
#include "documents/SablonySpravce.h"
#include "documents/VariantyDokladu.h"
#include "invoices/PrenesenaDan.h"
#include "report/Pozadavek.h"
#include "settings/Nastaveni.h"
#include "tests/DocasnaDatabaze.h"

// Checks what PozadavekDokladu and the functions around it put into an invoice's print request,
// using invoices inserted into a temporary database. Data::faktura stores an invoice row with its
// items. Data::pozadavek opens that row, picks the variant with VariantaDokladuFaktury, builds the
// request and flattens it into a map from field name to text. PrintTo sits in the Qt namespace so
// googletest finds it by argument-dependent lookup and prints QString values as text in failure
// messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// A VAT payer with an account, bank code and BIC. The expected payment codes below carry this
// account as an IBAN, plus this BIC and name.
TNastaveni platce() {
  TNastaveni n;
  n.NazevSubjektu = u8("Truhlářství Novák s.r.o.");
  n.CisloUctu = "19-2000145399";
  n.SmerovyKod = "0800";
  n.BIC = "GIBACZPX";
  n.Platce = true;
  return n;
}

// An invoice row and its items, inserted as stored: (rate, base, VAT, total) per item.
struct Data : DocasnaDatabaze {
  // Column names come from the map's keys, so a test sets only the Faktura columns it needs. The
  // value vloz returns serves as the invoice's Id, both for the items and for the caller. Each
  // item is one unit, so its unit price equals its base, and its rate is cast to int for SazbaDPH.
  int faktura(const QVariantMap& sloupce, const std::vector<std::array<double, 4>>& polozky) {
    QStringList jmena, otazniky;
    QVariantList hodnoty;
    // Names, placeholders and values are appended in one pass, so the n-th placeholder binds the
    // n-th value.
    for (auto i = sloupce.begin(); i != sloupce.end(); ++i) {
      jmena << i.key();
      otazniky << "?";
      hodnoty << i.value();
    }
    const int id = int(pripojeni.vloz(
        "INSERT INTO Faktura (" + jmena.join(", ") + ") VALUES (" + otazniky.join(", ") + ")",
        hodnoty));
    for (const auto& [sazba, zaklad, dph, celkem] : polozky)
      pripojeni.proved(
          "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, SazbaDPH, "
          "CenaBezDPH, DPH, CenaCelkem, PouzeText) VALUES (?, ?, 1, ?, ?, ?, ?, ?, 0)",
          {id, u8("Zboží"), zaklad, int(sazba), zaklad, dph, celkem});
    return id;
  }
  // Builds the request the way printing does, for invoice id under code kod with settings n.
  QMap<QString, QString> pozadavek(const TNastaveni& n, int id, int kod) {
    db::DataSet h(pripojeni);
    h.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {id});
    h.otevri();
    // The test fails at this line when the code gives no variant for this invoice.
    const auto v = VariantaDokladuFaktury(kod, n.Platce, 0, h);
    EXPECT_TRUE(v.has_value());
    // RozdelPozadavek yields names and values alternately. The loop takes them in pairs, and a
    // trailing name without a value is dropped.
    const QStringList t = RozdelPozadavek(PozadavekDokladu(n, pripojeni, *v, h));
    QMap<QString, QString> m;
    // Amounts group thousands with a no-break space; compared here as a plain one.
    for (qsizetype i = 0; i + 1 < t.size(); i += 2)
      m.insert(t[i], QString(t[i + 1]).replace(QChar(0x00A0), u' '));
    // The parenthesised keys put the variant's template file and title next to the request fields,
    // so tests read all three through one map.
    m.insert("(sablona)", v->soubor);
    m.insert("(nadpis)", v->nadpis);
    return m;
  }
};

// 855 EUR at 21 % and 40 EUR at 12 %, the rate 24,335 CZK per euro (counted by hand below).
QVariantMap eurFaktura() {
  return {{"Cislo", "20240031"},
          {"Mena", "EUR"},
          {"Castka", 1079.35},
          {"VariabilniSymbol", "20240031"},
          {"Kurz", 24.335},
          {"KurzMnozstvi", 1},
          {"DatumKurzu", QDate(2026, 12, 12)}};
}
// 179,55 is 21 % of 855 and 4,80 is 12 % of 40. The totals 1 034,55 + 44,80 give eurFaktura's
// Castka of 1 079,35.
const std::vector<std::array<double, 4>> kEurPolozky = {{21, 855, 179.55, 1034.55},
                                                        {12, 40, 4.8, 44.8}};

// An invoice with Id_Opravovana set prints with OpravnyDoklad.fr3 and its own title under codes 1,
// 3 and 4. Under codes 2, 6 and 10 it keeps the usual templates. The plain invoice under code 4
// keeps Faktura0.fr3 but is titled as a credit note.
TEST(VariantaDokladuFaktury, OpravnyDokladTiskneSvouSablonouJakoFakturaDokladIDobropis) {
  Data d;
  const int faktura = d.faktura({{"Cislo", "FA20240001"}, {"Castka", 1210}}, {});
  const int opravny = d.faktura({{"Cislo", "OD20240001"},
                                 {"Castka", -1210},
                                 {"Id_Opravovana", faktura},
                                 {"CisloOpravovane", "FA20240001"},
                                 {"DuvodOpravy", u8("Vrácené zboží")}},
                                {});
  const struct {
    int id, kod;
    const char *sablona, *nadpis;
  } pripady[] = {
      {faktura, 1, "Faktura0.fr3", "FAKTURA - DAŇOVÝ DOKLAD"},
      {faktura, 4, "Faktura0.fr3", "DOBROPIS"},
      {opravny, 1, "OpravnyDoklad.fr3", "OPRAVNÝ DAŇOVÝ DOKLAD"},
      {opravny, 3, "OpravnyDoklad.fr3", "OPRAVNÝ DAŇOVÝ DOKLAD"},
      {opravny, 4, "OpravnyDoklad.fr3", "OPRAVNÝ DAŇOVÝ DOKLAD"},
      {opravny, 2, "Faktura0.fr3", "PROFORMA FAKTURA"},
      {opravny, 6, "DodaciList.fr3", "DODACÍ LIST"},
      {opravny, 10, "CenovaNabidka.fr3", "CENOVÁ NABÍDKA"},
  };
  for (const auto& p : pripady) {
    const auto m = d.pozadavek(platce(), p.id, p.kod);
    EXPECT_EQ(m["(sablona)"], p.sablona) << p.id << " " << p.kod;
    EXPECT_EQ(m["(nadpis)"], u8(p.nadpis)) << p.id << " " << p.kod;
  }
  // A company that is not a VAT payer gets the same template, with a title that drops the tax
  // wording.
  TNastaveni neplatce = platce();
  neplatce.Platce = false;
  EXPECT_EQ(d.pozadavek(neplatce, opravny, 1)["(nadpis)"], u8("OPRAVNÝ DOKLAD"));
  EXPECT_EQ(d.pozadavek(neplatce, opravny, 1)["(sablona)"], "OpravnyDoklad.fr3");
  const auto m = d.pozadavek(platce(), opravny, 1);
  EXPECT_EQ(m["OznaceniCisla"], u8("Číslo dokladu"));
  EXPECT_EQ(m["CisloDokladu"], "OD20240001");
  // No code: the corrective document returns money or is settled with the original.
  EXPECT_EQ(m["QRCode"], "");
  EXPECT_EQ(m["QRPopisek"], "");
  // No row has Id 0, so the set is empty: it is not corrective, and code 5 gives no variant.
  db::DataSet zadna(d.pripojeni);
  zadna.nastavSql("SELECT * FROM Faktura WHERE Id = 0");
  zadna.otevri();
  EXPECT_FALSE(JeOpravnyDoklad(zadna));
  EXPECT_FALSE(VariantaDokladuFaktury(5, true, 0, zadna).has_value());
}

// Rates go in as ten-thousandths through Castka::zDesetitisicin and print with at least three
// decimals; a fourth appears only when it is not zero. So 243350 gives 24,335 and 285555 gives
// 28,5555. A quantity other than 1 precedes the currency code. An invalid date drops the date from
// the text.
TEST(TextKurzu, JakKurzVyhlasujeCNB) {
  const struct {
    const char* kod;
    int mnozstvi;
    qint64 desetitisiciny;
    QDate datum;
    const char* text;
  } pripady[] = {
      {"EUR", 1, 243350, QDate(2026, 12, 12), "Kurz ČNB ze dne 12.12.2026: 24,335 CZK/EUR"},
      {"JPY", 100, 158730, QDate(2026, 1, 5), "Kurz ČNB ze dne 5.1.2026: 15,873 CZK/100 JPY"},
      {"IDR", 1000, 14560, QDate(2026, 1, 5), "Kurz ČNB ze dne 5.1.2026: 1,456 CZK/1000 IDR"},
      {"USD", 1, 250000, QDate(), "Kurz ČNB: 25,000 CZK/USD"},
      {"GBP", 1, 285555, QDate(2026, 1, 5), "Kurz ČNB ze dne 5.1.2026: 28,5555 CZK/GBP"},
  };
  for (const auto& p : pripady) {
    KurzMeny k;
    k.kod = p.kod;
    k.mnozstvi = p.mnozstvi;
    k.kurz = Castka::zDesetitisicin(p.desetitisiciny);
    EXPECT_EQ(TextKurzu(k, p.datum), u8(p.text));
  }
}

// The summary in koruny, counted by hand: 855 × 24,335 = 20 806,425 → 20 806,43, its VAT
// 4 369,3503 → 4 369,35; 40 × 24,335 = 973,40, its VAT 116,808 → 116,81.
TEST(PozadavekDokladu, CiziMenaSKurzemUvadiDPHVKorunach) {
  // Codes 1, 3 and 4 carry the koruna summary. Base and VAT are rounded per rate first, and the
  // totals add the rounded values. For example, 20 806,43 + 4 369,35 = 25 175,78, and 4 369,35 +
  // 116,81 = 4 486,16.
  Data d;
  const int id = d.faktura(eurFaktura(), kEurPolozky);
  for (const int kod : {1, 3, 4}) {
    const auto m = d.pozadavek(platce(), id, kod);
    EXPECT_EQ(m["KurzText"], u8("Kurz ČNB ze dne 12.12.2026: 24,335 CZK/EUR")) << kod;
    EXPECT_EQ(m["RekapKcSazby"], "21 %\n12 %") << kod;
    EXPECT_EQ(m["RekapKcZaklad"], u8("20 806,43\n973,40")) << kod;
    EXPECT_EQ(m["RekapKcDPH"], u8("4 369,35\n116,81")) << kod;
    EXPECT_EQ(m["RekapKcCelkem"], u8("25 175,78\n1 090,21")) << kod;
    EXPECT_EQ(m["RekapKcSoucetZaklad"], u8("21 779,83")) << kod;
    EXPECT_EQ(m["RekapKcSoucetDPH"], u8("4 486,16")) << kod;
    EXPECT_EQ(m["RekapKcSoucet"], u8("26 265,99")) << kod;
  }
  // A proforma is no tax document; a company that is not a VAT payer states no VAT.
  TNastaveni neplatce = platce();
  neplatce.Platce = false;
  // These keys must exist but be empty. ASSERT stops this pair's checks when a key is absent.
  for (const auto& m : {d.pozadavek(platce(), id, 2), d.pozadavek(neplatce, id, 1)}) {
    for (const char* klic : {"KurzText", "RekapKcSazby", "RekapKcZaklad", "RekapKcSoucet"}) {
      ASSERT_TRUE(m.contains(klic)) << klic;
      EXPECT_EQ(m[klic], "") << klic;
    }
  }
}

// The currency is stored lower-case, yet the rate text shows JPY.
TEST(PozadavekDokladu, KurzZaStoJednotek) {
  Data d;
  const int id = d.faktura({{"Cislo", "20240032"},
                            {"Mena", "jpy"},
                            {"Castka", 12100},
                            {"Kurz", 15.873},
                            {"KurzMnozstvi", 100},
                            {"DatumKurzu", QDate(2026, 12, 12)}},
                           {{21, 10000, 2100, 12100}});
  const auto m = d.pozadavek(platce(), id, 1);
  // 10 000 × 15,873 / 100 = 1 587,30; its VAT 333,333 → 333,33.
  EXPECT_EQ(m["KurzText"], u8("Kurz ČNB ze dne 12.12.2026: 15,873 CZK/100 JPY"));
  EXPECT_EQ(m["RekapKcZaklad"], u8("1 587,30"));
  EXPECT_EQ(m["RekapKcDPH"], u8("333,33"));
  EXPECT_EQ(m["RekapKcSoucet"], u8("1 920,63"));
  // Not euros: the Czech code, as before.
  EXPECT_TRUE(m["QRCode"].startsWith("SPD*1.0*")) << m["QRCode"].toStdString();
  EXPECT_EQ(m["QRPopisek"], "QR Platba");
}

// The documents that tax a supply need the rate; the message says what to do, and both print
// paths show it (the window's command and --pdf report a Chyba).
TEST(PozadavekDokladu, CiziMenaBezKurzuSeOdmitne) {
  // Three cases must be refused: an invoice with no rate, its corrective document with no rate,
  // and an invoice whose rate is 0, which counts as missing. Code 4 is refused for the corrective
  // document, which prints as a corrective tax document, but the plain invoice prints under code 4
  // below.
  Data d;
  QVariantMap bezKurzu = eurFaktura();
  bezKurzu.remove("Kurz");
  bezKurzu.remove("KurzMnozstvi");
  bezKurzu.remove("DatumKurzu");
  const int id = d.faktura(bezKurzu, kEurPolozky);
  QVariantMap opravny = bezKurzu;
  opravny.insert("Cislo", "OD20240001");
  opravny.insert("Id_Opravovana", id);
  const int od = d.faktura(opravny, kEurPolozky);
  QVariantMap nulovy = eurFaktura();
  nulovy.insert("Cislo", "20240033");
  nulovy.insert("Kurz", 0);
  const int nula = d.faktura(nulovy, kEurPolozky);
  for (const auto& [faktura, kod] :
       std::vector<std::pair<int, int>>{{id, 1}, {id, 3}, {od, 1}, {od, 4}, {nula, 1}}) {
    db::DataSet h(d.pripojeni);
    h.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {faktura});
    h.otevri();
    const auto v = VariantaDokladuFaktury(kod, true, 0, h);
    try {
      PozadavekDokladu(platce(), d.pripojeni, *v, h);
      ADD_FAILURE() << "printed without a rate: " << faktura << " " << kod;
    } catch (const Chyba& c) {
      EXPECT_TRUE(c.text().contains(u8("Vyplňte v hlavičce faktury kurz (Kurz)")))
          << c.text().toStdString();
      EXPECT_TRUE(c.text().contains(u8("v měně EUR"))) << c.text().toStdString();
    }
  }
  // A proforma, a credit note, a delivery note, a price offer, and a company that is not
  // a VAT payer print.
  for (const int kod : {2, 4, 6, 10}) EXPECT_EQ(d.pozadavek(platce(), id, kod)["KurzText"], "");
  TNastaveni neplatce = platce();
  neplatce.Platce = false;
  EXPECT_EQ(d.pozadavek(neplatce, id, 1)["KurzText"], "");
  // Koruny need no rate, whatever the letters.
  int poradi = 0;
  // Koruny written as CZK in either case, as Kč, or left blank under these settings all print
  // without a rate. The counter gives each insert its own number, 20240051 to 20240054.
  for (const QString& mena : {QString("CZK"), QString("czk"), u8("Kč"), QString()}) {
    QVariantMap koruny = bezKurzu;
    koruny.insert("Cislo", QString("2024005%1").arg(++poradi));
    koruny.insert("Mena", mena);
    const auto m = d.pozadavek(platce(), d.faktura(koruny, kEurPolozky), 1);
    EXPECT_EQ(m["KurzText"], "") << mena.toStdString();
  }
}

// Blank currency is the default one: an EUR default makes the invoice foreign.
TEST(PozadavekDokladu, PrazdnaMenaJeVychozi) {
  // With Mena blank, the invoice takes VychoziMena: under EUR it gets the koruna summary and the
  // SEPA code, and under CZK it gets no rate line.
  Data d;
  QVariantMap bezMeny = eurFaktura();
  bezMeny.insert("Mena", "");
  const int id = d.faktura(bezMeny, kEurPolozky);
  TNastaveni n = platce();
  n.VychoziMena = "EUR";
  const auto m = d.pozadavek(n, id, 1);
  EXPECT_EQ(m["RekapKcSoucet"], u8("26 265,99"));
  EXPECT_TRUE(m["QRCode"].startsWith("BCD\n")) << m["QRCode"].toStdString();
  n.VychoziMena = "CZK";
  EXPECT_EQ(d.pozadavek(n, id, 1)["KurzText"], "");
}

// The euro invoice gets the European Payments Council QR layout, one value per line, ending with
// the amount after EUR, two empty lines and the variable symbol. The koruna invoice gets the Czech
// SPD string. Credit notes and corrective documents get no code, including the corrective one with
// a positive Castka of 500.
TEST(PozadavekDokladu, EurFakturaMaKodSEPAOstatniCeskyZadnyDobropisAniOpravny) {
  Data d;
  const int eur = d.faktura(eurFaktura(), kEurPolozky);
  QVariantMap czk = eurFaktura();
  czk.insert("Cislo", "20240034");
  czk.insert("VariabilniSymbol", "20240034");
  czk.insert("Mena", "CZK");
  czk.insert("Castka", 1210);
  const int koruny = d.faktura(czk, {{21, 1000, 210, 1210}});
  QVariantMap od = eurFaktura();
  od.insert("Cislo", "OD20240002");
  od.insert("Castka", 500);
  od.insert("Id_Opravovana", eur);
  const int opravny = d.faktura(od, kEurPolozky);

  const auto m = d.pozadavek(platce(), eur, 1);
  EXPECT_EQ(m["QRCode"], u8("BCD\n002\n1\nSCT\nGIBACZPX\nTruhlářství Novák s.r.o.\n"
                            "CZ6508000000192000145399\nEUR1079.35\n\n\nVS 20240031"));
  EXPECT_EQ(m["QRPopisek"], "QR platba SEPA");
  const auto k = d.pozadavek(platce(), koruny, 1);
  EXPECT_EQ(k["QRCode"], "SPD*1.0*ACC:CZ6508000000192000145399*AM:1210*CC:CZK*X-VS:20240034");
  EXPECT_EQ(k["QRPopisek"], "QR Platba");
  for (const auto& [id, kod] :
       std::vector<std::pair<int, int>>{{eur, 4}, {koruny, 4}, {opravny, 1}, {opravny, 3}}) {
    const auto bez = d.pozadavek(platce(), id, kod);
    EXPECT_EQ(bez["QRCode"], "") << id << " " << kod;
    EXPECT_EQ(bez["QRPopisek"], "") << id << " " << kod;
  }
}

// Each ZakonPrenesene value gives the flag "1", the fixed kDanOdvedeZakaznik text and a non-empty
// TextZakonaPrenesene text. A reverse-charge euro invoice still shows its bases in koruny, with
// the VAT fields blank and the total equal to the base.
TEST(PozadavekDokladu, PrenesenaDanRikaKdoDanOdvedeAProc) {
  Data d;
  for (int zakon : {1, 2, 3}) {
    const int id = d.faktura({{"Cislo", QString("2024004%1").arg(zakon)},
                              {"Castka", 1000},
                              {"PrenesenaDan", 1},
                              {"ZakonPrenesene", zakon}},
                             {{21, 1000, 0, 1000}});
    const auto m = d.pozadavek(platce(), id, 1);
    EXPECT_EQ(m["PrenesenaDan"], "1");
    EXPECT_EQ(m["DanOdvedeZakaznik"], kDanOdvedeZakaznik);
    EXPECT_EQ(m["ZakonPrenesene"], TextZakonaPrenesene(zakon));
    EXPECT_FALSE(m["ZakonPrenesene"].isEmpty());
  }
  // In a foreign currency the bases in koruny, no VAT.
  QVariantMap eur = eurFaktura();
  eur.insert("PrenesenaDan", true);
  eur.insert("ZakonPrenesene", 2);
  const int id = d.faktura(eur, {{21, 855, 0, 855}});
  const auto m = d.pozadavek(platce(), id, 1);
  EXPECT_EQ(m["RekapKcZaklad"], u8("20 806,43"));
  EXPECT_EQ(m["RekapKcDPH"], "");
  EXPECT_EQ(m["RekapKcSoucetDPH"], "");
  EXPECT_EQ(m["RekapKcSoucet"], u8("20 806,43"));
  // Not set, or a company that is not a VAT payer: nothing said.
  const int bez = d.faktura({{"Cislo", "20240049"}, {"Castka", 1210}}, {{21, 1000, 210, 1210}});
  TNastaveni neplatce = platce();
  neplatce.Platce = false;
  for (const auto& n : {d.pozadavek(platce(), bez, 1), d.pozadavek(neplatce, id, 1)}) {
    EXPECT_EQ(n["PrenesenaDan"], "0");
    EXPECT_EQ(n["DanOdvedeZakaznik"], "");
    EXPECT_EQ(n["ZakonPrenesene"], "");
  }
}

// The manager lists the corrective template with its request, and a foreign invoice without
// a rate, which the print command refuses, still lets it open with sample values.
TEST(PozadavkyDodanychSablon, OpravnyDokladACiziMenaBezKurzu) {
  // With only Kurz removed, the print command would refuse this invoice, yet
  // PozadavkyDodanychSablon still returns a request per supplied template. Field names sit between
  // vertical bars, so each contains check matches one whole name.
  Data d;
  QVariantMap bezKurzu = eurFaktura();
  bezKurzu.remove("Kurz");
  const int id = d.faktura(bezKurzu, kEurPolozky);
  QStringList soubory;
  for (const SablonaSPozadavkem& s : PozadavkyDodanychSablon(platce(), d.pripojeni, id)) {
    soubory << s.soubor;
    if (s.soubor.startsWith("Faktura") || s.soubor == "OpravnyDoklad.fr3") {
      EXPECT_TRUE(s.pozadavek.contains("|KurzText|")) << s.soubor.toStdString();
      EXPECT_TRUE(s.pozadavek.contains("|PrenesenaDan|")) << s.soubor.toStdString();
      EXPECT_TRUE(s.pozadavek.contains("|QRPopisek|")) << s.soubor.toStdString();
    }
  }
  EXPECT_TRUE(soubory.contains("OpravnyDoklad.fr3")) << soubory.join(", ").toStdString();
}

}  // namespace
