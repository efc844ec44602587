#include "bench/GenerovanaDatabaze.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cmath>
#include <random>

#include "db/Databaze.h"
#include "db/Pripojeni.h"

namespace {
constexpr int kRoky = 10;
constexpr int kFakturRocne = 10000;  // two series of 5,000
constexpr int kPolozek = 10;

}  // namespace

QString GenerovanaDatabaze() {
  const QString slozka = QDir::temp().filePath("tarvion-bench");
  const QString cesta = slozka + "/Tarvion-100k.mdb";
  if (QFile::exists(cesta)) return cesta;
  QDir().mkpath(slozka);
  const QString docasna = cesta + ".tvori";
  QFile::remove(docasna);
  if (!db::ZalozitDatabazi(docasna)) std::abort();

  {
  db::Pripojeni s;
  if (!s.otevri(docasna)) std::abort();
  s.proved("PRAGMA journal_mode = OFF");
  s.proved("PRAGMA synchronous = OFF");
  db::Transakce transakce(s);
  db::Prikaz faktura(s,
                     "INSERT INTO Faktura (Cislo, VariabilniSymbol, FormaUhrady, DatumPlneni, "
                     "DatumVystaveni, DatumSplatnosti, Mena, Nazev1, Mesto, Castka, Uhrada) "
                     "VALUES (?, ?, 'PP', ?, ?, ?, 'CZK', ?, 'Praha', ?, ?)",
                     {});
  db::Prikaz polozka(s,
                     "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, "
                     "CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
                     "VALUES (?, ?, ?, 'ks', ?, ?, ?, 21, ?, ?, 0)",
                     {});
  std::mt19937 nahoda(42);
  std::uniform_int_distribution<int> cena(100, 500000);
  std::uniform_int_distribution<int> pocet(1, 20);
  qint64 id = 0;
  for (int r = 0; r < kRoky; ++r) {
    const int rok = 2015 + r;
    for (int i = 0; i < kFakturRocne; ++i) {
      const int poradi = i / 2 + 1;
      const QString cislo =
          QString("%1%2%3").arg(i % 2 ? "PF" : "FA").arg(rok).arg(poradi, 4, 10, QChar('0'));
      const QDate den = QDate(rok, 1, 1).addDays(i * 365 / kFakturRocne);
      double soucet = 0;
      ++id;
      for (int k = 0; k < kPolozek; ++k) {
        const double cenaMJ = cena(nahoda) / 100.0;
        const int ks = pocet(nahoda);
        const double zaklad = cenaMJ * ks;
        const double dph = std::round(zaklad * 0.21);
        polozka.znovu({id, QString::number(k),
                       "Položka " + QString::number(k) + " faktury " + cislo, double(ks), cenaMJ,
                       zaklad, dph, zaklad + dph});
        if (polozka.dalsi()) std::abort();
        soucet += zaklad + dph;
      }
      faktura.znovu({cislo, cislo.right(8), den, den, den.addDays(14),
                     "Odběratel " + QString::number(i % 700), std::round(soucet),
                     std::round(soucet)});
      if (faktura.dalsi()) std::abort();
    }
  }
  transakce.potvrd();
  }
  QFile::rename(docasna, cesta);
  return cesta;
}
