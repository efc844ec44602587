#include "bench/RokFaktur.h"

#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <cstdio>
#include <memory>
#include <random>

#include "db/Databaze.h"
#include "invoices/Penize.h"

namespace {
void proved(sqlite3* s, const char* sql) {
  char* chyba = nullptr;
  if (sqlite3_exec(s, sql, nullptr, nullptr, &chyba) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", chyba);
    std::abort();
  }
}

void naplnRok(const QString& cesta) {
  sqlite3* s = nullptr;
  sqlite3_open(QFile::encodeName(cesta).constData(), &s);
  proved(s, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
  sqlite3_stmt* faktura = nullptr;
  sqlite3_prepare_v2(s,
                     "INSERT INTO Faktura (Id, Cislo, VariabilniSymbol, Objednavka, FormaUhrady, "
                     "DatumPlneni, DatumVystaveni, DatumSplatnosti, Mena, KodOdberatele, Nazev1, "
                     "UliceCislo, PSC, Mesto, IC, DIC, Komentar1, Castka, Uhrada) VALUES (?, ?, ?, "
                     "?, ?, ?, ?, ?, 'CZK', ?, ?, 'Dlouhá 12/3', '602 00', 'Brno', '12345678', "
                     "'CZ12345678', 'Děkujeme za objednávku & platbu.', ?, ?)",
                     -1, &faktura, nullptr);
  sqlite3_stmt* polozka = nullptr;
  sqlite3_prepare_v2(s,
                     "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, "
                     "CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &polozka, nullptr);
  std::mt19937 nahoda(2030);
  std::uniform_int_distribution<int> halere(100, 500000);
  std::uniform_int_distribution<int> pocet(1, 20);
  auto text = [](sqlite3_stmt* p, int i, const QByteArray& t) {
    sqlite3_bind_text(p, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
  };
  const int sazby[] = {21, 12, 0};
  for (int id = 1; id <= kFaktur; ++id) {
    // Sequences 0000 to 9999: the year stands in the four characters before the last four.
    const QByteArray cislo = QString("%1%2").arg(kRok).arg(id - 1, 4, 10, QChar('0')).toUtf8();
    double soucet = 0;
    for (int k = 0; k < kPolozek; ++k) {
      sqlite3_bind_int64(polozka, 1, id);
      text(polozka, 2, "K" + QByteArray::number(k));
      text(polozka, 3, "Položka č. " + QByteArray::number(k) + " – dub & buk <" + cislo + ">");
      if (k == kPolozek - 1) {
        for (int i = 4; i <= 10; ++i) sqlite3_bind_null(polozka, i);
        sqlite3_bind_int(polozka, 11, 1);
      } else {
        const double cenaMJ = halere(nahoda) / 100.0;
        const int ks = pocet(nahoda);
        const int sazba = sazby[k % 3];
        const double zaklad = ZakladPolozky(ks, cenaMJ);
        const double dph = DPHZeZakladu(zaklad, sazba, int(VypocetDPH::Nezaokrouhlovat));
        text(polozka, 4, "ks");
        sqlite3_bind_double(polozka, 5, ks);
        sqlite3_bind_double(polozka, 6, cenaMJ);
        sqlite3_bind_double(polozka, 7, zaklad);
        sqlite3_bind_int(polozka, 8, sazba);
        sqlite3_bind_double(polozka, 9, dph);
        sqlite3_bind_double(polozka, 10, zaklad + dph);
        sqlite3_bind_int(polozka, 11, 0);
        soucet += zaklad + dph;
      }
      if (sqlite3_step(polozka) != SQLITE_DONE) std::abort();
      sqlite3_reset(polozka);
    }
    const QDate den = QDate(kRok, 1, 1).addDays((id - 1) * 365 / kFaktur);
    const QString forma = id % 4 ? "PP" : "H";
    const double castka = *CastkaFaktury(soucet, int(ZaokrouhleniFaktury::NaJednotky), forma);
    sqlite3_bind_int64(faktura, 1, id);
    text(faktura, 2, cislo);
    text(faktura, 3, cislo);
    text(faktura, 4, "OBJ-" + QByteArray::number(id));
    text(faktura, 5, forma.toUtf8());
    text(faktura, 6, den.toString("yyyy-MM-dd").toUtf8());
    text(faktura, 7, den.toString("yyyy-MM-dd").toUtf8());
    text(faktura, 8, den.addDays(14).toString("yyyy-MM-dd").toUtf8());
    text(faktura, 9, "O" + QByteArray::number(id % 700));
    text(faktura, 10, "Odběratel č. " + QByteArray::number(id % 700) + " s.r.o.");
    sqlite3_bind_double(faktura, 11, castka);
    if (id % 3 == 0)
      sqlite3_bind_double(faktura, 12, 1000);
    else
      sqlite3_bind_null(faktura, 12);
    if (sqlite3_step(faktura) != SQLITE_DONE) std::abort();
    sqlite3_reset(faktura);
  }
  sqlite3_finalize(faktura);
  sqlite3_finalize(polozka);
  proved(s, "COMMIT");
  sqlite3_close(s);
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
