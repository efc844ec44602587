// The about window: its rows and geometry with and without the report module's row, room
// for its captions whatever the font, and the link's look while the mouse is over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/SkriptovanyOdpovidac.h"
#include "ui/OknoOProgramu.h"

namespace {

struct Rozlozeni {
  QString titulek, verze;
  QList<int> radky;  // tops of the caption labels
  int hodnotyVlevo = 0, tlacitkoNahore = 0, tlacitkoVpravo = 0, vnejsiVyska = 0, vnejsiSirka = 0;
  bool modul = false;
  // Per row: the caption's right edge, the value's left and right edges (widget pixels).
  QList<int> popisyVpravo, hodnotyZleva, hodnotyVpravo;
};

Rozlozeni rozloz(const QString& oznaceni) {
  SkriptovanyOdpovidac odpovidac;
  Rozlozeni r;
  odpovidac.potom([&r](QDialog& d) {
    r.titulek = d.windowTitle();
    r.verze = d.findChild<QLabel*>("La_CisloVerze")->text();
    r.hodnotyVlevo = d.findChild<QLabel*>("La_CisloVerze")->x();
    r.modul = d.findChild<QLabel*>("La_OznaceniModulu") != nullptr;
    for (QLabel* l : d.findChildren<QLabel*>())
      if (l->x() == 80) r.radky << l->y();
    std::sort(r.radky.begin(), r.radky.end());
    for (int y : r.radky)
      for (QLabel* l : d.findChildren<QLabel*>()) {
        if (l->y() != y) continue;
        if (l->x() == 80) {
          r.popisyVpravo << l->geometry().right();
        } else {
          r.hodnotyZleva << l->x();
          r.hodnotyVpravo << l->geometry().right();
        }
      }
    auto* ok = d.findChild<QPushButton*>("Tl_Ok");
    r.tlacitkoNahore = ok->y();
    r.tlacitkoVpravo = d.width() - ok->geometry().right() - 1;
    r.vnejsiVyska = d.height() + 28;  // a classic frame's caption and borders
    r.vnejsiSirka = d.width() + 6;
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);  // Esc closes it, as Ok does
    EXPECT_FALSE(d.isVisible());
    return d.result();
  });
  OknoOProgramu("1.5", "2023-01-19", oznaceni);
  return r;
}

// Each row's value starts right of its caption and ends inside the window; all values
// share one column, never left of the designed one.
void zkontrolujSloupce(const Rozlozeni& r, int nejmeneVlevo) {
  ASSERT_EQ(r.popisyVpravo.size(), r.radky.size());
  ASSERT_EQ(r.hodnotyZleva.size(), r.radky.size());
  EXPECT_GE(r.hodnotyVlevo, nejmeneVlevo);
  for (int i = 0; i < r.radky.size(); ++i) {
    EXPECT_EQ(r.hodnotyZleva[i], r.hodnotyVlevo) << "row " << i;
    EXPECT_GE(r.hodnotyZleva[i] - r.popisyVpravo[i], 8)
        << "row " << i << ": a gap after the caption";
    EXPECT_LT(r.hodnotyVpravo[i], r.vnejsiSirka - 6) << "row " << i << ": inside the window";
  }
  EXPECT_GE(r.vnejsiSirka, 520);
  EXPECT_EQ(r.tlacitkoVpravo, 520 - 6 - 376 - 75) << "Ok keeps its distance from the right";
}

TEST(OknoOProgramu, RadkyAVyskaSRadkemModulu) {
  const Rozlozeni r = rozloz("Tiskmod  2018-06-11");
  EXPECT_TRUE(r.titulek.startsWith("O programu "));
  EXPECT_EQ(r.verze, "1.5     2023-01-19");
  EXPECT_TRUE(r.modul);
  EXPECT_EQ(r.radky, QList<int>({16, 40, 64, 88, 112, 136}));
  zkontrolujSloupce(r, 240);
  EXPECT_EQ(r.tlacitkoNahore, 164);
  EXPECT_EQ(r.vnejsiVyska, 229);
}

TEST(OknoOProgramu, BezOznaceniModuluSeRadkyPosunou) {
  const Rozlozeni r = rozloz("");
  EXPECT_FALSE(r.modul);
  EXPECT_EQ(r.radky, QList<int>({16, 40, 64, 88, 112}));
  zkontrolujSloupce(r, 216);
  EXPECT_EQ(r.tlacitkoNahore, 140);
  EXPECT_EQ(r.vnejsiVyska, 205);
}

// A small font keeps the designed columns and width; a large one moves the values right and
// widens the window rather than letting "Verze tiskového modulu:" run into its value.
class PismoOknaTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    puvodni_ = QApplication::font();
    QFont f = puvodni_;
    f.setPixelSize(GetParam());
    QApplication::setFont(f);
  }
  void TearDown() override { QApplication::setFont(puvodni_); }

 private:
  QFont puvodni_;
};

TEST_P(PismoOknaTest, PopiskyNezasahujiDoHodnot) {
  const Rozlozeni r = rozloz("Tiskmod  2018-06-11");
  zkontrolujSloupce(r, 240);
  if (GetParam() <= 8) {
    EXPECT_EQ(r.hodnotyVlevo, 240);
    EXPECT_EQ(r.vnejsiSirka, 520);
  }
  if (GetParam() >= 20) {
    EXPECT_GT(r.vnejsiSirka, 520);
  }
}

INSTANTIATE_TEST_SUITE_P(Velikosti, PismoOknaTest, ::testing::Values(8, 12, 16, 24));

TEST(OknoOProgramu, OdkazBezPodtrzeniPodMysi) {
  SkriptovanyOdpovidac odpovidac;
  odpovidac.potom([](QDialog& d) {
    auto* odkaz = d.findChild<QLabel*>("La_URL");
    EXPECT_EQ(odkaz->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(odkaz->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_TRUE(odkaz->font().underline());
    QEnterEvent vstup(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(odkaz, &vstup);
    EXPECT_FALSE(odkaz->font().underline());
    QEvent odchod(QEvent::Leave);
    QApplication::sendEvent(odkaz, &odchod);
    EXPECT_TRUE(odkaz->font().underline());
    return int(QDialog::Rejected);
  });
  OknoOProgramu("1.5", "2023-01-19", "Tiskmod  2018-06-11");
}

// The data row names the folder in use; a long one is shortened in the middle and given
// whole in the tooltip, the window keeping its width.
TEST(OknoOProgramu, RadekDatUkazujeSlozku) {
  const QString dlouha = "/home/eva/" + QString("velmi-dlouha-slozka/").repeated(12) + "Tarvion";
  for (const QString& slozka : {QString("/home/eva/.local/share/Tarvion"), dlouha}) {
    SkriptovanyOdpovidac odpovidac;
    odpovidac.potom([&slozka](QDialog& d) {
      auto* data = d.findChild<QLabel*>("La_SlozkaDat");
      EXPECT_TRUE(data->toolTip().endsWith(slozka)) << data->toolTip().toStdString();
      if (slozka.size() < 40) {
        EXPECT_EQ(data->text(), slozka);
      } else {
        EXPECT_TRUE(data->text().contains(QChar(0x2026))) << data->text().toStdString();
        EXPECT_TRUE(data->text().startsWith("/home/")) << data->text().toStdString();
        EXPECT_TRUE(data->text().endsWith("Tarvion")) << data->text().toStdString();
      }
      EXPECT_LT(data->geometry().right(), d.width());
      return int(QDialog::Rejected);
    });
    OknoOProgramu("1.5", "2023-01-19", "Tiskmod  2018-06-11", slozka);
  }
}

}  // namespace
