// The open-invoice list makes its texts when asked: the tool tip belongs to the total of a
// corrected original only, and every row aligns as the header does.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "tests/DocasnaDatabaze.h"
#include "windows/Otevrit_f.h"

namespace {

TEST(OtevritRadky, OnlyACorrectedOriginalsTotalHasAToolTip) {
  DocasnaDatabaze databaze;
  db::Pripojeni& p = databaze.pripojeni;
  const auto vloz = [&p](const char* cislo, const QVariant& castka, const QVariant& opravuje) {
    return p.vloz("INSERT INTO Faktura (Cislo, Castka, Id_Opravovana) VALUES (?, ?, ?)",
                  {cislo, castka, opravuje});
  };
  // Corrections in tenths: summed in binary the total would show "-0,00".
  const qint64 opravena = vloz("FA20260001", 0.3, {});
  vloz("OD20260001", -0.1, opravena);
  vloz("OD20260002", -0.2, opravena);
  vloz("FA20260002", 1234.5, {});

  TOtevrit okno(nullptr, p);
  okno.Rok = 2026;
  okno.show();
  QTreeWidget* lv = okno.findChild<QTreeWidget*>("ListView1");
  ASSERT_EQ(lv->topLevelItemCount(), 4);
  const struct {
    const char* celkem;
    const char* napoveda;
  } ocekavane[] = {{"0,00", "Po opravných dokladech; faktura sama 0,30"},
                   {"-0,10", ""},
                   {"-0,20", ""},
                   {"1234,50", ""}};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    QTreeWidgetItem* radek = lv->topLevelItem(r);
    EXPECT_EQ(radek->text(3), ocekavane[r].celkem);
    for (int s = 0; s < lv->columnCount(); ++s) {
      SCOPED_TRACE(s);
      EXPECT_EQ(radek->toolTip(s), s == 3 ? QString::fromUtf8(ocekavane[r].napoveda) : QString());
      EXPECT_EQ(bool(Qt::Alignment(radek->textAlignment(s)) & Qt::AlignRight),
                bool(Qt::Alignment(lv->headerItem()->textAlignment(s)) & Qt::AlignRight));
    }
  }
}

}  // namespace
