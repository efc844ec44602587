// One client of the load test on a shared server database: it creates invoices the way the
// new-invoice command does, fills them with items and now and then edits any client's
// invoice, through the same core objects the window uses.
//
//   klient_zateze <server address> <client number> <invoices> <seed>
//
// Each operation that returned success is reported at once by one line on standard output
// (flushed, so a kill loses at most the operation in flight):
//   F <Id> <number>           an invoice created
//   P <IdFaktury> <text>      an item posted (the text is unique over all clients)
//   S <IdFaktury> <text>      an item deleted
//   H <IdFaktury> <text>      the header's comment saved
//   X <operation> <kind> ...  refused by the database: not done, the client goes on
// "X obsazeno <number>" is a number another client took first: a new one is proposed.
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>

#include "common/Chyba.h"
#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "tests/zatez/NastaveniZateze.h"

namespace {

// One write per line, so a line is in the pipe whole before the next operation starts.
void vypis(const QString& radek) {
  const QByteArray b = radek.toUtf8() + '\n';
  std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
  std::fflush(stdout);
}

// The kind as a word, so the test can tell the refusals apart without the Czech sentences.
QString druhChyby(db::DruhChyby druh) {
  switch (druh) {
    case db::DruhChyby::Duplicita:
      return QStringLiteral("duplicita");
    case db::DruhChyby::Zaneprazdnena:
      return QStringLiteral("zaneprazdnena");
    case db::DruhChyby::ChybiHodnota:
      return QStringLiteral("chybi-hodnota");
    default:
      return QStringLiteral("druh-%1").arg(int(druh));
  }
}

class Klient {
 public:
  Klient(db::Pripojeni& pripojeni, int cislo, unsigned semeno)
      : nastaveni_(zatez::NastaveniKlienta()),
        kniha_(pripojeni),
        faktura_(pripojeni, nastaveni_),
        cislo_(cislo),
        nahoda_(semeno) {}

  void pracuj(int pocetFaktur) {
    const int rok = Hodiny::dnes().year();
    for (int i = 0; i < pocetFaktur; ++i) {
      const int id = zalozFakturu(rok);
      if (id > 0 && otevri(id)) {
        for (int j = nahodne(1, 5); j > 0; --j) pridejPolozku();
      }
      if (nahodne(0, 1) == 0) upravCiziFakturu();
    }
  }

 private:
  int nahodne(int od, int po) { return std::uniform_int_distribution<int>(od, po)(nahoda_); }

  // The new-invoice command: the proposed number, and when another client took it in the
  // meantime, the next proposal.
  int zalozFakturu(int rok) {
    for (int pokus = 0; pokus < 200; ++pokus) {
      const QString cislo = zatez::CisloFaktury(nastaveni_.Prefix, rok, kniha_.NavrhPoradi(rok));
      QString pricina;
      const int id =
          kniha_.VlozFakturu(cislo, nahodne(0, 1) ? QStringLiteral("PP") : QStringLiteral("H"),
                             QStringLiteral("CZK"), 14, &pricina);
      if (id > 0) {
        vypis(QStringLiteral("F %1 %2").arg(id).arg(cislo));
        return id;
      }
      if (kniha_.ExistujeCislo(cislo))
        vypis(QStringLiteral("X obsazeno %1").arg(cislo));
      else
        vypis(QStringLiteral("X faktura jina %1").arg(pricina.simplified()));
    }
    throw Chyba(QStringLiteral("Fakturu nelze založit ani na 200 pokusů."));
  }

  bool otevri(int id) {
    otevrenaId_ = 0;
    try {
      return faktura_.nacti(id);
    } catch (const db::ChybaDatabaze& c) {
      odmitnuto(QStringLiteral("otevreni"), c);
      faktura_.zavri();
      return false;
    }
  }

  // A refused operation is not done: its pending rows are dropped and the invoice is shown
  // again as stored, as the window does after an error.
  void odmitnuto(const QString& operace, const db::ChybaDatabaze& c) {
    vypis(QStringLiteral("X %1 %2 %3").arg(operace, druhChyby(c.druh()), c.text().simplified()));
    const int id = otevrenaId_;
    faktura_.zavri();
    if (id > 0) {
      try {
        faktura_.nacti(id);
      } catch (const db::ChybaDatabaze&) {
        faktura_.zavri();
      }
    }
  }

  void pridejPolozku() {
    const int id = faktura_.id();
    otevrenaId_ = id;
    const QString text =
        QStringLiteral("K%1-P%2 položka č. %2 klienta %1").arg(cislo_).arg(++polozek_);
    static const int kSazby[] = {21, 12, 10, 0};
    try {
      db::DataSet& p = faktura_.polozky();
      p.pridej();
      p.nastav("Kod", QStringLiteral("K%1").arg(cislo_));
      p.nastav("OznaceniDodavky", text);
      p.nastav("MerJednotka", QStringLiteral("ks"));
      // Quantities with a fraction and prices to the haléř: the VAT and total need rounding.
      p.nastav("PocetMJ", nahodne(1, 40) / 4.0);
      p.nastav("CenaMJ", nahodne(1, 999999) / 100.0);
      p.nastav("SazbaDPH", kSazby[nahodne(0, 3)]);
      faktura_.UlozPolozku();
      vypis(QStringLiteral("P %1 %2").arg(id).arg(text));
    } catch (const db::ChybaDatabaze& c) {
      odmitnuto(QStringLiteral("polozka"), c);
    }
  }

  void smazPolozku() {
    db::DataSet& p = faktura_.polozky();
    if (p.jePrazdny()) return;
    const int id = faktura_.id();
    otevrenaId_ = id;
    try {
      p.jdiNa(nahodne(0, p.pocetRadku() - 1));
      const QString text = p.text("OznaceniDodavky");
      faktura_.SmazPolozku();
      vypis(QStringLiteral("S %1 %2").arg(id).arg(text));
    } catch (const db::ChybaDatabaze& c) {
      odmitnuto(QStringLiteral("smazani"), c);
    }
  }

  void ulozKomentar() {
    const int id = faktura_.id();
    otevrenaId_ = id;
    const QString text = QStringLiteral("K%1-H%2 poznámka").arg(cislo_).arg(++komentaru_);
    try {
      faktura_.nastav("Komentar1", text);
      faktura_.uloz();
      vypis(QStringLiteral("H %1 %2").arg(id).arg(text));
    } catch (const db::ChybaDatabaze& c) {
      odmitnuto(QStringLiteral("hlavicka"), c);
    }
  }

  // Any client's invoice, half the time one of the newest (where the others work now).
  void upravCiziFakturu() {
    int posledni = 0;
    try {
      posledni = kniha_.PosledniIdFaktury();
    } catch (const db::ChybaDatabaze& c) {
      odmitnuto(QStringLiteral("seznam"), c);
      return;
    }
    if (posledni < 1) return;
    const int id = nahodne(0, 1) ? nahodne(qMax(1, posledni - 7), posledni) : nahodne(1, posledni);
    // A gap in the Ids (a refused insert used one up) is simply no invoice.
    if (!otevri(id)) return;
    const int volba = nahodne(0, 19);
    if (volba < 8) {
      ulozKomentar();
    } else if (volba < 15 || faktura_.polozky().jePrazdny()) {
      pridejPolozku();
    } else {
      smazPolozku();
    }
  }

  const TNastaveni nastaveni_;
  KnihaFaktur kniha_;
  OtevrenaFaktura faktura_;
  const int cislo_;
  std::mt19937 nahoda_;
  int otevrenaId_ = 0;
  int polozek_ = 0;
  int komentaru_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  if (argc != 5) {
    std::fprintf(stderr, "klient_zateze <adresa serveru> <cislo klienta> <faktur> <semeno>\n");
    return 2;
  }
  db::Pripojeni pripojeni;
  if (!pripojeni.otevriServer(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "%s\n", pripojeni.duvodNeotevreni().toLocal8Bit().constData());
    return 2;
  }
  try {
    Klient klient(pripojeni, std::atoi(argv[2]),
                  static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    klient.pracuj(std::atoi(argv[3]));
  } catch (const std::exception& e) {
    // Anything but a refusal of the database is a fault of the work itself.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
