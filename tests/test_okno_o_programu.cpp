// The about window: its rows and geometry with and without the report module's row, and
// the link's look while the mouse is over it.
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
  int hodnotyVlevo = 0, tlacitkoNahore = 0, tlacitkoVlevo = 0, vnejsiVyska = 0;
  bool modul = false;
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
    auto* ok = d.findChild<QPushButton*>("Tl_Ok");
    r.tlacitkoNahore = ok->y();
    r.tlacitkoVlevo = ok->x();
    r.vnejsiVyska = d.height() + 28;  // a classic frame's caption and borders
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);  // Esc closes it, as Ok does
    EXPECT_FALSE(d.isVisible());
    return d.result();
  });
  OknoOProgramu("1.5", "2023-01-19", oznaceni);
  return r;
}

TEST(OknoOProgramu, RadkyAVyskaSRadkemModulu) {
  const Rozlozeni r = rozloz("Tiskmod  2018-06-11");
  EXPECT_TRUE(r.titulek.startsWith("O programu "));
  EXPECT_EQ(r.verze, "1.5     2023-01-19");
  EXPECT_TRUE(r.modul);
  EXPECT_EQ(r.radky, QList<int>({16, 40, 64, 88, 112, 136}));
  EXPECT_EQ(r.hodnotyVlevo, 240);
  EXPECT_EQ(r.tlacitkoNahore, 164);
  EXPECT_EQ(r.tlacitkoVlevo, 376);
  EXPECT_EQ(r.vnejsiVyska, 229);
}

TEST(OknoOProgramu, BezOznaceniModuluSeRadkyPosunou) {
  const Rozlozeni r = rozloz("");
  EXPECT_FALSE(r.modul);
  EXPECT_EQ(r.radky, QList<int>({16, 40, 64, 88, 112}));
  EXPECT_EQ(r.hodnotyVlevo, 216);
  EXPECT_EQ(r.tlacitkoNahore, 140);
  EXPECT_EQ(r.vnejsiVyska, 205);
}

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

}  // namespace
