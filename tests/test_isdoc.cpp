// The VAT summary and the ISDOC export without a window: every document is checked against
// the format's schema, and its amounts against the invoice as stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <ostream>
#include <random>

#include "common/Hodiny.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/KurzyCnb.h"
#include "invoices/OpravneDoklady.h"
#include "invoices/Penize.h"
#include "invoices/PrenesenaDan.h"
#include "invoices/SouhrnDPH.h"
#include "isdoc/CteniFaktur.h"
#include "isdoc/SouboryISDOC.h"
#include "isdoc/ZapisISDOC.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/ISDOCVTestu.h"

namespace {

// --- The VAT summary ---

CastkyPolozky castky(int sazba, double zaklad, double dph, double celkem, bool text = false) {
  // Builds the figures of one item for the summary table. When the last flag is set the item is
  // text only, and the "three rates" case below shows that such an item enters no sum at all.
  CastkyPolozky c;
  c.sazba = sazba;
  c.zaklad = zaklad;
  c.dph = dph;
  c.celkem = celkem;
  c.pouzeText = text;
  return c;
}

// One row of the summary table: the items passed to SpocitejSouhrnDPH and whether the supplier
// pays VAT. It also holds the per-rate rows expected, in the order the summary must give them, and
// the expected base, VAT and total of the whole invoice.
struct PripadSouhrnu {
  const char* nazev;
  std::vector<CastkyPolozky> polozky;
  bool platce;
  std::vector<RadekSouhrnuDPH> sazby;
  double zaklad, dph, celkem;
};

// gtest calls PrintTo to print a parameter. Printing only the case's name keeps the names of the
// generated tests and the failure messages readable, instead of a byte dump of the struct.
void PrintTo(const PripadSouhrnu& p, std::ostream* os) { *os << p.nazev; }

class SouhrnDPHTest : public ::testing::TestWithParam<PripadSouhrnu> {};

// Every figure is compared with EXPECT_EQ on doubles, so the summary must produce exactly the
// expected values, not merely values close to them.
TEST_P(SouhrnDPHTest, SumsEachRateAndTheWhole) {
  const PripadSouhrnu& p = GetParam();
  const SouhrnDPH s = SpocitejSouhrnDPH(p.polozky, p.platce);
  // ASSERT rather than EXPECT: when the row counts differ, the loop below would index s.sazby past
  // its end, so the test has to stop here.
  ASSERT_EQ(s.sazby.size(), p.sazby.size());
  for (size_t i = 0; i < p.sazby.size(); ++i) {
    EXPECT_EQ(s.sazby[i].sazba, p.sazby[i].sazba) << i;
    EXPECT_EQ(s.sazby[i].zaklad, p.sazby[i].zaklad) << i;
    EXPECT_EQ(s.sazby[i].dph, p.sazby[i].dph) << i;
    EXPECT_EQ(s.sazby[i].celkem, p.sazby[i].celkem) << i;
  }
  EXPECT_EQ(s.zaklad, p.zaklad);
  EXPECT_EQ(s.dph, p.dph);
  EXPECT_EQ(s.celkem, p.celkem);
}

// In "three rates", the two 21 % items give a base of 2501 + 100 = 2601 and VAT of 525.21 + 21 =
// 546.21. Adding 599.7 at 12 % and 1000 at 0 % gives a base of 4200.7, VAT of 618.17 and a total
// of 4818.87. The text-only 999 counts nowhere. The rows are ordered 21, 12, 0. In the non-payer
// case the rates 21, 0 and 15 merge into one row at 0: 100 + 50.5 + 1 = 151.5.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, SouhrnDPHTest,
    ::testing::Values(
        PripadSouhrnu{"no items", {}, true, {}, 0, 0, 0},
        PripadSouhrnu{"three rates, highest first, text-only left out",
                      {castky(12, 599.7, 71.96, 671.66), castky(0, 1000, 0, 1000),
                       castky(21, 2501, 525.21, 3026.21), castky(21, 100, 21, 121),
                       castky(21, 999, 999, 999, true)},
                      true,
                      {{21, 2601, 546.21, 3147.21}, {12, 599.7, 71.96, 671.66}, {0, 1000, 0, 1000}},
                      4200.7,
                      618.17,
                      4818.87},
        PripadSouhrnu{"a non-payer's items make one row at 0 whatever their rate",
                      {castky(21, 100, 0, 100), castky(0, 50.5, 0, 50.5), castky(15, 1, 0, 1)},
                      false,
                      {{0, 151.5, 0, 151.5}},
                      151.5,
                      0,
                      151.5},
        PripadSouhrnu{"ten-thousandths add up exactly",
                      {castky(21, 0.1, 0.0001, 0.1001), castky(21, 0.2, 0.0002, 0.2002),
                       castky(21, 0.3, 0.0003, 0.3003)},
                      true,
                      {{21, 0.6, 0.0006, 0.6006}},
                      0.6,
                      0.0006,
                      0.6006},
        PripadSouhrnu{"negative items (a discount) subtract",
                      {castky(21, 1000, 210, 1210), castky(21, -100, -21, -121)},
                      true,
                      {{21, 900, 189, 1089}},
                      900,
                      189,
                      1089}));

// Two thousand items are summed once. The same items are then summed again in five shuffled
// orders, and each time the total and every row's base and VAT must be identical. Because the
// comparison is exact, this shows that the sums do not depend on the order of the additions.
TEST(SouhrnDPH, TheOrderOfTheItemsChangesNoSum) {
  // The fixed seed makes both the items and the shuffles the same on every run, so a failure can
  // be reproduced.
  std::mt19937 nahoda(7);
  // The values are drawn in whole haléře and divided by 100, so every base has at most two
  // decimals. The range runs from -5 000.00 to 50 000.00, so negative discount lines are mixed in.
  std::uniform_int_distribution<int> halere(-500000, 5000000);
  std::vector<CastkyPolozky> polozky;
  for (int i = 0; i < 2000; ++i) {
    const double zaklad = halere(nahoda) / 100.0;
    const double dph = Zaokrouhli(-2, zaklad * 0.21);
    // Every third item (i = 0, 3, 6, …) goes at 12 % and the rest at 21 %, so the summary always
    // has exactly two rows. Each item's total is its base plus its VAT.
    polozky.push_back(castky(i % 3 == 0 ? 12 : 21, zaklad, dph, zaklad + dph));
  }
  const SouhrnDPH puvodni = SpocitejSouhrnDPH(polozky, true);
  for (int pokus = 0; pokus < 5; ++pokus) {
    std::shuffle(polozky.begin(), polozky.end(), nahoda);
    const SouhrnDPH s = SpocitejSouhrnDPH(polozky, true);
    EXPECT_EQ(s.celkem, puvodni.celkem);
    // The two rows are asserted before they are indexed. Rows are compared by position, which
    // relies on the summary ordering its rows by rate and not by the order of the items.
    ASSERT_EQ(s.sazby.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(s.sazby[i].zaklad, puvodni.sazby[i].zaklad);
      EXPECT_EQ(s.sazby[i].dph, puvodni.sazby[i].dph);
    }
  }
}

// --- The export ---

TNastaveni dodavatel(bool platce = true) {
  // The supplier settings that every export test starts from; only the payer flag varies. The IBAN
  // is stored with blanks and the BIC in lower case, so the tests can see that the export writes
  // the IBAN without blanks and the BIC in capitals.
  TNastaveni n;
  n.NazevSubjektu = "Truhlářství Dvořák";
  n.Nazev2 = "dílna Žďár";
  n.Ulice = "Husova";
  n.Cislo = "12";
  n.PSC = "591 01";
  n.Mesto = "Žďár nad Sázavou";
  n.Stat = "Česká republika";
  n.IC = "27074358";
  n.DIC = "CZ27074358";
  n.Registrace = "Zapsán v OR u KS v Brně, oddíl C, vložka 12345";
  n.Banka = "Fio banka";
  n.CisloUctu = "2800123456";
  n.SmerovyKod = "2010";
  n.IBAN = "CZ65 0800 0000 1920 0014 5399";
  n.BIC = "fiobczpp";
  n.Tel = "+420 566 123 456";
  n.Mobil = "+420 603 000 000";
  n.Email = "dvorak@example.cz";
  n.Osoba = "Petr Dvořák";
  n.Platce = platce;
  n.SazbaDPH1 = 21;
  n.SazbaDPH2 = 12;
  n.SazbaDPH3 = 10;
  // The settings hold the VAT calculation mode and the invoice rounding as ints, hence the casts
  // from the enums. The rounding table further down overwrites ZaokrouhlFakturu.
  n.TypVypoctuDPH = static_cast<int>(VypocetDPH::Nezaokrouhlovat);
  n.ZaokrouhlFakturu = static_cast<int>(ZaokrouhleniFaktury::NaJednotky);
  return n;
}

// gtest builds this fixture anew for each test, so every test gets its own DocasnaDatabaze and
// fresh supplier settings. The helpers build the document from the stored invoice, validate it,
// and compare its figures with the database and with the program's own summary.
class ISDOCTest : public ::testing::Test {
 protected:
  // The document is built with the fixture's settings as they are at the time of the call, so a
  // test can change nastaveni after creating the invoice and export again. An id that NactiFakturu
  // cannot load gives an empty byte array, while a refusal from DokumentISDOC still propagates as
  // ChybaExportu.
  QByteArray dokument(int id) {
    const std::optional<isdoc::Faktura> f = isdoc::NactiFakturu(db.pripojeni, id);
    if (!f) return {};
    return isdoc::DokumentISDOC(*f, nastaveni);
  }
  // The document of a valid invoice, read back; the test fails when the schema refuses it.
  Uzel platny(int id) {
    // A schema error is reported with EXPECT, so the document is still parsed and the later checks
    // can show which values are wrong.
    const QByteArray xml = dokument(id);
    EXPECT_EQ(ChybySchematuDokumentu(xml).toStdString(), "");
    return PrectiISDOC(xml);
  }
  // Returns the refusal message, or an empty string when the export succeeds. Only ChybaExportu is
  // caught, so any other exception still fails the test.
  QString odmitnuti(int id) {
    try {
      dokument(id);
    } catch (const isdoc::ChybaExportu& chyba) {
      return chyba.text();
    }
    return {};
  }
  // The lines against the stored items, the per-rate summary against SouhrnDPH, the totals
  // against Castka and Uhrada.
  void ocekavejCastkyFaktury(const Uzel& d, int id) {
    // The items come back in their stored order, and the document's lines must match them one to
    // one. Each line's ID is its 1-based position.
    const auto polozky = UlozenePolozky(db.pripojeni, id);
    const auto radky = d.najdi("InvoiceLines")->vsechny("InvoiceLine");
    ASSERT_EQ(radky.size(), polozky.size());
    for (size_t i = 0; i < radky.size(); ++i) {
      const Uzel& r = *radky[i];
      const auto& p = polozky[i];
      EXPECT_EQ(r["ID"], QString::number(i + 1));
      // A text-only item must appear as a line whose amounts are all 0, with no quantity element
      // and with VAT marked as not applicable. The continue skips the comparisons with stored
      // figures that such an item does not carry.
      if (p.at("PouzeText") != 0) {
        for (const char* c : {"LineExtensionAmount", "LineExtensionAmountTaxInclusive",
                              "LineExtensionTaxAmount", "UnitPrice", "UnitPriceTaxInclusive"})
          EXPECT_EQ(r.cislo(c), 0) << i << " " << c;
        EXPECT_FALSE(r.ma("InvoicedQuantity")) << i;
        EXPECT_EQ(r["ClassifiedTaxCategory/VATApplicable"], "false") << i;
        continue;
      }
      EXPECT_EQ(r.cislo("InvoicedQuantity"), p.at("PocetMJ")) << i;
      EXPECT_EQ(r.cislo("LineExtensionAmount"), p.at("CenaBezDPH")) << i;
      EXPECT_EQ(r.cislo("LineExtensionTaxAmount"), p.at("DPH")) << i;
      EXPECT_EQ(r.cislo("LineExtensionAmountTaxInclusive"), p.at("CenaCelkem")) << i;
      EXPECT_EQ(r.cislo("UnitPrice"), p.at("CenaMJ")) << i;
      // A non-payer's lines state 0 % whatever rate is stored on the item.
      EXPECT_EQ(r.cislo("ClassifiedTaxCategory/Percent"), nastaveni.Platce ? p.at("SazbaDPH") : 0)
          << i;
    }
    // The expected summary is computed from the stored items by SouhrnDPHFaktury, independently of
    // the document being checked.
    const SouhrnDPH s = SouhrnDPHFaktury(db.pripojeni, id, nastaveni.Platce);
    const auto mezisoucty = d.najdi("TaxTotal")->vsechny("TaxSubTotal");
    // An invoice without any countable item still gets one TaxSubTotal, as the empty-invoice test
    // shows, hence the minimum of 1. The loop below checks only the rows the summary has, so that
    // lone row is not checked here.
    ASSERT_EQ(mezisoucty.size(), std::max<size_t>(1, s.sazby.size()));
    for (size_t i = 0; i < s.sazby.size(); ++i) {
      const Uzel& m = *mezisoucty[i];
      EXPECT_EQ(m.cislo("TaxCategory/Percent"), s.sazby[i].sazba) << i;
      EXPECT_EQ(m.cislo("TaxableAmount"), s.sazby[i].zaklad) << i;
      EXPECT_EQ(m.cislo("TaxAmount"), s.sazby[i].dph) << i;
      EXPECT_EQ(m.cislo("TaxInclusiveAmount"), s.sazby[i].celkem) << i;
      // Nothing is already claimed, so each Difference amount must equal the row's own amount and
      // each AlreadyClaimed amount must be 0.
      EXPECT_EQ(m.cislo("DifferenceTaxableAmount"), s.sazby[i].zaklad) << i;
      EXPECT_EQ(m.cislo("DifferenceTaxAmount"), s.sazby[i].dph) << i;
      EXPECT_EQ(m.cislo("DifferenceTaxInclusiveAmount"), s.sazby[i].celkem) << i;
      EXPECT_EQ(m.cislo("AlreadyClaimedTaxInclusiveAmount"), 0) << i;
    }
    EXPECT_EQ(d.cislo("TaxTotal/TaxAmount"), s.dph);
    KnihaFaktur kniha(db.pripojeni);
    // Ties the summary to KnihaFaktur's sums of the stored columns, so the document, the summary
    // and the invoice book all agree.
    EXPECT_EQ(s.celkem, kniha.SoucetPolozek(id, "CenaCelkem"));
    EXPECT_EQ(s.zaklad, kniha.SoucetPolozek(id, "CenaBezDPH"));

    // Castka and Uhrada are read as stored, not recomputed, because the document must state what
    // the invoice itself says.
    const double castka = UlozenaHodnota(db.pripojeni, "Castka", id);
    const double uhrada = UlozenaHodnota(db.pripojeni, "Uhrada", id);
    const Uzel& t = *d.najdi("LegalMonetaryTotal");
    EXPECT_EQ(t.cislo("TaxExclusiveAmount"), s.zaklad);
    EXPECT_EQ(t.cislo("TaxInclusiveAmount"), s.celkem);
    EXPECT_EQ(t.cislo("DifferenceTaxExclusiveAmount"), s.zaklad);
    EXPECT_EQ(t.cislo("DifferenceTaxInclusiveAmount"), s.celkem);
    EXPECT_EQ(t.cislo("AlreadyClaimedTaxExclusiveAmount"), 0);
    EXPECT_EQ(t.cislo("AlreadyClaimedTaxInclusiveAmount"), 0);
    // The payable rounding closes the gap between the exact total and Castka, for example 4697.87
    // + 0.13 = 4698. The sum of the two parsed doubles goes through db::naDesetitisiciny before
    // the comparison, because adding two doubles can leave a tail below the ten-thousandth.
    EXPECT_EQ(
        db::naDesetitisiciny(t.cislo("TaxInclusiveAmount") + t.cislo("PayableRoundingAmount")),
        castka);
    // The paid deposits are Uhrada as stored, and the payable amount is Castka less Uhrada. In the
    // payer test this is 4698 - 1000 = 3698.
    EXPECT_EQ(t.cislo("PaidDepositsAmount"), uhrada);
    EXPECT_EQ(t.cislo("PayableAmount"), db::naDesetitisiciny(castka - uhrada));
  }
  // CZK only: no amount or code of another currency anywhere.
  static void ocekavejJenKoruny(const Uzel& d) {
    // In a crown document both rates must be 1.
    EXPECT_EQ(d["LocalCurrencyCode"], "CZK");
    EXPECT_EQ(d["CurrRate"], "1");
    EXPECT_EQ(d["RefCurrRate"], "1");
    // jmena collects element names from the parsed document. None of them may end in "Curr" or be
    // ForeignCurrencyCode, so no amount is ever labelled as another currency.
    QStringList jmena;
    d.jmena(jmena);
    for (const QString& j : jmena) {
      EXPECT_FALSE(j.endsWith("Curr")) << j.toStdString();
      EXPECT_NE(j, "ForeignCurrencyCode");
    }
  }

  // The database is temporary and belongs to this fixture instance. All invoices of one test live
  // there and disappear with it.
  DocasnaDatabaze db;
  TNastaveni nastaveni = dodavatel();
};

TEST_F(ISDOCTest, APayersInvoiceStatesEveryRateItemPaymentAndTotalAsStored) {
  // Four items. 2 × 1250.5 at 21 % gives a base of 2501, VAT of 525.21 and a total of 3026.21. 3 ×
  // 199.9 at 12 % gives 599.7 and 71.96. Then come a text-only line and 1000 at 0 %. VAT is 525.21
  // + 71.96 = 597.17, the base 4100.70 and the total 4697.87.
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240007",
                              {{"Konzultace", 2, 1250.5, 21, "K01", "hod"},
                               {"Kniha Účetnictví", 3, 199.9, 12, {}, "ks"},
                               TextovaPolozka("Dodáno dle objednávky"),
                               {"Vývoz služby", 1, 1000, 0}},
                              {{"Nazev1", "Alfa s.r.o."},
                               {"Nazev2", "pobočka Brno"},
                               {"KodOdberatele", "ALFA"},
                               {"OdpovednaOsoba", "Jana Malá"},
                               {"UliceCislo", "Dlouhá 12/3"},
                               {"PSC", "602 00"},
                               {"Mesto", "Brno"},
                               {"IC", "12345678"},
                               {"DIC", "CZ12345678"},
                               {"VariabilniSymbol", "20240007"},
                               {"Objednavka", "OBJ-77"},
                               {"Komentar1", "Děkujeme za objednávku."},
                               {"Komentar2", "Převzal: J. Malá"},
                               {"Uhrada", 1000.0},
                               {"DatumUhrady", "2024-03-20"}});
  // Castka is checked first because every later total depends on it: the settings round the
  // invoice to whole units, so 4697.87 is stored as 4698.
  ASSERT_EQ(UlozenaHodnota(db.pripojeni, "Castka", id), 4698.0) << "4 697,87 to whole crowns";
  const Uzel d = platny(id);
  ASSERT_EQ(d.jmeno, "Invoice");
  EXPECT_EQ(d.ns, "http://isdoc.cz/namespace/2013");
  EXPECT_EQ(d.atributy["version"], "6.0.2");
  EXPECT_EQ(d["DocumentType"], "1");
  EXPECT_EQ(d["ID"], "20240007");
  EXPECT_EQ(d["IssueDate"], "2024-03-15");
  EXPECT_EQ(d["TaxPointDate"], "2024-03-14");
  EXPECT_EQ(d["VATApplicable"], "true");
  EXPECT_EQ(d["IssuingSystem"], "Tarvion 1.5");
  EXPECT_EQ(d["Note"], "Děkujeme za objednávku.\nPřevzal: J. Malá");
  ocekavejJenKoruny(d);
  ocekavejCastkyFaktury(d, id);

  // The figures themselves, as the item editor computed them.
  const auto radky = d.najdi("InvoiceLines")->vsechny("InvoiceLine");
  const Uzel& prvni = *radky[0];
  EXPECT_EQ(prvni["InvoicedQuantity"], "2");
  EXPECT_EQ(prvni.najdi("InvoicedQuantity")->atributy["unitCode"], "hod");
  EXPECT_EQ(prvni["LineExtensionAmount"], "2501.00");
  EXPECT_EQ(prvni["LineExtensionTaxAmount"], "525.21");
  EXPECT_EQ(prvni["LineExtensionAmountTaxInclusive"], "3026.21");
  EXPECT_EQ(prvni["UnitPrice"], "1250.50");
  // The unit price with VAT keeps its third decimal: 1250.50 × 1.21 = 1513.105. Line amounts, by
  // contrast, are written with two decimals.
  EXPECT_EQ(prvni["UnitPriceTaxInclusive"], "1513.105");
  EXPECT_EQ(prvni["ClassifiedTaxCategory/Percent"], "21");
  EXPECT_EQ(prvni["ClassifiedTaxCategory/VATCalculationMethod"], "0");
  EXPECT_EQ(prvni["ClassifiedTaxCategory/VATApplicable"], "true");
  EXPECT_EQ(prvni["Item/Description"], "Konzultace");
  EXPECT_EQ(prvni["Item/SellersItemIdentification/ID"], "K01");
  EXPECT_EQ((*radky[1])["LineExtensionTaxAmount"], "71.96");
  EXPECT_EQ((*radky[2])["Item/Description"], "Dodáno dle objednávky");
  EXPECT_EQ((*radky[3])["ClassifiedTaxCategory/Percent"], "0");
  // The 0 % item was created without a unit. Its quantity element then carries no unitCode
  // attribute at all, rather than an empty one.
  EXPECT_FALSE(radky[3]->najdi("InvoicedQuantity")->atributy.contains("unitCode"));

  const auto sazby = d.najdi("TaxTotal")->vsechny("TaxSubTotal");
  ASSERT_EQ(sazby.size(), 3u);
  EXPECT_EQ((*sazby[0])["TaxCategory/Percent"], "21");
  EXPECT_EQ((*sazby[1])["TaxCategory/Percent"], "12");
  EXPECT_EQ((*sazby[2])["TaxCategory/Percent"], "0");
  // Even a payer's 0 % row is marked VAT-applicable. Only a non-payer's rows are marked false.
  EXPECT_EQ((*sazby[2])["TaxCategory/VATApplicable"], "true");
  EXPECT_EQ(d["TaxTotal/TaxAmount"], "597.17");
  EXPECT_EQ(d["LegalMonetaryTotal/TaxExclusiveAmount"], "4100.70");
  EXPECT_EQ(d["LegalMonetaryTotal/TaxInclusiveAmount"], "4697.87");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableRoundingAmount"], "0.13");
  EXPECT_EQ(d["LegalMonetaryTotal/PaidDepositsAmount"], "1000.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], "3698.00");

  // The payment states the amount still to pay (3698), not the invoice total.
  const Uzel& platba = *d.najdi("PaymentMeans/Payment");
  EXPECT_EQ(platba["PaidAmount"], "3698.00");
  EXPECT_EQ(platba["PaymentMeansCode"], "42");
  EXPECT_EQ(platba["Details/PaymentDueDate"], "2024-03-29");
  EXPECT_EQ(platba["Details/ID"], "2800123456");
  EXPECT_EQ(platba["Details/BankCode"], "2010");
  EXPECT_EQ(platba["Details/Name"], "Fio banka");
  // The IBAN comes out without the blanks stored in the settings, and the BIC in capitals.
  EXPECT_EQ(platba["Details/IBAN"], "CZ6508000000192000145399");
  EXPECT_EQ(platba["Details/BIC"], "FIOBCZPP");
  EXPECT_EQ(platba["Details/VariableSymbol"], "20240007");

  const Uzel& dod = *d.najdi("AccountingSupplierParty/Party");
  EXPECT_EQ(dod["PartyIdentification/ID"], "27074358");
  // Two-part names are joined with a comma and a blank: NazevSubjektu and Nazev2 for the supplier,
  // Nazev1 and Nazev2 for the customer.
  EXPECT_EQ(dod["PartyName/Name"], "Truhlářství Dvořák, dílna Žďár");
  EXPECT_EQ(dod["PostalAddress/StreetName"], "Husova");
  EXPECT_EQ(dod["PostalAddress/BuildingNumber"], "12");
  EXPECT_EQ(dod["PostalAddress/CityName"], "Žďár nad Sázavou");
  EXPECT_EQ(dod["PostalAddress/PostalZone"], "591 01");
  // The supplier's country code is derived from the stored state name. The customer has no state
  // stored and still gets CZ.
  EXPECT_EQ(dod["PostalAddress/Country/IdentificationCode"], "CZ");
  EXPECT_EQ(dod["PostalAddress/Country/Name"], "Česká republika");
  EXPECT_EQ(dod["PartyTaxScheme/CompanyID"], "CZ27074358");
  EXPECT_EQ(dod["PartyTaxScheme/TaxScheme"], "VAT");
  EXPECT_EQ(dod["RegisterIdentification/Preformatted"], nastaveni.Registrace);
  EXPECT_EQ(dod["Contact/Name"], "Petr Dvořák");
  EXPECT_EQ(dod["Contact/Telephone"], "+420 566 123 456");
  EXPECT_EQ(dod["Contact/ElectronicMail"], "dvorak@example.cz");

  const Uzel& odb = *d.najdi("AccountingCustomerParty/Party");
  EXPECT_EQ(odb["PartyIdentification/UserID"], "ALFA");
  EXPECT_EQ(odb["PartyIdentification/ID"], "12345678");
  EXPECT_EQ(odb["PartyName/Name"], "Alfa s.r.o., pobočka Brno");
  // The customer's single UliceCislo field is split at its last blank: "Dlouhá 12/3" becomes the
  // street "Dlouhá" and the building number "12/3".
  EXPECT_EQ(odb["PostalAddress/StreetName"], "Dlouhá");
  EXPECT_EQ(odb["PostalAddress/BuildingNumber"], "12/3");
  EXPECT_EQ(odb["PostalAddress/Country/IdentificationCode"], "CZ") << "an empty country is Czech";
  EXPECT_EQ(odb["PartyTaxScheme/CompanyID"], "CZ12345678");
  EXPECT_EQ(odb["Contact/Name"], "Jana Malá");
  // The one stored order number fills both the sales order and the external order references.
  EXPECT_EQ(d["OrderReferences/OrderReference/SalesOrderID"], "OBJ-77");
  EXPECT_EQ(d["OrderReferences/OrderReference/ExternalOrderID"], "OBJ-77");
}

TEST_F(ISDOCTest, ANonPayersInvoiceCarriesNoVatAnywhere) {
  // The payer flag is set before the invoice is created, because ZalozFakturu computes and stores
  // the item figures from these settings.
  nastaveni = dodavatel(false);
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240008",
                              {{"Oprava židle", 1, 850, 0, {}, "ks"},
                               {"Materiál", 2.5, 120.4, 0, {}, "m"},
                               TextovaPolozka("Záruka 24 měsíců")},
                              {{"Nazev1", "Jan Novák"}});
  // A rate stored by an earlier payer's habit changes nothing: no VAT, one row at 0 %.
  db.pripojeni.proved("UPDATE Polozky SET SazbaDPH = 21 WHERE OznaceniDodavky = 'Materiál'");
  // The SQL update above changes only the rate column. DPH stays 0, so the item still carries no
  // VAT, and the export must state 0 % and produce a single row.
  const Uzel d = platny(id);
  EXPECT_EQ(d["VATApplicable"], "false");
  ocekavejJenKoruny(d);
  ocekavejCastkyFaktury(d, id);
  for (const Uzel* r : d.najdi("InvoiceLines")->vsechny("InvoiceLine")) {
    EXPECT_EQ((*r)["ClassifiedTaxCategory/VATApplicable"], "false");
    EXPECT_EQ((*r)["ClassifiedTaxCategory/Percent"], "0");
    EXPECT_EQ((*r)["LineExtensionTaxAmount"], "0.00");
  }
  const auto sazby = d.najdi("TaxTotal")->vsechny("TaxSubTotal");
  ASSERT_EQ(sazby.size(), 1u);
  EXPECT_EQ((*sazby[0])["TaxCategory/Percent"], "0");
  EXPECT_EQ((*sazby[0])["TaxCategory/VATApplicable"], "false");
  // 850 + 2.5 × 120.4 = 850 + 301 = 1151. The text-only item adds nothing.
  EXPECT_EQ((*sazby[0])["TaxableAmount"], "1151.00");
  EXPECT_EQ(d["TaxTotal/TaxAmount"], "0.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], "1151.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PaidDepositsAmount"], "0.00") << "nothing paid yet";
}

TEST_F(ISDOCTest, ANonPayersInvoiceWithVatOnAnItemIsRefusedWithTheWayOut) {
  nastaveni = dodavatel(false);
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240009", {{"Stůl", 1, 1000, 0}});
  // This time the VAT amounts themselves are stored on the item (210 on 1000). The export cannot
  // drop them without changing the totals, so it refuses, and the message names the item and
  // refers to the payer setting.
  db.pripojeni.proved("UPDATE Polozky SET SazbaDPH = 21, DPH = 210, CenaCelkem = 1210");
  const QString proc = odmitnuti(id);
  EXPECT_TRUE(proc.contains("Fakturu 20240009 nelze uložit ve formátu ISDOC"))
      << proc.toStdString();
  EXPECT_TRUE(proc.contains("„Stůl“ má DPH")) << proc.toStdString();
  EXPECT_TRUE(proc.contains("Plátce DPH")) << proc.toStdString();
}

// The rounding setting and the payment form: the payable rounding is what the program
// rounded, and the payment means follow the form.
struct PripadUhrady {
  // The value written to ZaokrouhlFakturu; the table shows how each value rounds the invoice.
  int zaokrouhleni;
  const char* forma;
  const char* castka;
  const char* zaokrouhleniCastky;
  const char* kod;  // empty: no payment means
};

void PrintTo(const PripadUhrady& p, std::ostream* os) {
  *os << "ZaokrouhlFakturu " << p.zaokrouhleni << ", " << p.forma;
}

// Inheriting from the fixture and from WithParamInterface gives the parameterised tests the same
// database and helpers as the plain ISDOCTest tests.
class ISDOCUhradaTest : public ISDOCTest, public ::testing::WithParamInterface<PripadUhrady> {};

TEST_P(ISDOCUhradaTest, RoundingAndPaymentMeansFollowTheInvoice) {
  const PripadUhrady& p = GetParam();
  // The rounding must be set before the invoice is created, because ZalozFakturu stores Castka
  // already rounded by these settings.
  nastaveni.ZaokrouhlFakturu = p.zaokrouhleni;
  // 99,99 + 21 % = 120,99; 10,10 + 12 % = 11,31: 132,30 in all.
  const int id =
      ZalozFakturu(db.pripojeni, nastaveni, "20240010",
                   {{"Lak", 1, 99.99, 21}, {"Štětec", 1, 10.1, 12}}, {{"FormaUhrady", p.forma}});
  // The document is exported from the stored invoice, so the rounding it states is the one the
  // program applied when storing Castka.
  const Uzel d = platny(id);
  ocekavejCastkyFaktury(d, id);
  EXPECT_EQ(d["LegalMonetaryTotal/TaxInclusiveAmount"], "132.30");
  // The payable amount is Castka, and PayableRoundingAmount is Castka less the exact 132.30.
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], p.castka);
  EXPECT_EQ(d["LegalMonetaryTotal/PayableRoundingAmount"], p.zaokrouhleniCastky);
  // An empty code marks a case without payment means. Testing its first character against 0 avoids
  // a string comparison.
  if (*p.kod == 0) {
    EXPECT_FALSE(d.ma("PaymentMeans"));
    return;
  }
  // For the forms that get payment means, both the code and the paid amount follow the table. The
  // paid amount equals the payable amount, since nothing has been paid yet.
  EXPECT_EQ(d["PaymentMeans/Payment/PaymentMeansCode"], p.kod);
  EXPECT_EQ(d["PaymentMeans/Payment/PaidAmount"], p.castka);
  // Cash has no account to pay to.
  EXPECT_EQ(d.ma("PaymentMeans/Payment/Details"), QString(p.forma) == "PP");
}

// With setting 0, both PP and H round 132.30 to 132.00, a rounding of -0.30. With 1 only form H is
// rounded, and with 2 neither is. Form D gets no payment means, and a lower-case "pp" is not taken
// as PP, so it gets none either.
INSTANTIATE_TEST_SUITE_P(Tabulka, ISDOCUhradaTest,
                         ::testing::Values(PripadUhrady{0, "PP", "132.00", "-0.30", "42"},
                                           PripadUhrady{0, "H", "132.00", "-0.30", "10"},
                                           PripadUhrady{1, "PP", "132.30", "0.00", "42"},
                                           PripadUhrady{1, "H", "132.00", "-0.30", "10"},
                                           PripadUhrady{2, "H", "132.30", "0.00", "10"},
                                           PripadUhrady{2, "D", "132.30", "0.00", ""},
                                           PripadUhrady{0, "pp", "132.00", "-0.30", ""}));

// Three invoices, each missing one detail. The payment code stays, but any detail the payment
// would need makes the account block disappear, instead of being written empty.
TEST_F(ISDOCTest, ABankTransferWithoutAnAccountOrDueDateNamesNoAccount) {
  nastaveni.CisloUctu.clear();
  nastaveni.IBAN.clear();
  // With neither an account number nor an IBAN, there is nothing to identify an account, so
  // Details are left out entirely.
  const int bezUctu = ZalozFakturu(db.pripojeni, nastaveni, "20240011", {{"A", 1, 10, 21}});
  Uzel d = platny(bezUctu);
  EXPECT_EQ(d["PaymentMeans/Payment/PaymentMeansCode"], "42");
  EXPECT_FALSE(d.ma("PaymentMeans/Payment/Details"));

  // The settings are restored, so the account is known again and only the missing due date
  // differs. Details still vanish, while the tax point date stays.
  nastaveni = dodavatel();
  const int bezSplatnosti = ZalozFakturu(db.pripojeni, nastaveni, "20240012", {{"A", 1, 10, 21}},
                                         {{"DatumSplatnosti", QVariant()}});
  d = platny(bezSplatnosti);
  EXPECT_FALSE(d.ma("PaymentMeans/Payment/Details"));
  EXPECT_TRUE(d.ma("TaxPointDate"));

  // Without a tax point date that element is left out. An empty variable symbol is not written,
  // although Details themselves remain.
  const int bezPlneni = ZalozFakturu(db.pripojeni, nastaveni, "20240013", {{"A", 1, 10, 21}},
                                     {{"DatumPlneni", QVariant()}, {"VariabilniSymbol", ""}});
  d = platny(bezPlneni);
  EXPECT_FALSE(d.ma("TaxPointDate"));
  EXPECT_FALSE(d.ma("PaymentMeans/Payment/Details/VariableSymbol"));
}

// An invoice whose total is negative returns money: ISDOC calls it a credit note. Its amounts
// stay as stored, so the document still adds up and the schema takes it.
struct PripadDokladu {
  // The quantity of the single item; the test fixes its unit price and rate as stated.
  double pocet;  // of one item at 100 Kč, 21 %
  const char* typ;
  const char* celkem;
};

class ISDOCTypDokladuTest : public ISDOCTest,
                            public ::testing::WithParamInterface<PripadDokladu> {};

TEST_P(ISDOCTypDokladuTest, ANegativeTotalIsACreditNote) {
  const PripadDokladu& p = GetParam();
  // A quantity of -2 at 100 and 21 % gives -242 and document type 2. A quantity of 0 gives 0.00
  // and still type 1, so only a total below zero changes the type.
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240030", {{"A", p.pocet, 100, 21}});
  const Uzel d = platny(id);
  EXPECT_EQ(d["DocumentType"], p.typ);
  EXPECT_EQ(d["LegalMonetaryTotal/TaxInclusiveAmount"], p.celkem);
  ocekavejCastkyFaktury(d, id);
}

INSTANTIATE_TEST_SUITE_P(Tabulka, ISDOCTypDokladuTest,
                         ::testing::Values(PripadDokladu{2, "1", "242.00"},
                                           PripadDokladu{0, "1", "0.00"},
                                           PripadDokladu{-2, "2", "-242.00"}));

// No identifier is written empty where the schema lets it be left out: the account details
// take the account from a Czech IBAN, or are left out when there is no account number.
TEST_F(ISDOCTest, NoEmptyIdentifiersOnlyTheAccountAnIBANHolds) {
  // With no account number and no bank code stored, the account is derived from the Czech IBAN:
  // bank code 0800 and account 19-2000145399, the leading zeros of the prefix dropped.
  nastaveni.CisloUctu.clear();
  nastaveni.SmerovyKod.clear();
  // A customer with an IČO: a party without one keeps its ID element, which the schema
  // requires, empty.
  const int id =
      ZalozFakturu(db.pripojeni, nastaveni, "20240031", {{"A", 1, 100, 21}}, {{"IC", "12345678"}});
  // The IBAN itself is still written, without blanks.
  Uzel d = platny(id);
  EXPECT_EQ(d["PaymentMeans/Payment/Details/ID"], "19-2000145399");
  EXPECT_EQ(d["PaymentMeans/Payment/Details/BankCode"], "0800");
  EXPECT_EQ(d["PaymentMeans/Payment/Details/IBAN"], "CZ6508000000192000145399");

  // The same invoice is exported again with a non-Czech IBAN, which needs no new invoice since
  // dokument reads the settings on every call. No account can be derived from it, so Details are
  // left out rather than written with an empty ID.
  nastaveni.IBAN = "SK31 1200 0000 1987 4263 7541";
  d = platny(id);
  EXPECT_FALSE(d.ma("PaymentMeans/Payment/Details"));
  // Every ID element of the document says something.
  std::vector<const Uzel*> cesta{&d};
  // A depth-first walk over the whole parsed document with an explicit stack. It reaches every
  // element, so any element named ID, wherever it sits, must have text.
  while (!cesta.empty()) {
    const Uzel* u = cesta.back();
    cesta.pop_back();
    if (u->jmeno == "ID") {
      EXPECT_FALSE(u->text.isEmpty()) << "an empty ID";
    }
    for (const Uzel& dite : u->deti) cesta.push_back(&dite);
  }
}

TEST_F(ISDOCTest, AnInvoiceWithoutItemsIsOneEmptyLineAndZeroTotals) {
  // An invoice with no items at all. The document still holds one line, with 0.00, and one 0 % tax
  // row, and the payable amount is 0.00.
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240014", {});
  const Uzel d = platny(id);
  const auto radky = d.najdi("InvoiceLines")->vsechny("InvoiceLine");
  ASSERT_EQ(radky.size(), 1u);
  EXPECT_EQ((*radky[0])["LineExtensionAmount"], "0.00");
  EXPECT_EQ(d["TaxTotal/TaxSubTotal/TaxCategory/Percent"], "0");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], "0.00");
}

// Every text field of the invoice, its items and the supplier, with the characters XML
// must escape and Czech letters, comes back exactly as stored.
TEST_F(ISDOCTest, XmlSpecialsAndCzechLettersComeBackExactlyInEveryTextField) {
  // s holds the five characters that XML escapes in text and attributes. It is added to every text
  // field of the settings, the items and the header, together with Czech letters.
  const QString s = QStringLiteral("&<>\"'");
  nastaveni.NazevSubjektu = "Šťastný & syn <dřevo>";
  nastaveni.Nazev2 = "\"Ú'";
  nastaveni.Ulice = "Nádražní " + s;
  nastaveni.Cislo = "1" + s;
  nastaveni.PSC = "ř" + s;
  nastaveni.Mesto = "Ústí " + s;
  nastaveni.Stat = "Země " + s;
  nastaveni.IC = "ě" + s;
  nastaveni.DIC = "CZ" + s;
  nastaveni.Registrace = "Rejstřík " + s;
  nastaveni.Banka = "Banka " + s;
  nastaveni.CisloUctu = "č" + s;
  nastaveni.SmerovyKod = "ž&<";
  nastaveni.BIC = "b" + s;
  nastaveni.Tel = "+420 " + s;
  nastaveni.Email = "ó" + s + "@example.cz";
  nastaveni.Osoba = "Kateřina " + s;
  // The invoice number, the item's description, code and unit, and every header field carry s as
  // well. The unit ends up in an attribute, so escaping inside attributes is covered too.
  const int id = ZalozFakturu(
      db.pripojeni, nastaveni, "Ř&<>\"'ž20240001",
      {{"Židle " + s + " „dub“", 2, 10, 21, "K&<>\"'é", "ů&<"}, TextovaPolozka("Pozn. " + s)},
      {{"VariabilniSymbol", "ďť" + s},
       {"Objednavka", "Obj. " + s},
       {"KodOdberatele", "Ň" + s},
       {"Nazev1", "Čokoládovna " + s},
       {"Nazev2", "Ďáblice " + s},
       {"OdpovednaOsoba", "Říha " + s},
       {"UliceCislo", "Ulice " + s + " 12/3"},
       {"PSC", "ý" + s},
       {"Mesto", "Plzeň " + s},
       {"Stat", "Stát " + s},
       {"IC", "á" + s},
       {"DIC", "CZá" + s},
       {"Komentar1", "Poznámka " + s},
       {"Komentar2", "Druhá " + s}});
  // The document is built, validated and parsed by hand here rather than through platny, with the
  // same checks.
  const QByteArray xml = dokument(id);
  EXPECT_EQ(ChybySchematuDokumentu(xml).toStdString(), "");
  const Uzel d = PrectiISDOC(xml);
  ASSERT_EQ(d.jmeno, "Invoice");
  EXPECT_EQ(d["ID"], "Ř&<>\"'ž20240001");
  EXPECT_EQ(d["Note"], "Poznámka " + s + "\nDruhá " + s);
  EXPECT_EQ(d["OrderReferences/OrderReference/SalesOrderID"], "Obj. " + s);
  const Uzel& dod = *d.najdi("AccountingSupplierParty/Party");
  EXPECT_EQ(dod["PartyIdentification/ID"], nastaveni.IC);
  EXPECT_EQ(dod["PartyName/Name"], nastaveni.NazevSubjektu + ", " + nastaveni.Nazev2);
  EXPECT_EQ(dod["PostalAddress/StreetName"], nastaveni.Ulice);
  EXPECT_EQ(dod["PostalAddress/BuildingNumber"], nastaveni.Cislo);
  EXPECT_EQ(dod["PostalAddress/CityName"], nastaveni.Mesto);
  EXPECT_EQ(dod["PostalAddress/PostalZone"], nastaveni.PSC);
  EXPECT_EQ(dod["PostalAddress/Country/Name"], nastaveni.Stat);
  // The exporter cannot map this state name to a code, so it writes an empty code. The schema
  // still accepts the document.
  EXPECT_EQ(dod["PostalAddress/Country/IdentificationCode"], "") << "a country it cannot name";
  EXPECT_EQ(dod["PartyTaxScheme/CompanyID"], nastaveni.DIC);
  EXPECT_EQ(dod["RegisterIdentification/Preformatted"], nastaveni.Registrace);
  EXPECT_EQ(dod["Contact/Name"], nastaveni.Osoba);
  EXPECT_EQ(dod["Contact/Telephone"], nastaveni.Tel);
  EXPECT_EQ(dod["Contact/ElectronicMail"], nastaveni.Email);
  const Uzel& odb = *d.najdi("AccountingCustomerParty/Party");
  EXPECT_EQ(odb["PartyIdentification/UserID"], "Ň" + s);
  EXPECT_EQ(odb["PartyIdentification/ID"], "á" + s);
  EXPECT_EQ(odb["PartyName/Name"], "Čokoládovna " + s + ", Ďáblice " + s);
  EXPECT_EQ(odb["PostalAddress/StreetName"], "Ulice " + s);
  // The last blank splits street and number even when the street holds the special characters.
  EXPECT_EQ(odb["PostalAddress/BuildingNumber"], "12/3");
  EXPECT_EQ(odb["PostalAddress/CityName"], "Plzeň " + s);
  EXPECT_EQ(odb["PostalAddress/PostalZone"], "ý" + s);
  EXPECT_EQ(odb["PostalAddress/Country/Name"], "Stát " + s);
  EXPECT_EQ(odb["PartyTaxScheme/CompanyID"], "CZá" + s);
  EXPECT_EQ(odb["Contact/Name"], "Říha " + s);
  const auto radky = d.najdi("InvoiceLines")->vsechny("InvoiceLine");
  ASSERT_EQ(radky.size(), 2u);
  EXPECT_EQ((*radky[0])["Item/Description"], "Židle " + s + " „dub“");
  EXPECT_EQ((*radky[0])["Item/SellersItemIdentification/ID"], "K&<>\"'é");
  EXPECT_EQ(radky[0]->najdi("InvoicedQuantity")->atributy["unitCode"], "ů&<");
  EXPECT_EQ((*radky[1])["Item/Description"], "Pozn. " + s);
  const Uzel& ucet = *d.najdi("PaymentMeans/Payment/Details");
  EXPECT_EQ(ucet["ID"], nastaveni.CisloUctu);
  EXPECT_EQ(ucet["BankCode"], nastaveni.SmerovyKod);
  EXPECT_EQ(ucet["Name"], nastaveni.Banka);
  // The BIC is compared upper-cased, as the export writes it.
  EXPECT_EQ(ucet["BIC"], nastaveni.BIC.toUpper());
  EXPECT_EQ(ucet["VariableSymbol"], "ďť" + s);
  ocekavejCastkyFaktury(d, id);
}

// Control characters stored by other means must not reach the document, because XML cannot carry
// them. The checks show they are removed or turned into blanks.
TEST_F(ISDOCTest, ControlCharactersAreDroppedSoTheDocumentStaysXml) {
  // Written past the program's own cleaning, as another tool or an old file may hold them.
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240015", {{"Deska", 1, 100, 21}});
  // Written straight into the database with SQL, bypassing the program. Nazev1 holds two control
  // characters and a tab, and Komentar1 holds a CR LF pair and an escape character.
  db.pripojeni.proved("UPDATE Faktura SET Nazev1 = ?, Komentar1 = ? WHERE Id = ?",
                      {QString("Alfa\x01\x02 Beta\tGama"), QString("Řádek\r\nDruhý\x1b"), id});
  db.pripojeni.proved("UPDATE Polozky SET OznaceniDodavky = ?",
                      {QString("Des") + QChar(0xFFFE) + "ka!"});
  // An unpaired surrogate cannot even be stored; the settings may still hold one.
  nastaveni.Osoba = QString("Petr\x07 Dvo") + QChar(0xD800) + "řák";
  const Uzel d = platny(id);
  ASSERT_EQ(d.jmeno, "Invoice");
  // The control characters are dropped and the tab becomes a blank: "Alfa\x01\x02 Beta\tGama"
  // comes out as "Alfa Beta Gama".
  EXPECT_EQ(d["AccountingCustomerParty/Party/PartyName/Name"], "Alfa Beta Gama");
  // The CR LF pair becomes a single blank, and the trailing escape character is dropped.
  EXPECT_EQ(d["Note"], "Řádek Druhý");
  // The noncharacter U+FFFE is dropped from the item text, leaving "Deska!".
  EXPECT_EQ(d["InvoiceLines/InvoiceLine/Item/Description"], "Deska!");
  // The bell character and the lone surrogate in the settings are both removed.
  EXPECT_EQ(d["AccountingSupplierParty/Party/Contact/Name"], "Petr Dvořák");
}

// A currency other than CZK is refused: the program keeps no exchange rate, and CZK amounts
// must never be labelled as another currency.
struct PripadMeny {
  // The currency stored on the invoice; it may be empty.
  const char* ulozena;
  // The default currency from the settings, used when the stored one is empty.
  const char* vychozi;
  // Whether the export must succeed.
  bool prijata;
};

void PrintTo(const PripadMeny& p, std::ostream* os) {
  *os << "Mena '" << p.ulozena << "', VychoziMena '" << p.vychozi << "'";
}

class ISDOCMenaTest : public ISDOCTest, public ::testing::WithParamInterface<PripadMeny> {};

TEST_P(ISDOCMenaTest, OnlyCrownsAreExported) {
  const PripadMeny& p = GetParam();
  // The default currency is set before the invoice is created, so that both stored values are in
  // place when it is exported.
  nastaveni.VychoziMena = QString::fromUtf8(p.vychozi);
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240016", {{"A", 1, 100, 21}},
                              {{"Mena", QString::fromUtf8(p.ulozena)}});
  if (p.prijata) {
    ocekavejJenKoruny(platny(id));
    return;
  }
  const QString proc = odmitnuti(id);
  EXPECT_TRUE(proc.startsWith("Fakturu 20240016 nelze uložit ve formátu ISDOC: "))
      << proc.toStdString();
  // The message names the currency only when one is stored. An empty one, even after trimming,
  // falls back to the default, and no currency name is checked in the text.
  const QString mena = QString::fromUtf8(p.ulozena).trimmed();
  if (!mena.isEmpty()) {
    EXPECT_TRUE(proc.contains("je v měně " + mena)) << proc.toStdString();
    EXPECT_TRUE(proc.contains("kurz")) << proc.toStdString();
  }

  // A refused invoice must leave the folder empty: neither the target file nor any temporary file
  // from writing may remain.
  QTemporaryDir slozka;
  const QString soubor = slozka.filePath("f.isdoc");
  EXPECT_THROW(isdoc::UlozFakturu(db.pripojeni, nastaveni, id, soubor), isdoc::ChybaExportu);
  EXPECT_FALSE(QFileInfo::exists(soubor)) << "nothing written for a refused invoice";
  EXPECT_EQ(QDir(slozka.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

// A stored code is matched regardless of case ("czk"), and "Kč" also counts as crowns. A stored
// CZK is accepted even when the default is EUR. An empty stored currency takes the default:
// accepted for CZK, refused for EUR or an empty default.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, ISDOCMenaTest,
    ::testing::Values(PripadMeny{"CZK", "CZK", true}, PripadMeny{"czk", "EUR", true},
                      PripadMeny{"Kč", "CZK", true}, PripadMeny{"", "CZK", true},
                      PripadMeny{"EUR", "CZK", false}, PripadMeny{"USD", "USD", false},
                      PripadMeny{"", "EUR", false}, PripadMeny{"", "", false}));

// The UUID of a document depends only on the supplier's IČO and the invoice number, so the same
// invoice keeps its UUID on every export.
TEST_F(ISDOCTest, TheUuidIsTheSameOnEveryExportOfTheSameInvoice) {
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240017", {{"A", 1, 100, 21}});
  const QString prvni = platny(id)["UUID"];
  EXPECT_EQ(platny(id)["UUID"], prvni);
  const QUuid uuid(prvni);
  EXPECT_FALSE(uuid.isNull());
  // A SHA-1 name-based UUID, so the same inputs always give the same value, which UUIDFaktury
  // returns.
  EXPECT_EQ(uuid.version(), QUuid::Sha1);
  EXPECT_EQ(uuid, isdoc::UUIDFaktury("27074358", "20240017"));
  // Blanks inside the IČO are ignored: "270 74 358" gives the same UUID as "27074358".
  EXPECT_EQ(isdoc::UUIDFaktury("270 74 358", "20240017"), uuid) << "blanks in the IČO";

  // A change of the invoice's content keeps it; another number or supplier does not.
  db.pripojeni.proved("UPDATE Faktura SET Nazev1 = 'Jiný' WHERE Id = ?", {id});
  // Nazev1 was changed by the SQL above, yet the UUID stays the same.
  EXPECT_EQ(platny(id)["UUID"], prvni);
  const int druha = ZalozFakturu(db.pripojeni, nastaveni, "20240018", {{"A", 1, 100, 21}});
  EXPECT_NE(platny(druha)["UUID"], prvni);
  // Changing the IČO in the settings changes the next export of the same stored invoice.
  nastaveni.IC = "12345678";
  EXPECT_NE(platny(id)["UUID"], prvni);
}

TEST_F(ISDOCTest, AnInvoiceThatWouldContradictItselfIsRefused) {
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240019", {{"A", 1, 100, 21}});
  // Castka of 500 against an item sum of 121 is refused, and the message gives both amounts with
  // two decimals.
  db.pripojeni.proved("UPDATE Faktura SET Castka = 500 WHERE Id = ?", {id});
  QString proc = odmitnuti(id);
  EXPECT_TRUE(proc.contains("částka faktury 500.00 neodpovídá součtu položek 121.00"))
      << proc.toStdString();
  // 121.5 differs from the sum by half a unit and is accepted as a rounding. The tests shown here
  // set no exact limit between 0.5 and 379.
  db.pripojeni.proved("UPDATE Faktura SET Castka = 121.5 WHERE Id = ?", {id});
  EXPECT_EQ(odmitnuti(id), "") << "half a crown is a rounding";

  // A missing issue date is refused with a message ending on that field.
  db.pripojeni.proved("UPDATE Faktura SET DatumVystaveni = NULL WHERE Id = ?", {id});
  proc = odmitnuti(id);
  EXPECT_TRUE(proc.endsWith("nemá vyplněné datum vystavení.")) << proc.toStdString();

  db.pripojeni.proved("UPDATE Faktura SET DatumVystaveni = '2024-03-15' WHERE Id = ?", {id});
  // The issue date is restored first, so an item total of 1e13 is the only fault. It is refused as
  // out of range.
  db.pripojeni.proved("UPDATE Polozky SET CenaCelkem = 1e13 WHERE Id_Faktura = ?", {id});
  proc = odmitnuti(id);
  EXPECT_TRUE(proc.contains("mimo rozsah")) << proc.toStdString();
}

struct PripadJmena {
  const char* cislo;
  const char* jmeno;
};

void PrintTo(const PripadJmena& p, std::ostream* os) { *os << p.cislo; }

class JmenoSouboruTest : public ::testing::TestWithParam<PripadJmena> {};

// The number is turned into a file name. The table below shows which characters are replaced and
// which names are changed.
TEST_P(JmenoSouboruTest, IsSafeOnWindowsAndLinux) {
  EXPECT_EQ(isdoc::JmenoSouboru(QString::fromUtf8(GetParam().cislo)),
            QString::fromUtf8(GetParam().jmeno));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, JmenoSouboruTest,
    ::testing::Values(PripadJmena{"20240001", "20240001.isdoc"},
                      PripadJmena{"FV/2024/01", "FV_2024_01.isdoc"},
                      PripadJmena{"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.isdoc"},
                      PripadJmena{"Řež 2024.", "Řež 2024.isdoc"},
                      PripadJmena{"...", "faktura.isdoc"}, PripadJmena{"", "faktura.isdoc"},
                      PripadJmena{"con", "_con.isdoc"}, PripadJmena{"LPT1", "_LPT1.isdoc"}));

// --- Files ---

TEST_F(ISDOCTest, AFileIsWrittenWholeAndAMissingFolderIsSaidInCzech) {
  // One saved invoice, written once to an existing folder and once to a folder that does not
  // exist. The third call asks for an id that was never stored.
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "20240020", {{"A", 1, 100, 21}});
  QTemporaryDir slozka;
  const QString soubor = slozka.filePath("20240020.isdoc");
  // Written through UlozFakturu and validated from the file on disk, not from bytes held in
  // memory.
  isdoc::UlozFakturu(db.pripojeni, nastaveni, id, soubor);
  EXPECT_EQ(ChybySchematu(soubor).toStdString(), "");
  // Only the target file may remain, so any temporary file used while writing must be gone.
  EXPECT_EQ(QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"20240020.isdoc"})
      << "no temporary file left";

  // A missing folder raises ChybaSouboru with a Czech message naming the folder. ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    isdoc::UlozFakturu(db.pripojeni, nastaveni, id, slozka.filePath("chybi/f.isdoc"));
    ADD_FAILURE() << "no error";
  } catch (const isdoc::ChybaSouboru& chyba) {
    EXPECT_TRUE(chyba.text().contains("nelze zapsat: složka")) << chyba.text().toStdString();
    EXPECT_TRUE(chyba.text().endsWith("neexistuje.")) << chyba.text().toStdString();
  }
  // An unknown invoice id raises ChybaExportu, not ChybaSouboru, even though the target path is
  // valid.
  EXPECT_THROW(isdoc::UlozFakturu(db.pripojeni, nastaveni, 999, soubor), isdoc::ChybaExportu);
}

TEST_F(ISDOCTest, TheNumberIsFoundWhateverTheCaseOfItsLetters) {
  // Lookup by number ignores case, including Czech letters such as Č and č. An unknown number
  // gives 0.
  const int id = ZalozFakturu(db.pripojeni, nastaveni, "Čj20240021", {});
  EXPECT_EQ(isdoc::IdFakturyPodleCisla(db.pripojeni, "Čj20240021"), id);
  EXPECT_EQ(isdoc::IdFakturyPodleCisla(db.pripojeni, "čJ20240021"), id);
  const int druha = ZalozFakturu(db.pripojeni, nastaveni, "ab20240022", {});
  EXPECT_EQ(isdoc::IdFakturyPodleCisla(db.pripojeni, "AB20240022"), druha);
  EXPECT_EQ(isdoc::IdFakturyPodleCisla(db.pripojeni, "20240023"), 0);
}

TEST_F(ISDOCTest, AYearIsReadInOnePassWithEachInvoicesOwnItems) {
  std::vector<int> roku;
  for (int i = 1; i <= 5; ++i) {
    std::vector<PolozkaVTestu> polozky;
    // i % 3 gives the invoices 1, 2, 0, 1 and 2 items, so the reading must also handle an invoice
    // with no items.
    for (int j = 0; j < i % 3; ++j)
      polozky.push_back({QString("P%1-%2").arg(i).arg(j), 1, 10.0 * i, 21});
    // The other year's invoices stand between, with items of their own.
    ZalozFakturu(db.pripojeni, nastaveni, QString("2023%1").arg(i, 4, 10, QChar('0')),
                 {{"cizí", 1, 1, 21}});
    // A 2023 invoice is created before each 2024 one, so the ids interleave. A reading that handed
    // out items by position rather than by their invoice would attach them to the wrong invoice.
    roku.push_back(ZalozFakturu(db.pripojeni, nastaveni,
                                QString("2024%1").arg(i, 4, 10, QChar('0')), polozky));
  }
  // CteniRoku counts the year's invoices up front. dalsi then fills the given Faktura with one
  // invoice per call and returns false after the last one.
  isdoc::CteniRoku cteni(db.pripojeni, 2024);
  EXPECT_EQ(cteni.pocet(), 5);
  isdoc::Faktura f;
  // The invoices come out in the order they were created, and each must match what NactiFakturu
  // reads alone, down to a byte-identical document.
  for (int id : roku) {
    ASSERT_TRUE(cteni.dalsi(f));
    const isdoc::Faktura samostatne = *isdoc::NactiFakturu(db.pripojeni, id);
    EXPECT_EQ(f.id, id);
    EXPECT_EQ(f.cislo, samostatne.cislo);
    EXPECT_EQ(f.castka, samostatne.castka);
    ASSERT_EQ(f.polozky.size(), samostatne.polozky.size()) << f.cislo.toStdString();
    for (size_t j = 0; j < f.polozky.size(); ++j)
      EXPECT_EQ(f.polozky[j].oznaceni, samostatne.polozky[j].oznaceni);
    EXPECT_EQ(isdoc::DokumentISDOC(f, nastaveni), isdoc::DokumentISDOC(samostatne, nastaveni));
  }
  EXPECT_FALSE(cteni.dalsi(f));
  // A year with no invoices gives a count of 0, and dalsi returns false at once.
  EXPECT_EQ(isdoc::CteniRoku(db.pripojeni, 2030).pocet(), 0);
  EXPECT_FALSE(isdoc::CteniRoku(db.pripojeni, 2030).dalsi(f));
}

TEST_F(ISDOCTest, AYearGoesToOneFilePerInvoiceAndTheRefusedAreSaid) {
  ZalozFakturu(db.pripojeni, nastaveni, "X2024/001", {{"A", 1, 100, 21}});
  // x2024_001 gives the same file name as X2024/001 apart from case, so the second file gets its
  // id appended.
  const int dvojce = ZalozFakturu(db.pripojeni, nastaveni, "x2024_001", {{"B", 2, 50, 12}});
  // A euro invoice without a rate, which the year's export refuses.
  ZalozFakturu(db.pripojeni, nastaveni, "X2024/002", {{"C", 1, 10, 0}}, {{"Mena", "EUR"}});
  ZalozFakturu(db.pripojeni, nastaveni, "X2024/003", {TextovaPolozka("jen text")});
  ZalozFakturu(db.pripojeni, nastaveni, "X2023/001", {{"D", 1, 10, 21}});
  QTemporaryDir slozka;
  // A file of the same name already exists. The export overwrites it: only three files remain, and
  // each must pass the schema.
  QFile stary(slozka.filePath("X2024_003.isdoc"));
  ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
  stary.write("starý obsah");
  stary.close();

  std::vector<std::pair<int, int>> prubeh;
  // The callback is called once per invoice, including the refused one, with the count done so far
  // and the year's total.
  const isdoc::VysledekRoku v =
      isdoc::UlozRok(db.pripojeni, nastaveni, 2024, slozka.path(),
                     [&](int hotovo, int celkem) { prubeh.emplace_back(hotovo, celkem); });
  // celkem counts only the 2024 invoices (four), and ulozeno counts the three written. The refusal
  // is collected as a message and does not stop the run.
  EXPECT_EQ(v.celkem, 4);
  EXPECT_EQ(v.ulozeno, 3);
  ASSERT_EQ(v.odmitnute.size(), 1);
  EXPECT_TRUE(v.odmitnute[0].startsWith("Fakturu X2024/002 nelze uložit"))
      << v.odmitnute[0].toStdString();
  EXPECT_EQ(prubeh, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
  // Sorted by name, the file with the appended id comes after the two names that start with a
  // capital X.
  QStringList soubory = QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  EXPECT_EQ(soubory, (QStringList{"X2024_001.isdoc", "X2024_003.isdoc",
                                  QString("x2024_001-%1.isdoc").arg(dvojce)}));
  for (const QString& s : soubory) {
    EXPECT_EQ(ChybySchematu(slozka.filePath(s)).toStdString(), "") << s.toStdString();
    QFile f(slozka.filePath(s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Uzel d = PrectiISDOC(f.readAll());
    EXPECT_TRUE(d["ID"].startsWith("X2024") || d["ID"].startsWith("x2024")) << s.toStdString();
  }

  // When the folder for the whole year is missing, ChybaSouboru is thrown, rather than each
  // invoice being reported as refused.
  EXPECT_THROW(isdoc::UlozRok(db.pripojeni, nastaveni, 2024, slozka.filePath("chybi")),
               isdoc::ChybaSouboru);
}

// --- Corrective documents, foreign currencies and reverse charge ---

// An item as stored, its figures given by hand (not computed by the item editor), so the
// documents below do not wait for the rules that make such invoices.
struct UlozenaPolozka {
  QString oznaceni;
  double pocet;
  double cenaMJ;
  int sazba;
  // Base, VAT and total are inserted exactly as given and are not checked against the rate or the
  // quantity.
  double zaklad;
  double dph;
  double celkem;
};

// The header over the same defaults as ZalozFakturu (Castka given by the caller), the items
// as they are: every value a bound parameter.
int VlozFakturu(db::Pripojeni& spojeni, const QString& cislo, const QVariantMap& hlavicka,
                const std::vector<UlozenaPolozka>& polozky) {
  // Defaults for a plain CZK invoice. The variable symbol is the last eight characters of the
  // number.
  QVariantMap sloupce{{"Cislo", cislo},
                      {"FormaUhrady", "PP"},
                      {"Mena", "CZK"},
                      {"DatumVystaveni", "2024-03-15"},
                      {"DatumPlneni", "2024-03-14"},
                      {"DatumSplatnosti", "2024-03-29"},
                      {"VariabilniSymbol", cislo.right(8)},
                      {"Nazev1", "Alfa s.r.o."},
                      {"IC", "12345678"},
                      {"DIC", "CZ12345678"}};
  // The caller's values replace the defaults of the same column and add any further columns.
  for (auto i = hlavicka.begin(); i != hlavicka.end(); ++i) sloupce[i.key()] = i.value();
  // QVariantMap keeps its keys sorted, so keys() and values() come in the same order and each
  // placeholder lines up with its column. The column names come only from the keys the tests pass.
  const int id = static_cast<int>(
      spojeni.vloz("INSERT INTO Faktura (" + sloupce.keys().join(", ") + ") VALUES (" +
                       QStringList(sloupce.size(), QStringLiteral("?")).join(", ") + ")",
                   sloupce.values()));
  // Each item is stored with the unit "ks" and PouzeText 0, so none is text only.
  for (const UlozenaPolozka& p : polozky)
    spojeni.vloz(
        "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
        "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, p.oznaceni, "ks", p.pocet, p.cenaMJ, p.zaklad, p.sazba, p.dph, p.celkem, 0});
  return id;
}

// The format's rule of a document in a foreign currency: each amount that has a twin in the
// currency (the element named ...Curr) carries it, at every level of the document.
void ocekavejDvojiceVeMene(const Uzel& u) {
  // The amount elements that, in a foreign-currency document, must have a sibling of the same name
  // ending in Curr.
  static const QStringList dvojice{"LineExtensionAmount",
                                   "LineExtensionAmountTaxInclusive",
                                   "TaxAmount",
                                   "TaxableAmount",
                                   "TaxInclusiveAmount",
                                   "AlreadyClaimedTaxableAmount",
                                   "AlreadyClaimedTaxAmount",
                                   "AlreadyClaimedTaxInclusiveAmount",
                                   "DifferenceTaxableAmount",
                                   "DifferenceTaxAmount",
                                   "DifferenceTaxInclusiveAmount",
                                   "TaxExclusiveAmount",
                                   "AlreadyClaimedTaxExclusiveAmount",
                                   "DifferenceTaxExclusiveAmount",
                                   "PayableRoundingAmount",
                                   "PaidDepositsAmount",
                                   "PayableAmount"};
  // Every child of u is checked and then descended into, so amounts at any depth are covered. The
  // twin must be a sibling, a child of the same parent.
  for (const Uzel& d : u.deti) {
    if (dvojice.contains(d.jmeno)) {
      EXPECT_TRUE(u.ma(d.jmeno + "Curr")) << u.jmeno.toStdString() << "/" << d.jmeno.toStdString();
    }
    ocekavejDvojiceVeMene(d);
  }
}

// A corrective document refers to its original by the number copied onto it, the original's
// date of issue and the UUID the original's own export carries; its amounts stay as stored
// (negative when money goes back), so the document adds up as the invoice does.
struct PripadOpravy {
  const char* nazev;
  std::vector<UlozenaPolozka> polozky;
  double castka;
  // When set, the original is deleted after the corrective document is stored, so only the copied
  // number remains.
  bool puvodniSmazana;  // the original no longer in the database
  // The expected DocumentType.
  const char* typ;
  // The expected PayableAmount.
  const char* kUhrade;
  bool platba;  // PaymentMeans written
};

void PrintTo(const PripadOpravy& p, std::ostream* os) { *os << p.nazev; }

class ISDOCOpravaTest : public ISDOCTest, public ::testing::WithParamInterface<PripadOpravy> {};

TEST_P(ISDOCOpravaTest, RefersToTheOriginalAndStatesTheReason) {
  const PripadOpravy& p = GetParam();
  // The original: 2 × 1 000 at 21 % and 4 × 250 at 12 %, 3 540 Kč in all.
  const int puvodni =
      VlozFakturu(db.pripojeni, "20240040", {{"Castka", 3540.0}},
                  {{"Stůl", 2, 1000, 21, 2000, 420, 2420}, {"Židle", 4, 250, 12, 1000, 120, 1120}});
  // The original's UUID is taken from its own export before the corrective document exists or the
  // original is deleted.
  const QString uuidPuvodni = platny(puvodni)["UUID"];
  const int id = VlozFakturu(db.pripojeni, "OD20240001",
                             {{"DatumVystaveni", "2024-04-02"},
                              {"DatumPlneni", "2024-04-02"},
                              {"DatumSplatnosti", "2024-04-16"},
                              {"Id_Opravovana", puvodni},
                              {"CisloOpravovane", "20240040"},
                              {"DuvodOpravy", "Vrácení poškozeného stolu"},
                              {"Komentar1", "Děkujeme."},
                              {"Castka", p.castka}},
                             p.polozky);
  // Only the original is deleted. The corrective document keeps CisloOpravovane and Id_Opravovana.
  if (p.puvodniSmazana) db.pripojeni.proved("DELETE FROM Faktura WHERE Id = ?", {puvodni});

  const Uzel d = platny(id);
  ocekavejJenKoruny(d);
  ocekavejCastkyFaktury(d, id);
  EXPECT_EQ(d["DocumentType"], p.typ);
  EXPECT_EQ(d["ID"], "OD20240001");
  EXPECT_EQ(d["UUID"], isdoc::UUIDFaktury("27074358", "OD20240001").toString(QUuid::WithoutBraces));
  EXPECT_EQ(d["IssueDate"], "2024-04-02");
  // The reason comes first in the note, after its label, followed by Komentar1.
  EXPECT_EQ(d["Note"], "Důvod opravy: Vrácení poškozeného stolu\nDěkujeme.");
  const auto odkazy = d.najdi("OriginalDocumentReferences")->vsechny("OriginalDocumentReference");
  ASSERT_EQ(odkazy.size(), 1u);
  const Uzel& odkaz = *odkazy[0];
  EXPECT_EQ(odkaz["ID"], "20240040");
  // The UUID depends only on the IČO and the number, so it matches even when the original has been
  // deleted.
  EXPECT_EQ(odkaz["UUID"], uuidPuvodni) << "the UUID of the original's own document";
  // The original's issue date can be read only from the database. Once the original is gone, the
  // element is left out.
  if (p.puvodniSmazana) {
    EXPECT_FALSE(odkaz.ma("IssueDate")) << "no date is made up for an original that is gone";
  } else {
    EXPECT_EQ(odkaz["IssueDate"], "2024-03-15");
  }
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], p.kUhrade);
  EXPECT_EQ(d.ma("PaymentMeans"), p.platba);
  if (p.platba) {
    EXPECT_EQ(d["PaymentMeans/Payment/PaidAmount"], p.kUhrade);
  }

  // The year's reading finds the same original as the reading of one invoice.
  isdoc::CteniRoku cteni(db.pripojeni, 2024);
  isdoc::Faktura f;
  bool nalezena = false;
  // The year's reading must produce the same document as reading this one invoice, including the
  // reference to the original.
  while (cteni.dalsi(f)) {
    if (f.id != id) continue;
    nalezena = true;
    EXPECT_EQ(isdoc::DokumentISDOC(f, nastaveni), dokument(id));
  }
  EXPECT_TRUE(nalezena);
}

// A credit note (type 2) asks for nothing to be paid, so it has no PaymentMeans. A debit note
// (type 3) asks for its 605 and carries them. Deleting the original changes only its IssueDate.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, ISDOCOpravaTest,
    ::testing::Values(
        // One table returned: -1 × 1 000 at 21 %: -1 000, -210, -1 210.
        PripadOpravy{"money goes back: a credit note asking for no payment",
                     {{"Stůl", -1, 1000, 21, -1000, -210, -1210}},
                     -1210,
                     false,
                     "2",
                     "-1210.00",
                     false},
        PripadOpravy{"the original deleted since: its number and UUID from the copied number",
                     {{"Stůl", -1, 1000, 21, -1000, -210, -1210}},
                     -1210,
                     true,
                     "2",
                     "-1210.00",
                     false},
        // Assembly charged in addition: 1 × 500 at 21 %: 500, 105, 605.
        PripadOpravy{"money is added: a debit note with its payment",
                     {{"Montáž", 1, 500, 21, 500, 105, 605}},
                     605,
                     false,
                     "3",
                     "605.00",
                     true}));

TEST_F(ISDOCTest, ACreditNoteStatesItsNegativeFiguresAsStored) {
  // An original of 2 × 1000 at 21 % (2420) and a credit note for one of them, stored with negative
  // base, VAT and total.
  const int puvodni = VlozFakturu(db.pripojeni, "20240041", {{"Castka", 2420.0}},
                                  {{"Stůl", 2, 1000, 21, 2000, 420, 2420}});
  const int id = VlozFakturu(db.pripojeni, "OD20240002",
                             {{"Id_Opravovana", puvodni},
                              {"CisloOpravovane", "20240041"},
                              {"DuvodOpravy", "Sleva za vadu"},
                              {"Castka", -1210.0}},
                             {{"Stůl", -1, 1000, 21, -1000, -210, -1210}});
  const Uzel d = platny(id);
  const Uzel& radek = *d.najdi("InvoiceLines/InvoiceLine");
  EXPECT_EQ(radek["InvoicedQuantity"], "-1");
  EXPECT_EQ(radek["LineExtensionAmount"], "-1000.00");
  EXPECT_EQ(radek["LineExtensionTaxAmount"], "-210.00");
  EXPECT_EQ(radek["LineExtensionAmountTaxInclusive"], "-1210.00");
  // Unit prices stay positive and the sign sits on the quantity: 1000 × 1.21 = 1210.
  EXPECT_EQ(radek["UnitPrice"], "1000.00");
  EXPECT_EQ(radek["UnitPriceTaxInclusive"], "1210.00");
  EXPECT_EQ(d["TaxTotal/TaxSubTotal/TaxCategory/Percent"], "21");
  EXPECT_EQ(d["TaxTotal/TaxSubTotal/TaxableAmount"], "-1000.00");
  EXPECT_EQ(d["TaxTotal/TaxSubTotal/TaxAmount"], "-210.00");
  EXPECT_EQ(d["TaxTotal/TaxAmount"], "-210.00");
  EXPECT_EQ(d["LegalMonetaryTotal/TaxExclusiveAmount"], "-1000.00");
  EXPECT_EQ(d["LegalMonetaryTotal/TaxInclusiveAmount"], "-1210.00");
  // Castka of -1210 equals the item sum, so the rounding is 0.00.
  EXPECT_EQ(d["LegalMonetaryTotal/PayableRoundingAmount"], "0.00");
  EXPECT_EQ(d["Note"], "Důvod opravy: Sleva za vadu");
}

// A euro invoice at 24,335 Kč per euro, every koruna figure counted by hand: each line amount
// converted once to the haléř (halves away from zero), the summary per rate from the koruna
// base (SouhrnDPHVKorunach), the total and the payment converted, the rounding what makes
// the koruna figures add up.
TEST_F(ISDOCTest, AEuroInvoiceStatesEveryAmountInEurosAndInCrowns) {
  // Items of 437.42 + 111.99 = 549.41 €, with Castka rounded to 549 € and 100 € already paid.
  const int id = VlozFakturu(db.pripojeni, "20240050",
                             {{"Mena", "EUR"},
                              {"Kurz", 24.335},
                              {"KurzMnozstvi", 1},
                              {"DatumKurzu", "2024-03-14"},
                              {"Castka", 549.0},
                              {"Uhrada", 100.0}},
                             {{"Konzultace", 3, 120.5, 21, 361.5, 75.92, 437.42},
                              {"Licence", 1, 99.99, 12, 99.99, 12, 111.99}});
  const Uzel d = platny(id);
  EXPECT_EQ(d["DocumentType"], "1");
  EXPECT_EQ(d["LocalCurrencyCode"], "CZK");
  EXPECT_EQ(d["ForeignCurrencyCode"], "EUR");
  EXPECT_EQ(d["CurrRate"], "24.335");
  EXPECT_EQ(d["RefCurrRate"], "1");
  // The note states the rate with a decimal comma, the number of units it applies to, and the date
  // of the rate.
  EXPECT_EQ(d["Note"], "Kurz ČNB 24,335 Kč za 1 EUR ze dne 14.3.2024.");
  ocekavejDvojiceVeMene(d);

  const auto radky = d.najdi("InvoiceLines")->vsechny("InvoiceLine");
  ASSERT_EQ(radky.size(), 2u);
  const Uzel& r1 = *radky[0];
  EXPECT_EQ(r1["LineExtensionAmountCurr"], "361.50");
  EXPECT_EQ(r1["LineExtensionAmount"], "8797.10");  // 361,50 × 24,335 = 8 797,1025
  EXPECT_EQ(r1["LineExtensionAmountTaxInclusiveCurr"], "437.42");
  EXPECT_EQ(r1["LineExtensionTaxAmount"], "1847.51");  // 75,92 × 24,335 = 1 847,5132
  EXPECT_EQ(r1["LineExtensionAmountTaxInclusive"], "10644.61");
  EXPECT_EQ(r1["UnitPrice"], "2932.37");                // 120,50 × 24,335 = 2 932,3675
  // Computed from the converted unit price, not from the euro price: 2932.37 × 1.21 = 3548.1677.
  EXPECT_EQ(r1["UnitPriceTaxInclusive"], "3548.1677");  // 2 932,37 × 1,21
  const Uzel& r2 = *radky[1];
  EXPECT_EQ(r2["LineExtensionAmount"], "2433.26");  // 99,99 × 24,335 = 2 433,25665
  EXPECT_EQ(r2["LineExtensionTaxAmount"], "292.02");
  EXPECT_EQ(r2["LineExtensionAmountTaxInclusive"], "2725.28");
  EXPECT_EQ(r2["LineExtensionAmountTaxInclusiveCurr"], "111.99");

  const auto sazby = d.najdi("TaxTotal")->vsechny("TaxSubTotal");
  ASSERT_EQ(sazby.size(), 2u);
  const Uzel& s21 = *sazby[0];
  EXPECT_EQ(s21["TaxCategory/Percent"], "21");
  EXPECT_EQ(s21["TaxableAmountCurr"], "361.50");
  EXPECT_EQ(s21["TaxableAmount"], "8797.10");
  EXPECT_EQ(s21["TaxAmountCurr"], "75.92");
  // SouhrnDPHVKorunach gives the same figure. The row total 8797.10 + 1847.39 = 10644.49 is
  // therefore 0.12 below the line's 10644.61.
  EXPECT_EQ(s21["TaxAmount"], "1847.39");  // 8 797,10 × 21 % = 1 847,391, not the line's
  EXPECT_EQ(s21["TaxInclusiveAmountCurr"], "437.42");
  EXPECT_EQ(s21["TaxInclusiveAmount"], "10644.49");
  EXPECT_EQ(s21["DifferenceTaxAmount"], "1847.39");
  EXPECT_EQ(s21["DifferenceTaxAmountCurr"], "75.92");
  EXPECT_EQ(s21["AlreadyClaimedTaxAmountCurr"], "0.00");
  const Uzel& s12 = *sazby[1];
  EXPECT_EQ(s12["TaxableAmount"], "2433.26");
  EXPECT_EQ(s12["TaxAmount"], "291.99");  // 2 433,26 × 12 % = 291,9912
  EXPECT_EQ(s12["TaxInclusiveAmount"], "2725.25");
  EXPECT_EQ(s12["TaxAmountCurr"], "12.00");
  EXPECT_EQ(d["TaxTotal/TaxAmountCurr"], "87.92");
  EXPECT_EQ(d["TaxTotal/TaxAmount"], "2139.38");
  // The same summary in koruny as the printed tax document states.
  const SouhrnDPH kc =
      SouhrnDPHVKorunach(SouhrnDPHFaktury(db.pripojeni, id, true),
                         KurzMeny{"EUR", "EMU", "euro", 1, Castka::zDesetitisicin(243350)});
  // 243350 ten-thousandths is a rate of 24.335. The document's koruna VAT must equal what
  // SouhrnDPHVKorunach computes from the stored summary.
  EXPECT_EQ(d.cislo("TaxTotal/TaxAmount"), kc.dph);
  EXPECT_EQ(s21.cislo("TaxableAmount"), kc.sazby[0].zaklad);

  const Uzel& t = *d.najdi("LegalMonetaryTotal");
  // 8797.10 + 2433.26 = 11230.36, the VAT is 1847.39 + 291.99 = 2139.38, and the total is
  // 13369.74.
  EXPECT_EQ(t["TaxExclusiveAmount"], "11230.36");
  EXPECT_EQ(t["TaxExclusiveAmountCurr"], "461.49");
  EXPECT_EQ(t["TaxInclusiveAmount"], "13369.74");
  // In euros the total is 461.49 + 87.92 = 549.41. Castka is 549, hence the euro rounding of
  // -0.41.
  EXPECT_EQ(t["TaxInclusiveAmountCurr"], "549.41");
  EXPECT_EQ(t["DifferenceTaxInclusiveAmount"], "13369.74");
  EXPECT_EQ(t["PayableRoundingAmountCurr"], "-0.41");
  EXPECT_EQ(t["PayableRoundingAmount"], "-9.82");  // 549 € = 13 359,92 Kč, less 13 369,74
  EXPECT_EQ(t["PaidDepositsAmountCurr"], "100.00");
  // 100 € × 24.335 = 2433.50 Kč of deposits.
  EXPECT_EQ(t["PaidDepositsAmount"], "2433.50");
  EXPECT_EQ(t["PayableAmountCurr"], "449.00");
  EXPECT_EQ(t["PayableAmount"], "10926.42");  // 13 359,92 - 2 433,50
  EXPECT_EQ(d["PaymentMeans/Payment/PaidAmount"], "449.00") << "paid in euros";
}

// A rate quoted per 100 units divides by them exactly.
TEST_F(ISDOCTest, ARatePerHundredUnitsIsStatedAsPublished) {
  // The code is stored in lower case and is written upper-cased, as JPY. The rate applies to 100
  // units.
  const int id = VlozFakturu(db.pripojeni, "20240051",
                             {{"Mena", "jpy"},
                              {"Kurz", 15.873},
                              {"KurzMnozstvi", 100},
                              {"DatumKurzu", "2024-03-14"},
                              {"Castka", 12100.0}},
                             {{"Kabel", 10, 1000, 21, 10000, 2100, 12100}});
  const Uzel d = platny(id);
  ocekavejDvojiceVeMene(d);
  EXPECT_EQ(d["ForeignCurrencyCode"], "JPY");
  EXPECT_EQ(d["CurrRate"], "15.873");
  EXPECT_EQ(d["RefCurrRate"], "100");
  EXPECT_EQ(d["Note"], "Kurz ČNB 15,873 Kč za 100 JPY ze dne 14.3.2024.");
  // 10000 × 15.873 / 100 = 1587.30. VAT is 2100 × 0.15873 = 333.333, written as 333.33, and the
  // unit price 1000 × 0.15873 = 158.73. The total is 1920.63.
  EXPECT_EQ(d["InvoiceLines/InvoiceLine/LineExtensionAmount"], "1587.30");
  EXPECT_EQ(d["InvoiceLines/InvoiceLine/LineExtensionTaxAmount"], "333.33");
  EXPECT_EQ(d["InvoiceLines/InvoiceLine/UnitPrice"], "158.73");
  EXPECT_EQ(d["TaxTotal/TaxSubTotal/TaxAmount"], "333.33");
  EXPECT_EQ(d["LegalMonetaryTotal/TaxInclusiveAmount"], "1920.63");
  // Castka equals the item sum of 12100, so nothing is rounded in either currency.
  EXPECT_EQ(d["LegalMonetaryTotal/PayableRoundingAmount"], "0.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], "1920.63");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmountCurr"], "12100.00");
}

// A company that is not a VAT payer invoicing in euros: one row at 0 %, no VAT in either
// currency.
TEST_F(ISDOCTest, ANonPayersEuroInvoiceHasOneRateOfNothingInBothCurrencies) {
  // Neither DatumKurzu nor KurzMnozstvi is stored, so the note has no date.
  nastaveni = dodavatel(false);
  const int id =
      VlozFakturu(db.pripojeni, "20240053", {{"Mena", "EUR"}, {"Kurz", 24.335}, {"Castka", 150.0}},
                  {{"Překlad", 3, 50, 0, 150, 0, 150}});
  const Uzel d = platny(id);
  ocekavejDvojiceVeMene(d);
  EXPECT_EQ(d["VATApplicable"], "false");
  EXPECT_EQ(d["Note"], "Kurz ČNB 24,335 Kč za 1 EUR.") << "no date of the rate, none stated";
  const auto sazby = d.najdi("TaxTotal")->vsechny("TaxSubTotal");
  ASSERT_EQ(sazby.size(), 1u);
  EXPECT_EQ((*sazby[0])["TaxCategory/Percent"], "0");
  EXPECT_EQ((*sazby[0])["TaxableAmount"], "3650.25");  // 150 × 24,335
  EXPECT_EQ((*sazby[0])["TaxAmount"], "0.00");
  EXPECT_EQ((*sazby[0])["TaxAmountCurr"], "0.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], "3650.25");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmountCurr"], "150.00");
}

// A stored rate on a CZK invoice must not change a single byte of the document.
TEST_F(ISDOCTest, ACrownInvoiceIgnoresARateLeftOnIt) {
  const int id =
      VlozFakturu(db.pripojeni, "20240052", {{"Castka", 121.0}}, {{"A", 1, 100, 21, 100, 21, 121}});
  const QByteArray bez = dokument(id);
  // Kurz and KurzMnozstvi are written directly in SQL on the stored CZK invoice before the second
  // export.
  db.pripojeni.proved("UPDATE Faktura SET Kurz = 24.335, KurzMnozstvi = 1 WHERE Id = ?", {id});
  EXPECT_EQ(dokument(id), bez);
  ocekavejJenKoruny(platny(id));
}

// Reverse charge: no VAT on any line or rate, the rate kept for the customer to apply and
// marked as charged by the customer, the legal basis on each line and the sentence in the note.
TEST_F(ISDOCTest, DomesticReverseChargeCarriesNoVatAndSaysWhoPaysIt) {
  // Items stored with VAT 0 while their rates 21 and 12 are kept, under legal basis 1.
  const int id = VlozFakturu(db.pripojeni, "20240060",
                             {{"PrenesenaDan", 1}, {"ZakonPrenesene", 1}, {"Castka", 51200.0}},
                             {{"Stavební práce", 1, 50000, 21, 50000, 0, 50000},
                              {"Materiál", 10, 120, 12, 1200, 0, 1200}});
  const Uzel d = platny(id);
  ocekavejJenKoruny(d);
  ocekavejCastkyFaktury(d, id);
  // The text of basis 1, expected word for word in both the note and each line's VATNote.
  const QString zakon =
      QStringLiteral("přenesení daňové povinnosti podle § 92a zákona č. 235/2004 Sb., o DPH");
  EXPECT_EQ(d["Note"], "Daň odvede zákazník (" + zakon + ").");
  EXPECT_EQ(d["VATApplicable"], "true");
  const auto radky = d.najdi("InvoiceLines")->vsechny("InvoiceLine");
  ASSERT_EQ(radky.size(), 2u);
  EXPECT_EQ((*radky[0])["ClassifiedTaxCategory/Percent"], "21");
  EXPECT_EQ((*radky[0])["ClassifiedTaxCategory/VATCalculationMethod"], "0");
  EXPECT_EQ((*radky[0])["ClassifiedTaxCategory/VATApplicable"], "true");
  EXPECT_EQ((*radky[0])["LineExtensionTaxAmount"], "0.00");
  EXPECT_EQ((*radky[0])["LineExtensionAmountTaxInclusive"], "50000.00");
  // With VAT at 0 the unit price including VAT equals the unit price.
  EXPECT_EQ((*radky[0])["UnitPriceTaxInclusive"], "50000.00") << "the customer adds the VAT";
  EXPECT_EQ((*radky[0])["VATNote"], zakon);
  EXPECT_EQ((*radky[1])["ClassifiedTaxCategory/Percent"], "12");
  EXPECT_EQ((*radky[1])["UnitPriceTaxInclusive"], "120.00");
  const auto sazby = d.najdi("TaxTotal")->vsechny("TaxSubTotal");
  ASSERT_EQ(sazby.size(), 2u);
  for (const Uzel* s : sazby) {
    EXPECT_EQ((*s)["TaxAmount"], "0.00");
    // Every row carries the domestic flag under basis 1.
    EXPECT_EQ((*s)["TaxCategory/LocalReverseChargeFlag"], "true");
    EXPECT_EQ((*s)["TaxCategory/VATApplicable"], "true");
  }
  EXPECT_EQ((*sazby[0])["TaxableAmount"], "50000.00");
  EXPECT_EQ((*sazby[1])["TaxInclusiveAmount"], "1200.00");
  EXPECT_EQ(d["TaxTotal/TaxAmount"], "0.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], "51200.00");

  // An invoice without it carries no such mark.
  const int bezPrenosu =
      VlozFakturu(db.pripojeni, "20240061", {{"Castka", 121.0}}, {{"A", 1, 100, 21, 100, 21, 121}});
  // This invoice has no reverse charge and no comments, so it has no flag, no VATNote and no Note
  // element at all.
  const Uzel b = platny(bezPrenosu);
  EXPECT_FALSE(b.ma("TaxTotal/TaxSubTotal/TaxCategory/LocalReverseChargeFlag"));
  EXPECT_FALSE(b.ma("InvoiceLines/InvoiceLine/VATNote"));
  EXPECT_FALSE(b.ma("Note"));
}

// A service to a VAT payer in another member state, invoiced in euros at 25,125 Kč.
TEST_F(ISDOCTest, AEuroReverseChargeInvoiceHasNoVatInEitherCurrency) {
  // Basis 2, with a German customer and no KurzMnozstvi stored.
  const int id = VlozFakturu(db.pripojeni, "20240062",
                             {{"Mena", "EUR"},
                              {"Kurz", 25.125},
                              {"DatumKurzu", "2024-03-14"},
                              {"PrenesenaDan", 1},
                              {"ZakonPrenesene", 2},
                              {"Stat", "Německo"},
                              {"DIC", "DE123456789"},
                              {"Komentar1", "Projekt Alfa"},
                              {"Castka", 2210.0}},
                             {{"Programování", 40, 55.25, 21, 2210, 0, 2210}});
  const Uzel d = platny(id);
  ocekavejDvojiceVeMene(d);
  // The reverse-charge sentence comes first, then the rate sentence, then Komentar1, one per line.
  EXPECT_EQ(d["Note"], "Daň odvede zákazník (" + TextZakonaPrenesene(2) +
                           ").\nKurz ČNB 25,125 Kč za 1 EUR ze dne 14.3.2024.\nProjekt Alfa");
  EXPECT_EQ(d["ForeignCurrencyCode"], "EUR");
  EXPECT_EQ(d["RefCurrRate"], "1") << "an empty KurzMnozstvi counts as 1";
  const Uzel& r = *d.najdi("InvoiceLines/InvoiceLine");
  EXPECT_EQ(r["LineExtensionAmountCurr"], "2210.00");
  EXPECT_EQ(r["LineExtensionAmount"], "55526.25");  // 2 210 × 25,125
  EXPECT_EQ(r["LineExtensionTaxAmount"], "0.00");
  EXPECT_EQ(r["LineExtensionAmountTaxInclusive"], "55526.25");
  // 55.25 × 25.125 = 1388.15625, written as 1388.16.
  EXPECT_EQ(r["UnitPrice"], "1388.16");  // 55,25 × 25,125 = 1 388,15625
  EXPECT_EQ(r["UnitPriceTaxInclusive"], "1388.16");
  EXPECT_EQ(r["VATNote"], TextZakonaPrenesene(2));
  const Uzel& s = *d.najdi("TaxTotal/TaxSubTotal");
  EXPECT_EQ(s["TaxCategory/Percent"], "21");
  EXPECT_FALSE(s.ma("TaxCategory/LocalReverseChargeFlag")) << "not a domestic reverse charge";
  EXPECT_EQ(s["TaxableAmount"], "55526.25");
  EXPECT_EQ(s["TaxAmount"], "0.00");
  EXPECT_EQ(s["TaxAmountCurr"], "0.00");
  EXPECT_EQ(d["TaxTotal/TaxAmount"], "0.00");
  EXPECT_EQ(d["TaxTotal/TaxAmountCurr"], "0.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmount"], "55526.25");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableAmountCurr"], "2210.00");
  EXPECT_EQ(d["LegalMonetaryTotal/PayableRoundingAmount"], "0.00");
  EXPECT_EQ(d["AccountingCustomerParty/Party/PartyTaxScheme/CompanyID"], "DE123456789");
}

// What the document could not state truthfully is refused, with what to do.
struct PripadOdmitnuti {
  const char* nazev;
  QVariantMap hlavicka;
  // The VAT stored on the single item. The reverse-charge cases use 0, so that a missing basis or
  // DIČ is the only fault.
  double dph;  // of the one item, 1 × 100 at 21 %
  const char* duvod;
};

void PrintTo(const PripadOdmitnuti& p, std::ostream* os) { *os << p.nazev; }

class ISDOCOdmitnutiTest : public ISDOCTest,
                           public ::testing::WithParamInterface<PripadOdmitnuti> {};

TEST_P(ISDOCOdmitnutiTest, IsRefusedWithTheWayOut) {
  const PripadOdmitnuti& p = GetParam();
  QVariantMap hlavicka = p.hlavicka;
  // Castka is set to the item sum, so the only fault is the one the case names.
  hlavicka["Castka"] = 100 + p.dph;
  const int id = VlozFakturu(db.pripojeni, "20240070", hlavicka,
                             {{"Stůl", 1, 100, 21, 100, p.dph, 100 + p.dph}});
  // The whole message is compared exactly, so any change of wording fails here.
  EXPECT_EQ(odmitnuti(id),
            "Fakturu 20240070 nelze uložit ve formátu ISDOC: " + QString::fromUtf8(p.duvod));
}

// A blank DIČ and a blank reason count as missing. ZakonPrenesene 4 is treated like no basis.
// Id_Opravovana 9999 points to no invoice, so without CisloOpravovane the corrected number is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, ISDOCOdmitnutiTest,
    ::testing::Values(
        PripadOdmitnuti{"a foreign currency without a rate",
                        {{"Mena", "EUR"}},
                        21,
                        "je v měně EUR. Na faktuře chybí kurz: doklad v cizí měně musí v ISDOC "
                        "uvádět částky v cizí měně i v korunách a kurz, kterým se přepočítaly. "
                        "Doplňte na fakturu kurz ČNB a fakturu uložte."},
        PripadOdmitnuti{"a rate of 0",
                        {{"Mena", "USD"}, {"Kurz", 0.0}},
                        21,
                        "je v měně USD. Na faktuře chybí kurz: doklad v cizí měně musí v ISDOC "
                        "uvádět částky v cizí měně i v korunách a kurz, kterým se přepočítaly. "
                        "Doplňte na fakturu kurz ČNB a fakturu uložte."},
        PripadOdmitnuti{"a rate for no units",
                        {{"Mena", "EUR"}, {"Kurz", 24.335}, {"KurzMnozstvi", 0}},
                        21,
                        "je v měně EUR a kurz na faktuře platí pro 0 jednotek měny. Opravte na "
                        "faktuře kurz ČNB."},
        PripadOdmitnuti{"a currency that is no code",
                        {{"Mena", "€"}, {"Kurz", 24.335}},
                        21,
                        "je v měně €. ISDOC uvádí měnu třípísmenným kódem (například EUR); "
                        "opravte měnu na faktuře."},
        PripadOdmitnuti{"reverse charge without its legal basis",
                        {{"PrenesenaDan", 1}},
                        0,
                        "je v režimu přenesení daňové povinnosti, ale nemá vyplněný jeho zákonný "
                        "důvod. Zvolte ho na faktuře a fakturu uložte."},
        PripadOdmitnuti{"reverse charge with a basis not listed",
                        {{"PrenesenaDan", 1}, {"ZakonPrenesene", 4}},
                        0,
                        "je v režimu přenesení daňové povinnosti, ale nemá vyplněný jeho zákonný "
                        "důvod. Zvolte ho na faktuře a fakturu uložte."},
        PripadOdmitnuti{"reverse charge without the customer's DIČ",
                        {{"PrenesenaDan", 1}, {"ZakonPrenesene", 1}, {"DIC", " "}},
                        0,
                        "je v režimu přenesení daňové povinnosti, ale odběratel nemá vyplněné "
                        "DIČ. Doplňte ho na faktuře a fakturu uložte."},
        PripadOdmitnuti{"reverse charge with VAT left on an item",
                        {{"PrenesenaDan", 1}, {"ZakonPrenesene", 3}},
                        21,
                        "je v režimu přenesení daňové povinnosti, ale položka „Stůl“ má DPH. Daň "
                        "odvede zákazník: otevřete fakturu v programu a uložte ji, aby se DPH "
                        "položek přepočítala."},
        PripadOdmitnuti{"a corrective document whose original is unknown",
                        {{"Id_Opravovana", 9999}, {"DuvodOpravy", "Sleva"}},
                        21,
                        "je opravný daňový doklad, ale není známo číslo faktury, kterou "
                        "opravuje."},
        PripadOdmitnuti{
            "a corrective document without its reason",
            {{"Id_Opravovana", 9999}, {"CisloOpravovane", "20240001"}, {"DuvodOpravy", "  "}},
            21,
            "je opravný daňový doklad bez důvodu opravy. Doplňte důvod na doklad a "
            "doklad uložte."}));

// End to end: the corrective document the program makes of a saved euro invoice (items
// negated, the rate copied) is the original's figures with the sign turned, in both
// currencies, and refers to the original's own document.
TEST_F(ISDOCTest, TheProgramsCorrectiveDocumentTurnsTheOriginalsFiguresInBothCurrencies) {
  // An original of 2 × 1000 at 21 % and 4 × 250.35 at 12 % in euros, created through the program
  // so that its figures are computed.
  const int puvodni = ZalozFakturu(db.pripojeni, nastaveni, "20240080",
                                   {{"Stůl", 2, 1000, 21}, {"Židle", 4, 250.35, 12}},
                                   {{"Mena", "EUR"},
                                    {"Kurz", 24.335},
                                    {"KurzMnozstvi", 1},
                                    {"DatumKurzu", "2024-03-14"},
                                    {"DIC", "CZ12345678"}});
  const Uzel o = platny(puvodni);
  // Dnes sets the program's clock for as long as it lives, so the corrective document gets a known
  // issue date. The destructor sets the clock back with an empty QDateTime.
  struct Dnes {
    Dnes() { Hodiny::nastav(QDateTime(QDate(2024, 4, 2), QTime(9, 0))); }
    ~Dnes() { Hodiny::nastav({}); }
  };
  const int id = [&] {
    const Dnes dnes;
    // Dnes is scoped inside the lambda, so the clock is already reset when the document is
    // exported. The new invoice's id is returned.
    return VytvorOpravnyDoklad(db.pripojeni, nastaveni, puvodni, "Vrácení celé dodávky");
  }();
  const Uzel d = platny(id);
  EXPECT_EQ(d["DocumentType"], "2");
  EXPECT_EQ(d["ID"], "OD20240001");
  EXPECT_EQ(d["IssueDate"], "2024-04-02");
  EXPECT_EQ(d["Note"],
            "Důvod opravy: Vrácení celé dodávky\nKurz ČNB 24,335 Kč za 1 EUR ze dne 14.3.2024.");
  const Uzel& odkaz = *d.najdi("OriginalDocumentReferences/OriginalDocumentReference");
  EXPECT_EQ(odkaz["ID"], "20240080");
  EXPECT_EQ(odkaz["IssueDate"], "2024-03-15");
  EXPECT_EQ(odkaz["UUID"], o["UUID"]);
  EXPECT_EQ(d["ForeignCurrencyCode"], "EUR");
  EXPECT_EQ(d["CurrRate"], "24.335");
  ocekavejDvojiceVeMene(d);
  // Money goes back, so no payment is asked for.
  EXPECT_FALSE(d.ma("PaymentMeans"));

  // The value must be non-zero, so that two zeros cannot pass as each other's negation, and it
  // must equal the original's value with the sign turned.
  const auto opacne = [](const Uzel& a, const Uzel& b, const QString& cesta) {
    EXPECT_NE(a.cislo(cesta), 0) << cesta.toStdString();
    EXPECT_EQ(a.cislo(cesta), -b.cislo(cesta)) << cesta.toStdString();
  };
  for (const char* c : {"TaxExclusiveAmount", "TaxExclusiveAmountCurr", "TaxInclusiveAmount",
                        "TaxInclusiveAmountCurr", "PayableAmount", "PayableAmountCurr"})
    opacne(*d.najdi("LegalMonetaryTotal"), *o.najdi("LegalMonetaryTotal"), c);
  opacne(d, o, "TaxTotal/TaxAmount");
  opacne(d, o, "TaxTotal/TaxAmountCurr");
  const auto sazby = d.najdi("TaxTotal")->vsechny("TaxSubTotal");
  const auto sazbyPuvodni = o.najdi("TaxTotal")->vsechny("TaxSubTotal");
  ASSERT_EQ(sazby.size(), 2u);
  ASSERT_EQ(sazbyPuvodni.size(), 2u);
  for (size_t i = 0; i < sazby.size(); ++i)
    for (const char* c : {"TaxableAmount", "TaxableAmountCurr", "TaxAmount", "TaxAmountCurr"})
      opacne(*sazby[i], *sazbyPuvodni[i], c);
  const auto radky = d.najdi("InvoiceLines")->vsechny("InvoiceLine");
  const auto radkyPuvodni = o.najdi("InvoiceLines")->vsechny("InvoiceLine");
  ASSERT_EQ(radky.size(), 2u);
  for (size_t i = 0; i < radky.size(); ++i) {
    for (const char* c : {"InvoicedQuantity", "LineExtensionAmount", "LineExtensionAmountCurr",
                          "LineExtensionTaxAmount", "LineExtensionAmountTaxInclusive"})
      opacne(*radky[i], *radkyPuvodni[i], c);
    // Unit prices stay as they were; the sign is carried by the quantity.
    EXPECT_EQ((*radky[i])["UnitPrice"], (*radkyPuvodni[i])["UnitPrice"]);
  }
}

}  // namespace
