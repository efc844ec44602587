#include "bench/RokFaktur.h"

#include <QDate>
#include <QFile>
#include <cstdio>
#include <memory>
#include <random>

#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/Penize.h"

namespace {

void naplnRok(const QString& cesta) {
  db::Pripojeni s;
  if (!s.otevri(cesta)) std::abort();
  s.proved("PRAGMA journal_mode = OFF");
  s.proved("PRAGMA synchronous = OFF");
  db::Transakce transakce(s);
  db::Prikaz faktura(s,
                     "INSERT INTO Faktura (Id, Cislo, VariabilniSymbol, Objednavka, FormaUhrady, "
                     "DatumPlneni, DatumVystaveni, DatumSplatnosti, Mena, KodOdberatele, Nazev1, "
                     "UliceCislo, PSC, Mesto, IC, DIC, Komentar1, Castka, Uhrada) VALUES (?, ?, ?, "
                     "?, ?, ?, ?, ?, 'CZK', ?, ?, 'Dlouhá 12/3', '602 00', 'Brno', '12345678', "
                     "'CZ12345678', 'Děkujeme za objednávku & platbu.', ?, ?)",
                     {});
  db::Prikaz polozka(s,
                     "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, "
                     "CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {});
  std::mt19937 nahoda(2030);
  std::uniform_int_distribution<int> halere(100, 500000);
  std::uniform_int_distribution<int> pocet(1, 20);
  const int sazby[] = {21, 12, 0};
  for (int id = 1; id <= kFaktur; ++id) {
    // Sequences 0000 to 9999: the year stands in the four characters before the last four.
    const QByteArray cislo = QString("%1%2").arg(kRok).arg(id - 1, 4, 10, QChar('0')).toUtf8();
    double soucet = 0;
    for (int k = 0; k < kPolozek; ++k) {
      const QString kod = "K" + QString::number(k);
      const QString text =
          "Položka č. " + QString::number(k) + " – dub & buk <" + QString::fromUtf8(cislo) + ">";
      if (k == kPolozek - 1) {
        polozka.znovu({id, kod, text, {}, {}, {}, {}, {}, {}, {}, 1});
      } else {
        const double cenaMJ = halere(nahoda) / 100.0;
        const int ks = pocet(nahoda);
        const int sazba = sazby[k % 3];
        const double zaklad = ZakladPolozky(ks, cenaMJ);
        const double dph = DPHZeZakladu(zaklad, sazba, int(VypocetDPH::Nezaokrouhlovat));
        polozka.znovu({id, kod, text, "ks", double(ks), cenaMJ, zaklad, sazba, dph, zaklad + dph, 0});
        soucet += zaklad + dph;
      }
      if (polozka.dalsi()) std::abort();
    }
    const QDate den = QDate(kRok, 1, 1).addDays((id - 1) * 365 / kFaktur);
    const QString forma = id % 4 ? "PP" : "H";
    const double castka = *CastkaFaktury(soucet, int(ZaokrouhleniFaktury::NaJednotky), forma);
    const QString c = QString::fromUtf8(cislo);
    faktura.znovu({id, c, c, "OBJ-" + QString::number(id), forma, den, den, den.addDays(14),
                   "O" + QString::number(id % 700),
                   "Odběratel č. " + QString::number(id % 700) + " s.r.o.", castka,
                   id % 3 == 0 ? QVariant(1000.0) : QVariant()});
    if (faktura.dalsi()) std::abort();
  }
  transakce.potvrd();
}

}  // namespace

RokFaktur& RokFaktur::instance() {
  static std::unique_ptr<RokFaktur> data;
  if (!data) {
    data = std::make_unique<RokFaktur>();
    const QString cesta = data->slozka.filePath("Tarvion.mdb");
    if (!db::ZalozitDatabazi(cesta)) std::abort();
    naplnRok(cesta);
    if (!data->spojeni.otevri(cesta)) std::abort();
    TNastaveni& n = data->nastaveni;
    n.NazevSubjektu = "Truhlářství Dvořák";
    n.Ulice = "Husova";
    n.Cislo = "12";
    n.PSC = "591 01";
    n.Mesto = "Žďár nad Sázavou";
    n.IC = "27074358";
    n.DIC = "CZ27074358";
    n.CisloUctu = "2800123456";
    n.SmerovyKod = "2010";
    n.IBAN = "CZ6508000000192000145399";
    n.BIC = "FIOBCZPP";
    n.Email = "dvorak@example.cz";
    n.Platce = true;
  }
  return *data;
}
