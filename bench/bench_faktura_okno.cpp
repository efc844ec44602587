// The main window over a copy of the generated decade (bench/GenerovanaDatabaze: 100,000
// invoices, 1,000,000 items) with one more invoice of 1,000 items: what the user waits for
// on that invoice, from the key to the painted grid. Dialogs are answered through the
// dialog seam (Dialogy::nastavSpoustec), as the tests answer them.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

#include "bench/GenerovanaDatabaze.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "ui/Dialogy.h"
#include "windows/Hlavni_f.h"
#include "windows/Otevrit_f.h"

namespace {

constexpr int kPolozek = 1000;

// Answers the next modal dialogs in order; one nobody scripted is an error of the benchmark.
struct Odpovedi {
  std::deque<std::function<int(QDialog&)>> fronta;
  Odpovedi() {
    Dialogy::nastavSpoustec([this](QDialog& d) {
      if (fronta.empty()) std::abort();
      auto odpoved = std::move(fronta.front());
      fronta.pop_front();
      return odpoved(d);
    });
  }
  ~Odpovedi() { Dialogy::nastavSpoustec({}); }
};

struct OknoSFakturou {
  QTemporaryDir slozka;
  Odpovedi odpovedi;
  std::unique_ptr<THlavni> okno;
  int idFaktury = 0;

  static std::unique_ptr<OknoSFakturou>& data() {
    static std::unique_ptr<OknoSFakturou> d;
    return d;
  }
  static OknoSFakturou& instance() {
    if (!data()) {
      data() = std::make_unique<OknoSFakturou>();
      data()->priprav();
      // The window goes while the application still exists, and the copy with it.
      qAddPostRoutine([] { data().reset(); });
    }
    return *data();
  }

  void priprav() {
    const QString cesta = slozka.filePath("Tarvion.mdb");
    if (!QFile::copy(GenerovanaDatabaze(), cesta)) std::abort();
    QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner);
    {
      db::Pripojeni s;
      if (!s.otevri(cesta)) std::abort();
      db::Transakce transakce(s);
      idFaktury = int(
          s.vloz("INSERT INTO Faktura (Cislo, FormaUhrady, Mena, DatumVystaveni, Castka) VALUES "
                 "('FA20249999', 'PP', 'CZK', '2024-12-20', 0)",
                 {}));
      db::Prikaz polozka(s,
                         "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, "
                         "PocetMJ, CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
                         "VALUES (?, ?, ?, 'ks', ?, ?, ?, 21, ?, ?, 0)",
                         {});
      for (int i = 0; i < kPolozek; ++i) {
        const int ks = 1 + i % 7;
        const double cena = 10 + (i % 113) * 1.25;
        const double zaklad = ks * cena;
        const double dph = qRound64(zaklad * 21) / 100.0;
        polozka.znovu({idFaktury, QString::number(i),
                       "Položka " + QString::number(i) + " velké faktury", double(ks), cena, zaklad,
                       dph, zaklad + dph});
        if (polozka.dalsi()) std::abort();
      }
      transakce.potvrd();
    }
    QFile ini(slozka.filePath("Tarvion.ini"));
    if (!ini.open(QIODevice::WriteOnly)) std::abort();
    ini.write(
        "[Nastaveni]\r\nPlatce=1\r\nTypVypoctuDPH=1\r\nZaokrouhlFakturu=2\r\n"
        "AktualniRok=2024\r\n");
    ini.close();
    QDir(slozka.path()).mkpath("Ses");
    okno = std::make_unique<THlavni>(slozka.path());
    if (okno->MaSkoncit()) std::abort();
    okno->show();
    QApplication::setActiveWindow(okno.get());
    QApplication::processEvents();
  }

  QTableView* mrizka() const { return okno->findChild<QTableView*>("DBGrid1"); }
  void naPolozky() const { okno->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1); }
  // What the user sees after the command: the events it posted, as the event loop takes
  // them, layouts first and then one paint of what changed, the grid with it. (A repaint()
  // before them would paint the grid at its old size, one after them a second time.)
  void vykresli() const {
    QApplication::processEvents();
    if (!mrizka()->isVisible()) std::abort();
  }
  void otevri() {
    okno->ZobrazFakturu(idFaktury, true);
    naPolozky();
    QApplication::processEvents();
  }
};

// The editor as the user has it: shown, with the keyboard in it.
void ukaz(QDialog& d) {
  d.show();
  QApplication::setActiveWindow(&d);
  QApplication::processEvents();
}

void vratAktivni(QDialog& d) {
  if (QWidget* vlastnik = d.parentWidget()) QApplication::setActiveWindow(vlastnik->window());
}

}  // namespace

// Ctrl+O with the open dialog confirmed on the invoice (its list is not filled: the dialog
// is not shown), up to the items page painted with the 1,000 rows.
static void BM_OknoFaktury_Otevreni(benchmark::State& stav) {
  OknoSFakturou& o = OknoSFakturou::instance();
  int radku = 0;
  for (auto _ : stav) {
    stav.PauseTiming();
    o.okno->ZobrazFakturu(-1, false);
    QApplication::processEvents();
    o.odpovedi.fronta.push_back([&o](QDialog& d) {
      auto& dialog = static_cast<TOtevrit&>(d);
      dialog.VybraneId = o.idFaktury;
      return int(QDialog::Accepted);
    });
    stav.ResumeTiming();
    QTest::keyClick(o.okno.get(), Qt::Key_O, Qt::ControlModifier);
    o.naPolozky();
    o.vykresli();
    radku = o.mrizka()->model()->rowCount();
  }
  if (radku != kPolozek) std::abort();
  stav.counters["radku"] = radku;
}
BENCHMARK(BM_OknoFaktury_Otevreni)->Unit(benchmark::kMillisecond);

// An item of the middle of the invoice edited (Shift+Insert) with a new quantity: from Ok in
// the editor to the grid painted, the total and the summary recounted.
static void BM_OknoFaktury_UlozeniPolozky(benchmark::State& stav) {
  OknoSFakturou& o = OknoSFakturou::instance();
  o.otevri();
  int pocet = 1;
  for (auto _ : stav) {
    stav.PauseTiming();
    QTableView* mrizka = o.mrizka();
    mrizka->setFocus();
    mrizka->setCurrentIndex(mrizka->model()->index(kPolozek / 2, 1));
    pocet = pocet % 9 + 1;
    o.odpovedi.fronta.push_back([&stav, pocet](QDialog& d) {
      ukaz(d);
      auto* e = d.findChild<QLineEdit*>("DBEd_PocetMJ");
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, QString::number(pocet));
      stav.ResumeTiming();
      QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
      vratAktivni(d);
      return d.result();
    });
    QTest::keyClick(o.okno.get(), Qt::Key_Insert, Qt::ShiftModifier);
    o.vykresli();
  }
  if (o.mrizka()->model()->rowCount() != kPolozek) std::abort();
}
BENCHMARK(BM_OknoFaktury_UlozeniPolozky)->Unit(benchmark::kMillisecond);

// In the editor of a new item, Alt+P and the year 2024: the picker over the year's 100,000
// items, its first row taken with Enter, up to the grid painted with the row filled in. The
// new item is cancelled afterwards, not counted.
static void BM_OknoFaktury_PolozkaZVyberu(benchmark::State& stav) {
  OknoSFakturou& o = OknoSFakturou::instance();
  o.otevri();
  for (auto _ : stav) {
    stav.PauseTiming();
    o.mrizka()->setFocus();
    o.odpovedi.fronta.push_back([&stav, &o](QDialog& d) {
      ukaz(d);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
      auto* menu = d.findChild<QMenu*>("PMenu_Rok");
      menu->hide();
      o.odpovedi.fronta.push_back([&stav](QDialog& vyber) {
        ukaz(vyber);
        auto* seznam = vyber.findChild<QTreeView*>("ListView1");
        while (seznam->model()->rowCount() == 0) QApplication::processEvents();
        seznam->setFocus();
        QTest::keyClick(seznam, Qt::Key_Down);
        stav.ResumeTiming();
        QTest::keyClick(seznam, Qt::Key_Return);
        vratAktivni(vyber);
        return vyber.result();
      });
      menu->findChild<QAction*>("PMenu_Rok_2024")->trigger();
      o.vykresli();
      stav.PauseTiming();
      if (d.findChild<QLineEdit*>("DBEd_OznaceniDodavky")->text().isEmpty()) std::abort();
      QTest::mouseClick(d.findChild<QPushButton*>("Tl_Storno"), Qt::LeftButton);
      vratAktivni(d);
      return d.result();
    });
    QTest::keyClick(o.okno.get(), Qt::Key_Insert);
    QApplication::processEvents();
    stav.ResumeTiming();
  }
  if (o.mrizka()->model()->rowCount() != kPolozek) std::abort();
}
BENCHMARK(BM_OknoFaktury_PolozkaZVyberu)->Unit(benchmark::kMillisecond);
