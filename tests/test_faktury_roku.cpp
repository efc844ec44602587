// The rows of the open-invoice list over both engines: the year's invoices in the order of
// their Ids, dates and amounts as read, and an original's amount after its corrections, down
// to the last ten-thousandth.
#include <gtest/gtest.h>

#include "invoices/FakturyRoku.h"
#include "tests/ServerVTestu.h"

using db::Stroj;

namespace {

Castka Kc(double hodnota) { return *Castka::zHodnoty(hodnota); }

class FakturyRokuTest : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    d_ = std::make_unique<DatabazeNaStroji>(GetParam());
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
  }
  qint64 vloz(const QString& cislo, const QVariant& castka, const QVariant& opravuje = {}) {
    return d_->pripojeni.vloz("INSERT INTO Faktura (Cislo, Castka, Id_Opravovana) VALUES (?, ?, ?)",
                              {cislo, castka, opravuje});
  }

  std::unique_ptr<DatabazeNaStroji> d_;
};

TEST_P(FakturyRokuTest, RowsOfTheYearWithTheAmountAfterCorrections) {
  db::Pripojeni& p = d_->pripojeni;
  const qint64 plna = p.vloz(
      "INSERT INTO Faktura (Cislo, DatumVystaveni, Nazev1, Castka, DatumSplatnosti, Uhrada, "
      "Mena) VALUES ('FA20260001', '2026-03-01', ?, 1234.56784, '2026-03-15 10:30:00', 0.00005, "
      "'EUR')",
      {QString::fromUtf8("Dřevo s.r.o.")});
  // Corrections in tenths that binary sums would not add up exactly.
  const qint64 opravena = vloz("FA20260002", 0.3);
  const qint64 od1 = vloz("OD20260001", -0.1, opravena);
  vloz("OD20260002", -0.2, opravena);
  // A correction of an invoice with no amount, itself numbered in another year.
  const qint64 bezCastky = vloz("FA20260003", {});
  vloz("OD20270001", 12.5, bezCastky);
  vloz("FA20270001", 5);
  const qint64 vynechana = vloz("FA20260004", 7);

  const std::vector<FakturaRoku> radky =
      NactiFakturyRoku(p, 2026, " AND NOT(Id = " + QString::number(vynechana) + ") ");
  QStringList cisla;
  for (const FakturaRoku& f : radky) cisla << f.Cislo;
  EXPECT_EQ(cisla.join(' '), "FA20260001 FA20260002 OD20260001 OD20260002 FA20260003");
  ASSERT_EQ(radky.size(), 5u);

  const FakturaRoku& a = radky[0];
  EXPECT_EQ(a.Id, plna);
  EXPECT_EQ(a.Vystaveno, QDate(2026, 3, 1));
  EXPECT_EQ(a.Splatnost, QDate(2026, 3, 15));
  EXPECT_EQ(a.Odberatel, QString::fromUtf8("Dřevo s.r.o."));
  EXPECT_EQ(a.Celkem, 1234.5678) << "to ten-thousandths";
  EXPECT_EQ(a.Uhrada, 0.0001);
  EXPECT_EQ(a.Mena, "EUR");
  EXPECT_FALSE(a.PoOpravach);

  EXPECT_EQ(radky[1].Celkem, 0.3) << "its own amount";
  ASSERT_TRUE(radky[1].PoOpravach);
  EXPECT_EQ(*radky[1].PoOpravach, Castka()) << "0.3 - 0.1 - 0.2";
  // A corrective document is listed with its own total only.
  EXPECT_EQ(radky[2].Id, od1);
  EXPECT_EQ(radky[2].Celkem, -0.1);
  EXPECT_FALSE(radky[2].PoOpravach);

  const FakturaRoku& prazdna = radky[4];
  EXPECT_FALSE(prazdna.Vystaveno.isValid());
  EXPECT_FALSE(prazdna.Splatnost.isValid());
  EXPECT_TRUE(prazdna.Odberatel.isEmpty());
  EXPECT_TRUE(prazdna.Mena.isEmpty());
  EXPECT_EQ(prazdna.Celkem, 0.0);
  EXPECT_EQ(prazdna.Uhrada, 0.0);
  ASSERT_TRUE(prazdna.PoOpravach);
  EXPECT_EQ(*prazdna.PoOpravach, Kc(12.5));

  EXPECT_TRUE(NactiFakturyRoku(p, 2030).empty());
}

INSTANTIATE_TEST_SUITE_P(Stroje, FakturyRokuTest, ::testing::Values(Stroj::Sqlite, Stroj::Postgres),
                         JmenoStroje);

}  // namespace
