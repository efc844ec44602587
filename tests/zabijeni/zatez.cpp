// The work the kill test interrupts: invoices created, filled, copied and trimmed through the
// commands the main window runs, without end. Every command that returned, and so is
// committed, is reported by a line of the report file before the next one starts.
//
//   zatez_ukladani <database> <report file> <seed>
//
// "pripraven" on standard output says the database is connected.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>

#include "common/Chyba.h"
#include "db/DataSet.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "settings/Nastaveni.h"

namespace {

// One write(2) per line: once it returns, the line is the kernel's and outlives the killed
// process. A power cut, which would need fsync as well, is not what the test plays.
class Hlaseni {
 public:
  explicit Hlaseni(const char* cesta) : fd_(::open(cesta, O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
  ~Hlaseni() {
    if (fd_ >= 0) ::close(fd_);
  }
  Hlaseni(const Hlaseni&) = delete;
  Hlaseni& operator=(const Hlaseni&) = delete;
  bool jeOtevreno() const { return fd_ >= 0; }
  void ulozeno(const QString& cislo, const char* prikaz) {
    const QByteArray radek = cislo.toUtf8() + '\t' + prikaz + '\n';
    if (::write(fd_, radek.constData(), size_t(radek.size())) != radek.size())
      throw Chyba("Hlášení nelze zapsat.");
  }

 private:
  int fd_;
};

// The year in the four characters before the last four, as the program's numbers have it;
// the prefix takes over past 9999 invoices.
QString cisloFaktury(int n) {
  return QString("ZK%1%2%3").arg(n / 10000).arg(2017).arg(n % 10000, 4, 10, QChar('0'));
}

int nahodne(std::mt19937& g, int od, int po) {
  return std::uniform_int_distribution<int>(od, po)(g);
}

// Amounts whose total has to be rounded: halves (which go to the even unit), four and three
// decimal places, and now and then a discount.
double cenaPolozky(std::mt19937& g) {
  switch (nahodne(g, 0, 4)) {
    case 0:
      return nahodne(g, 0, 4999) + 0.5;
    case 1:
      return nahodne(g, 1, 49999999) / 10000.0;
    case 2:
      return nahodne(g, 0, 999999) / 100.0 + 0.005;
    case 3:
      return -(nahodne(g, 0, 99) + 0.5);
    default:
      return nahodne(g, 1, 99999) / 100.0;
  }
}

void vyplnPolozku(db::DataSet& p, std::mt19937& g) {
  const double celkem = cenaPolozky(g);
  p.nastav("CenaCelkem", celkem);
  p.nastav("CenaBezDPH", celkem / 1.21);
  p.nastav("DPH", celkem - celkem / 1.21);
  p.nastav("CenaMJ", celkem);
}

void pridejPolozku(OtevrenaFaktura& faktura, std::mt19937& g) {
  db::DataSet& p = faktura.polozky();
  p.pridej();
  const int poradi = p.pocetRadku();
  p.nastav("Kod", QString::number(poradi));
  p.nastav("OznaceniDodavky",
           QString::fromUtf8("Údržba dle objednávky 'č. %1' – žluťoučký kůň").arg(poradi));
  // Now and then a line of text only: it has no amounts and must not count.
  if (nahodne(g, 0, 9) == 0) {
    p.nastav("PouzeText", true);
  } else {
    p.nastav("MerJednotka", "hod");
    p.nastav("PocetMJ", 1);
    p.nastav("SazbaDPH", 21);
  }
  vyplnPolozku(p, g);
  faktura.UlozPolozku();
}

void pracuj(db::Pripojeni& pripojeni, Hlaseni& hlaseni, std::mt19937& g) {
  const TNastaveni nastaveni;
  KnihaFaktur kniha(pripojeni);
  OtevrenaFaktura faktura(pripojeni, nastaveni);
  int n = kniha.PosledniIdFaktury() + 1;
  for (;;) {
    while (kniha.ExistujeCislo(cisloFaktury(n))) ++n;
    const QString cislo = cisloFaktury(n);
    const QString forma = nahodne(g, 0, 1) ? "PP" : "H";
    const int id = kniha.VlozFakturu(cislo, forma, "CZK", 14);
    if (!id) throw Chyba("Fakturu " + cislo + " nelze založit.");
    hlaseni.ulozeno(cislo, "zalozena");

    if (!faktura.nacti(id)) throw Chyba("Faktura " + cislo + " se neotevřela.");
    faktura.nastav("Nazev1", QString::fromUtf8("Pekařství O'Neill & syn"));
    faktura.nastav("Mesto", QString::fromUtf8("Ústí nad Labem"));
    faktura.nastav("Komentar1", QString::fromUtf8("Převzal pan Ďoubalík: 'vše v pořádku', říkal."));
    faktura.nastav("VariabilniSymbol", cislo.right(8));
    faktura.uloz();
    hlaseni.ulozeno(cislo, "hlavicka");

    for (int i = nahodne(g, 1, 5); i > 0; --i) {
      pridejPolozku(faktura, g);
      hlaseni.ulozeno(cislo, "polozka");
    }
    db::DataSet& polozky = faktura.polozky();
    if (nahodne(g, 0, 3) == 0 && !polozky.jePrazdny()) {
      polozky.jdiNa(nahodne(g, 0, polozky.pocetRadku() - 1));
      vyplnPolozku(polozky, g);
      faktura.UlozPolozku();
      hlaseni.ulozeno(cislo, "uprava");
    }
    if (nahodne(g, 0, 2) == 0 && !polozky.jePrazdny()) {
      polozky.jdiNa(nahodne(g, 0, polozky.pocetRadku() - 1));
      faktura.SmazPolozku();
      hlaseni.ulozeno(cislo, "smazani");
    }
    if (nahodne(g, 0, 2) == 0) {
      faktura.nastav("FormaUhrady", faktura.hlavicka().text("FormaUhrady") == "PP" ? "H" : "PP");
      faktura.uloz();
      hlaseni.ulozeno(cislo, "forma");
    }
    // Ids are never reused and no invoice is removed, so every lower Id is an invoice.
    if (id > 1 && nahodne(g, 0, 3) == 0) {
      const bool sPolozkami = nahodne(g, 0, 1) == 1;
      if (!faktura.PrevezmiVzor(nahodne(g, 1, id - 1), sPolozkami))
        throw Chyba("Vzor se do faktury " + cislo + " nepřevzal.");
      hlaseni.ulozeno(cislo, sPolozkami ? "vzor s polozkami" : "vzor");
      if (nahodne(g, 0, 1) == 0) {
        pridejPolozku(faktura, g);
        hlaseni.ulozeno(cislo, "polozka");
      }
    }
    ++n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "zatez_ukladani <databaze> <hlaseni> <semeno>\n");
    return 2;
  }
  db::Pripojeni pripojeni;
  if (!db::PripojitDatabazi(pripojeni, QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "Databázi %s nelze připojit.\n", argv[1]);
    return 2;
  }
  Hlaseni hlaseni(argv[2]);
  if (!hlaseni.jeOtevreno()) {
    std::fprintf(stderr, "Hlášení %s nelze otevřít.\n", argv[2]);
    return 2;
  }
  std::mt19937 g(static_cast<std::mt19937::result_type>(std::strtoul(argv[3], nullptr, 10)));
  std::printf("pripraven\n");
  std::fflush(stdout);
  try {
    pracuj(pripojeni, hlaseni, g);
  } catch (const std::exception& e) {
    // Only the kill may end the work: the parent counts any other end as a failure.
    std::fprintf(stderr, "%s\n", e.what());
  }
  return 1;
}
