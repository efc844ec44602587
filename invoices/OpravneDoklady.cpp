#include "invoices/OpravneDoklady.h"

#include <QStringList>
#include <QVariant>

#include "common/Chyba.h"
#include "common/Format.h"
#include "common/Hodiny.h"
#include "common/Pomocne.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/SloupceFaktury.h"
#include "invoices/KnihaFaktur.h"
#include "settings/Nastaveni.h"

namespace {

// How many taken numbers in a row are skipped before giving up: far more than users saving
// at once ever take.
constexpr int kPokusuOCislo = 100;

Castka castkaZ(const QVariant& v) {
  if (v.isNull()) return {};
  return Castka::zHodnoty(v.toDouble()).value_or(Castka());
}

// The header columns the corrective document takes from the original: the customer, the
// delivery, the payment (form, currency, reverse charge), the exchange rate and the variable
// symbol. The number, the dates, the totals, the comments and the payment received are its
// own.
QStringList prevzateSloupce() {
  QStringList sloupce;
  for (const db::Sloupec& s : db::SloupceFaktury()) {
    switch (s.skupina) {
      case db::SkupinaSloupce::Odberatel:
      case db::SkupinaSloupce::Dodani:
      case db::SkupinaSloupce::Platba:
      case db::SkupinaSloupce::Kurz:
        sloupce << s.nazev();
        break;
      default:
        if (s.nazev() == QLatin1String("VariabilniSymbol")) sloupce << s.nazev();
        break;
    }
  }
  return sloupce;
}

// The item columns as copied, the amounts negated; the unit price, rate, code and texts kept.
QString polozkySeZapornymiCastkami(QStringList* sloupce) {
  QStringList vyrazy;
  for (const db::Sloupec& s : db::SloupcePolozky()) {
    if (s.skupina == db::SkupinaSloupce::Klic) continue;
    const QString n = s.nazev();
    *sloupce << n;
    const bool zaporne = n == QLatin1String("PocetMJ") || n == QLatin1String("CenaBezDPH") ||
                         n == QLatin1String("DPH") || n == QLatin1String("CenaCelkem");
    vyrazy << (zaporne ? "-" + n : n);
  }
  return vyrazy.join(", ");
}

// Why the invoice cannot be corrected, read with the row locked (zamknout) or not; empty when
// it can.
QString odmitnuti(db::Pripojeni& pripojeni, int idFaktury, bool zamknout) {
  db::Prikaz puvodni(pripojeni,
                     "SELECT Id_Opravovana, CisloOpravovane FROM Faktura WHERE Id = ?" +
                         (zamknout ? pripojeni.dialekt().zamceniRadku() : QString()),
                     {idFaktury});
  if (!puvodni.dalsi())
    return QStringLiteral(
        "Opravovaná faktura v databázi není (mohl ji smazat jiný uživatel). "
        "Opravný daňový doklad nebyl vytvořen.");
  if (puvodni.hodnota(0).isNull()) return {};
  const QString k = puvodni.hodnota(1).toString().trimmed();
  return QStringLiteral(
             "Opravný daňový doklad nelze opravit dalším opravným dokladem; "
             "opravte původní fakturu") +
         (k.isEmpty() ? QString() : " " + k) + ".";
}

int vytvor(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
           const QString& duvod, const QString& cislo) {
  db::Transakce transakce(pripojeni);
  // Locked, so the original cannot go or become something else before the copy is made.
  if (const QString proc = odmitnuti(pripojeni, idFaktury, true); !proc.isEmpty())
    throw Chyba(proc);
  const QDate dnes = Hodiny::dnes();
  const QString kopie = prevzateSloupce().join(", ");
  const int id = int(pripojeni.vloz(
      "INSERT INTO Faktura (Cislo, DatumVystaveni, DatumPlneni, DatumSplatnosti, Castka, "
      "Id_Opravovana, CisloOpravovane, DuvodOpravy, " +
          kopie + ") SELECT ?, " + DatumSQL(dnes) + ", " + DatumSQL(dnes) + ", " +
          DatumSQL(dnes.addDays(nastaveni.VychoziDobaSplatnosti)) + ", 0, Id, Cislo, ?, " + kopie +
          " FROM Faktura WHERE Id = ?",
      {cislo, duvod, idFaktury}));
  QStringList sloupcePolozky;
  const QString vyrazy = polozkySeZapornymiCastkami(&sloupcePolozky);
  pripojeni.proved("INSERT INTO Polozky (Id_Faktura, " + sloupcePolozky.join(", ") +
                       ") SELECT ?, " + vyrazy + " FROM Polozky WHERE Id_Faktura = ? ORDER BY Id",
                   {id, idFaktury});
  KnihaFaktur(pripojeni).UlozCastku(id, nastaveni.ZaokrouhlFakturu);
  transakce.potvrd();
  return id;
}

}  // namespace

QString ProcNelzeOpravit(db::Pripojeni& pripojeni, int idFaktury) {
  return odmitnuti(pripojeni, idFaktury, false);
}

QString CisloOpravy(const QString& prefix, int rok, int poradi) {
  return prefix + QStringLiteral("%1%2")
                      .arg(rok, 4, 10, QLatin1Char('0'))
                      .arg(poradi, 4, 10, QLatin1Char('0'));
}

int VytvorOpravnyDoklad(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                        const QString& duvod) {
  const QString text = BezRidicichZnaku(duvod).trimmed();
  if (text.isEmpty()) throw Chyba(kUvedteDuvodOpravy);
  if (text.size() > 255)
    throw Chyba(
        QStringLiteral("Důvod opravy je příliš dlouhý (%1 znaků, nejvýš 255).").arg(text.size()));
  const int rok = Hodiny::dnes().year();
  KnihaFaktur kniha(pripojeni);
  int poradi = kniha.NavrhPoradi(rok, RadaCisel::Opravy);
  for (int pokus = 0;; ++pokus) {
    try {
      return vytvor(pripojeni, nastaveni, idFaktury, text,
                    CisloOpravy(nastaveni.PrefixOpravy, rok, poradi));
    } catch (const db::ChybaDatabaze& chyba) {
      if (chyba.druh() != db::DruhChyby::Duplicita || pokus + 1 >= kPokusuOCislo) throw;
      // Taken by another user's corrective document, or by an invoice numbered so by hand,
      // which the series does not see: the next free one.
      poradi = qMax(poradi + 1, kniha.NavrhPoradi(rok, RadaCisel::Opravy));
    }
  }
}

OpravyFaktury NactiOpravy(db::Pripojeni& pripojeni, int idPuvodni) {
  OpravyFaktury r;
  {
    db::Prikaz puvodni(pripojeni, "SELECT Castka, Mena FROM Faktura WHERE Id = ?", {idPuvodni});
    if (!puvodni.dalsi()) return r;
    r.puvodni = castkaZ(puvodni.hodnota(0));
    r.mena = puvodni.hodnota(1).toString();
  }
  r.poOpravach = r.puvodni;
  db::Prikaz opravy(pripojeni,
                    "SELECT Id, Cislo, Castka FROM Faktura WHERE Id_Opravovana = ? ORDER BY Id",
                    {idPuvodni});
  while (opravy.dalsi()) {
    OpravnyDoklad d;
    d.Id = opravy.hodnota(0).toLongLong();
    d.Cislo = opravy.hodnota(1).toString();
    d.Celkem = castkaZ(opravy.hodnota(2));
    r.poOpravach += d.Celkem;
    r.doklady.push_back(std::move(d));
  }
  return r;
}

QHash<qint64, Castka> SoucetOprav(db::Pripojeni& pripojeni) {
  QHash<qint64, Castka> soucty;
  // Summed here in Castka, not by the engine in binary arithmetic. Ids are positive: a range
  // is read from the index, where IS NOT NULL made SQLite read the whole table.
  db::Prikaz opravy(pripojeni,
                    "SELECT Id_Opravovana, Castka FROM Faktura WHERE Id_Opravovana > 0", {});
  while (opravy.dalsi()) soucty[opravy.hodnota(0).toLongLong()] += castkaZ(opravy.hodnota(1));
  return soucty;
}

QString PopisOprav(const OpravyFaktury& opravy, const QString& mena) {
  if (opravy.doklady.empty()) return {};
  const QString zaMenou = mena.isEmpty() ? QString() : " " + mena;
  // A true minus sign: a hyphen before a number reads as a dash.
  auto castka = [&zaMenou](Castka c) {
    QString t = FormatPenize(c.hodnota());
    if (t.startsWith(u'-')) t.replace(0, 1, QChar(0x2212));
    return t + zaMenou;
  };
  QStringList doklady;
  for (const OpravnyDoklad& d : opravy.doklady) doklady << d.Cislo + " (" + castka(d.Celkem) + ")";
  return "Opraveno: " + doklady.join(", ") + "; po opravách " + castka(opravy.poOpravach);
}

void HlidejDuvodOpravy(db::DataSet& hlavicka, const QObject* vlastnik) {
  hlavicka.pridejKontrolu(vlastnik, [&hlavicka] {
    if (hlavicka.indexPole(QStringLiteral("Id_Opravovana")) < 0 ||
        hlavicka.jeNull(QStringLiteral("Id_Opravovana")))
      return;
    if (BezRidicichZnaku(hlavicka.text(QStringLiteral("DuvodOpravy"))).trimmed().isEmpty())
      throw Chyba(kUvedteDuvodOpravy);
  });
}
