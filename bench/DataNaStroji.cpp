#include "bench/DataNaStroji.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <memory>
#include <random>

#include "db/Databaze.h"
#include "db/DatabazeServeru.h"
#include "db/Schema.h"
#include "invoices/Penize.h"
#include "tests/ServerPostgres.h"

namespace bench {

namespace {

// INSERT INTO tabulka (sloupce) VALUES (?, ...), ... of the given number of rows.
QString VlozeniRadku(const QString& tabulka, const QStringList& sloupce, int radku) {
  QStringList otazniky;
  for (int i = 0; i < sloupce.size(); ++i) otazniky << QStringLiteral("?");
  const QString radek = "(" + otazniky.join(", ") + ")";
  QStringList radky;
  for (int i = 0; i < radku; ++i) radky << radek;
  return "INSERT INTO " + tabulka + " (" + sloupce.join(", ") + ") VALUES " + radky.join(", ");
}

// Rows go in as INSERTs of many rows each: one round trip to the server per batch, not per
// row, and the same statements on both engines.
class VkladaniPoDavkach {
 public:
  VkladaniPoDavkach(db::Pripojeni& spojeni, QString tabulka, QStringList sloupce, int radku)
      : spojeni_(spojeni),
        tabulka_(std::move(tabulka)),
        sloupce_(std::move(sloupce)),
        radku_(radku) {}
  VkladaniPoDavkach(const VkladaniPoDavkach&) = delete;
  VkladaniPoDavkach& operator=(const VkladaniPoDavkach&) = delete;

  void pridej(const QVariantList& radek) {
    hodnoty_ += radek;
    if (++vDavce_ == radku_) odesli();
  }
  void dokonci() {
    if (vDavce_ > 0) odesli();
  }

 private:
  void odesli() {
    if (vDavce_ == radku_) {
      // A full batch reuses its prepared statement.
      if (!plna_)
        plna_ = std::make_unique<db::Prikaz>(spojeni_, VlozeniRadku(tabulka_, sloupce_, radku_),
                                             QVariantList{});
      plna_->znovu(hodnoty_);
      plna_->dalsi();
    } else {
      db::Prikaz zbytek(spojeni_, VlozeniRadku(tabulka_, sloupce_, vDavce_), hodnoty_);
      zbytek.dalsi();
    }
    hodnoty_.clear();
    vDavce_ = 0;
  }

  db::Pripojeni& spojeni_;
  QString tabulka_;
  QStringList sloupce_;
  int radku_;
  int vDavce_ = 0;
  QVariantList hodnoty_;
  std::unique_ptr<db::Prikaz> plna_;
};

const QStringList kSloupcePolozky{"Id_Faktura", "Kod",        "OznaceniDodavky", "MerJednotka",
                                  "PocetMJ",    "CenaMJ",     "CenaBezDPH",      "SazbaDPH",
                                  "DPH",        "CenaCelkem", "PouzeText"};

// The items of one invoice as the item editor computes them, the last a text line, without
// the invoice's Id (the first column); their total.
double polozkyFaktury(QList<QVariantList>& radky, int pocet, const QString& cislo,
                      std::mt19937& nahoda) {
  std::uniform_int_distribution<int> halere(100, 500000);
  std::uniform_int_distribution<int> kusu(1, 20);
  const std::array<int, 3> sazby{21, 12, 0};
  double soucet = 0;
  for (int k = 0; k < pocet; ++k) {
    const QString kod = "K" + QString::number(k);
    const QString text = "Položka č. " + QString::number(k) + " – dub & buk <" + cislo + ">";
    if (k == pocet - 1) {
      radky.append({kod, text, {}, {}, {}, {}, {}, {}, {}, 1});
      continue;
    }
    const double cenaMJ = halere(nahoda) / 100.0;
    const int ks = kusu(nahoda);
    const int sazba = sazby[size_t(k % 3)];
    const double zaklad = ZakladPolozky(ks, cenaMJ);
    const double dph = DPHZeZakladu(zaklad, sazba, int(VypocetDPH::Nezaokrouhlovat));
    radky.append({kod, text, "ks", double(ks), cenaMJ, zaklad, sazba, dph, zaklad + dph, 0});
    soucet += zaklad + dph;
  }
  return soucet;
}

// The year's invoices, 50 to an INSERT that returns their Ids, each batch followed by the
// items of its invoices.
void naplnRok(db::Pripojeni& s, std::mt19937& nahoda) {
  constexpr int kDavka = 50;
  const QStringList sloupce{"Cislo",
                            "VariabilniSymbol",
                            "Objednavka",
                            "FormaUhrady",
                            "DatumPlneni",
                            "DatumVystaveni",
                            "DatumSplatnosti",
                            "Mena",
                            "KodOdberatele",
                            "Nazev1",
                            "UliceCislo",
                            "PSC",
                            "Mesto",
                            "IC",
                            "DIC",
                            "Komentar1",
                            "Castka",
                            "Uhrada"};
  db::Prikaz vlozeni(s, VlozeniRadku("Faktura", sloupce, kDavka) + " RETURNING Id, Cislo", {});
  VkladaniPoDavkach polozky(s, "Polozky", kSloupcePolozky, 500);
  for (int zacatek = 0; zacatek < kFakturRoku; zacatek += kDavka) {
    QVariantList faktury;
    QStringList cisla;
    QList<QList<QVariantList>> radky;
    for (int i = zacatek; i < zacatek + kDavka; ++i) {
      // Two series of 5,000, FA and PF, taking turns.
      const QString cislo = QString("%1%2%3")
                                .arg(i % 2 ? "PF" : "FA")
                                .arg(kRokStroje)
                                .arg(i / 2 + 1, 4, 10, QChar('0'));
      radky.append(QList<QVariantList>());
      const double soucet = polozkyFaktury(radky.last(), kPolozekFaktury, cislo, nahoda);
      const QDate den = QDate(kRokStroje, 1, 1).addDays(i * 365 / kFakturRoku);
      const QString forma = (i + 1) % 4 ? "PP" : "H";
      const double castka = *CastkaFaktury(soucet, int(ZaokrouhleniFaktury::NaJednotky), forma);
      faktury += QVariantList{cislo,
                              cislo.right(8),
                              "OBJ-" + QString::number(i + 1),
                              forma,
                              den,
                              den,
                              den.addDays(14),
                              "CZK",
                              "O" + QString::number(i % 700),
                              "Odběratel č. " + QString::number(i % 700) + " s.r.o.",
                              "Dlouhá 12/3",
                              "602 00",
                              "Brno",
                              "12345678",
                              "CZ12345678",
                              "Děkujeme za objednávku & platbu.",
                              castka,
                              (i + 1) % 3 == 0 ? QVariant(1000.0) : QVariant()};
      cisla << cislo;
    }
    vlozeni.znovu(faktury);
    QHash<QString, int> ids;
    while (vlozeni.dalsi()) ids.insert(vlozeni.hodnota(1).toString(), vlozeni.hodnota(0).toInt());
    for (int j = 0; j < cisla.size(); ++j)
      for (const QVariantList& radek : radky[j])
        polozky.pridej(QVariantList{ids.value(cisla[j])} + radek);
  }
  polozky.dokonci();
}

// An invoice of the year before with its many items; its Id.
int velkaFaktura(db::Pripojeni& s, KnihaFaktur& kniha, const QString& cislo, std::mt19937& nahoda) {
  const int id = kniha.VlozFakturu(cislo, "PP", "CZK", 14);
  if (id == 0) throw db::ChybaDatabaze("Fakturu " + cislo + " nelze založit.");
  QList<QVariantList> radky;
  const double soucet = polozkyFaktury(radky, kPolozekVelke, cislo, nahoda);
  VkladaniPoDavkach polozky(s, "Polozky", kSloupcePolozky, 500);
  for (const QVariantList& radek : radky) polozky.pridej(QVariantList{id} + radek);
  polozky.dokonci();
  s.proved("UPDATE Faktura SET Castka = ? WHERE Id = ?",
           {*CastkaFaktury(soucet, int(ZaokrouhleniFaktury::NaJednotky), "PP"), id});
  return id;
}

void nastavDodavatele(TNastaveni& n) {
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

std::unique_ptr<ServerPostgres>& server() {
  static std::unique_ptr<ServerPostgres> s;
  return s;
}

std::array<std::unique_ptr<DataNaStroji>, 2>& data() {
  static std::array<std::unique_ptr<DataNaStroji>, 2> d;
  return d;
}

// Connects d to an empty database on the engine; the reason in Czech when it cannot.
QString pripoj(DataNaStroji& d, db::Stroj stroj) {
  if (stroj == db::Stroj::Sqlite) {
    const QString cesta = d.slozka.filePath("Tarvion.mdb");
    if (!db::ZalozitDatabazi(cesta)) return "Databázi " + cesta + " nelze založit.";
    if (!db::PripojitDatabazi(d.spojeni, cesta)) return d.spojeni.duvodNeotevreni();
    return {};
  }
  // PostgreSQL's own defaults beyond the address: durable commits, 128 MB shared buffers.
  if (!server()) server() = std::make_unique<ServerPostgres>(QString());
  if (!server()->bezi()) return "Server PostgreSQL nelze spustit: " + server()->chyba();
  QString duvod;
  const QString adresa = server()->novaDatabaze();
  if (!db::ZalozitNaServeru(adresa, &duvod)) return duvod;
  if (!d.spojeni.otevriServer(adresa)) return d.spojeni.duvodNeotevreni();
  return {};
}

}  // namespace

DataNaStroji& DataNaStroji::pro(db::Stroj stroj) {
  std::unique_ptr<DataNaStroji>& d = data()[stroj == db::Stroj::Sqlite ? 0 : 1];
  if (d) return *d;
  d = std::make_unique<DataNaStroji>();
  nastavDodavatele(d->nastaveni);
  QString chyba;
  try {
    chyba = pripoj(*d, stroj);
    if (chyba.isEmpty()) {
      std::mt19937 nahoda(2025);
      d->idOtevirane =
          velkaFaktura(d->spojeni, d->faktury, QString("VE%10001").arg(kRokStroje - 1), nahoda);
      d->idUkladani =
          velkaFaktura(d->spojeni, d->faktury, QString("VE%10002").arg(kRokStroje - 1), nahoda);
      {
        db::Transakce transakce(d->spojeni);
        naplnRok(d->spojeni, nahoda);
        transakce.potvrd();
      }
      // A server's autovacuum would have analysed the new rows within a minute.
      if (stroj == db::Stroj::Postgres) d->spojeni.spojeni().provedSkript("ANALYZE");
    }
  } catch (const db::ChybaDatabaze& c) {
    chyba = c.text();
  }
  d->chyba = chyba.toStdString();
  return *d;
}

void DataNaStroji::ukonci() {
  for (auto& d : data()) d.reset();
  server().reset();
}

}  // namespace bench
