// The seams for tests are one per process: a shared module answers to the same script and
// reads the same clock as the program.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/Hodiny.h"
#include "db/Pripojeni.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/SkriptovanyOdpovidac.h"

extern "C" int ModulSeZepta();
extern "C" int ModulRokDnes();
extern "C" int ModulPocetFaktur(TarvionSpojeni* spojeni);

TEST(Svy, AModuleUsesTheProgramsAnswererAndClock) {
  SkriptovanyOdpovidac odpovidac;
  odpovidac.stiskni(QMessageBox::Yes);
  EXPECT_EQ(ModulSeZepta(), Dialogy::Ano);
  ASSERT_EQ(odpovidac.zobrazene().size(), 1u);
  EXPECT_EQ(odpovidac.posledni().text, QStringLiteral("Pokračovat?"));

  Hodiny::nastav(QDateTime(QDate(2031, 1, 2), QTime(8, 0)));
  EXPECT_EQ(ModulRokDnes(), 2031);
  Hodiny::nastav({});
}

TEST(Svy, AModuleReadsTheCallersDatabaseThroughTheOpaqueHandle) {
  DocasnaDatabaze d;
  d.pripojeni.proved("INSERT INTO Faktura (Cislo) VALUES ('20170001'), ('20170002')");
  EXPECT_EQ(ModulPocetFaktur(db::doModulu(d.pripojeni)), 2);
}
