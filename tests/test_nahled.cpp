// The print preview opens at the zoom its list shows: the page as wide as the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include "report/Sestava.h"
#include "tiskmod/Nahled_f.h"

namespace {

// An A4 page with one line of text.
report::Dokument jednaStrana() {
  report::Sestava s;
  s.nactiText(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport ReportOptions.Name="Náhled">
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10"
      RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxReportTitle Name="Titul" Height="30" Top="0" Width="718">
      <TfrxMemoView Name="Text" Left="0" Top="0" Width="718" Height="30" Text="Strana náhledu"/>
    </TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)");
  return s.priprav();
}

// The page's width against the room the scroll area gives it, in pixels.
struct Sirky {
  int stranka, plocha;
};

Sirky sirky(TNahled& n) {
  const auto* stranka = n.findChild<QLabel*>("La_Stranka");
  const auto* plocha = n.findChild<QScrollArea*>();
  return {stranka->pixmap().width(), plocha->width()};
}

TEST(Nahled, OteviraSeNaSirkuOknaJakUkazujeSeznam) {
  const report::Dokument d = jednaStrana();
  TNahled n(nullptr, d);
  EXPECT_EQ(n.findChild<QComboBox*>("CBox_Zvetseni")->currentText(), QString::fromUtf8("Na šířku"));
  n.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&n));
  QApplication::processEvents();
  Sirky s = sirky(n);
  // The page fills the width but for the frame, the scroll bar and a small margin.
  EXPECT_GT(s.stranka, s.plocha - 80) << s.stranka << " of " << s.plocha;
  EXPECT_LE(s.stranka, s.plocha) << s.stranka << " of " << s.plocha;

  // It follows the window.
  n.resize(n.width() - 300, n.height());
  QApplication::processEvents();
  s = sirky(n);
  EXPECT_GT(s.stranka, s.plocha - 80) << s.stranka << " of " << s.plocha;
  EXPECT_LE(s.stranka, s.plocha) << s.stranka << " of " << s.plocha;
}

TEST(Nahled, PevneZvetseniNesledujeOkno) {
  const report::Dokument d = jednaStrana();
  TNahled n(nullptr, d);
  n.nastavZvetseni(100);
  n.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&n));
  QApplication::processEvents();
  // 210 mm at 96 dpi.
  EXPECT_NEAR(sirky(n).stranka, 794, 2);
  n.resize(n.width() - 300, n.height());
  QApplication::processEvents();
  EXPECT_NEAR(sirky(n).stranka, 794, 2);
}

}  // namespace
