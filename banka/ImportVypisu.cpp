#include "banka/ImportVypisu.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "common/Chyba.h"
#include "common/Hodiny.h"
#include "invoices/OpravneDoklady.h"

namespace banka {

namespace {

// The descriptive texts are cut to their columns: a bank's long name or message must not
// stop the import. The identifying ones (reference, symbols, account) are stored whole or
// refused, so that a movement is never recognised by a shortened key.
constexpr int kDelkaNazvu = 100;
constexpr int kDelkaZpravy = 255;

QString mena(const QString& text) {
  const QString m = text.trimmed().toUpper();
  return m.isEmpty() ? QStringLiteral("CZK") : m;
}

QVariant penize(const std::optional<Castka>& c) { return c ? QVariant(c->hodnota()) : QVariant(); }

Castka castkaZDb(const QVariant& v) {
  if (v.isNull()) return {};
  const std::optional<Castka> c = Castka::zHodnoty(v.toDouble());
  if (!c) throw Chyba(QStringLiteral("V databázi je neplatná částka."));
  return *c;
}

QVariant text(const QString& t) { return t; }

// An invoice that could be paid: what the import keeps of it, updated by its own payments.
struct Kandidat {
  qint64 id = 0;
  QString cislo;
  Castka castka;
  Castka uhrada;
  Castka zbyva() const { return castka - uhrada; }
};

// What a payment does to an invoice with `zbyva` left to pay.
struct Uplatneni {
  StavPohybu stav;
  std::optional<Castka> rozdil;
  bool datumUhrady;
};

Uplatneni uplatneni(Castka platba, Castka zbyva) {
  if (platba == zbyva) return {StavPohybu::Uhrazeno, std::nullopt, true};
  if (platba < zbyva) return {StavPohybu::Castecne, zbyva - platba, false};
  // The whole payment is recorded: Uhrada is what the customer sent, and what was paid over
  // stays visible in Rozdil for a refund or the next invoice.
  return {StavPohybu::Preplatek, platba - zbyva, true};
}

// Pays invoices by movements, each from its row as stored now (locked on a server, so a
// second user's payment is not lost). The two statements are prepared once for a whole
// statement's payments.
class Uhrady {
 public:
  explicit Uhrady(db::Pripojeni& p)
      : cteni_(p,
               "SELECT Cislo, Castka, Uhrada, Mena FROM Faktura WHERE Id = ?" +
                   p.dialekt().zamceniRadku(),
               {QVariant()}),
        // A NULL date keeps the one the invoice has (a payment in part).
        zapis_(p,
               "UPDATE Faktura SET Uhrada = ?, DatumUhrady = COALESCE(?, DatumUhrady) "
               "WHERE Id = ?",
               {QVariant(), QVariant(), QVariant()}),
        opravy_(p, "SELECT Castka FROM Faktura WHERE Id_Opravovana = ?", {QVariant()}) {}

  // The result goes into z; kandidat, when given, learns the invoice's new payment.
  void zaplat(qint64 idFaktury, const PohybVypisu& pohyb, ZpracovanyPohyb& z, Kandidat* kandidat) {
    cteni_.znovu({idFaktury});
    if (!cteni_.dalsi())
      throw Chyba(QStringLiteral("Faktura, kterou měl pohyb uhradit, v databázi není."));
    const QString cislo = cteni_.hodnota(0).toString();
    Castka castka = castkaZDb(cteni_.hodnota(1));
    const Castka uhrada = castkaZDb(cteni_.hodnota(2));
    const QString menaFaktury = mena(cteni_.hodnota(3).toString());
    while (cteni_.dalsi()) {
    }
    // What is owed is the total with its corrective documents'.
    opravy_.znovu({idFaktury});
    while (opravy_.dalsi()) castka += castkaZDb(opravy_.hodnota(0));
    if (menaFaktury != mena(pohyb.mena))
      throw Chyba(QStringLiteral("Platbu v %1 nelze přiřadit faktuře %2 v %3.")
                      .arg(mena(pohyb.mena), cislo, menaFaktury));
    const Uplatneni u = uplatneni(pohyb.castka, castka - uhrada);
    const Castka nova = uhrada + pohyb.castka;
    if (!nova.jePlatna())
      throw Chyba(QStringLiteral("Úhrada faktury %1 by byla příliš velká.").arg(cislo));
    zapis_.znovu({nova.hodnota(), u.datumUhrady ? QVariant(pohyb.datum) : QVariant(), idFaktury});
    while (zapis_.dalsi()) {
    }
    if (kandidat) {
      kandidat->castka = castka;
      kandidat->uhrada = nova;
    }
    z.stav = u.stav;
    z.rozdil = u.rozdil;
    z.idFaktury = idFaktury;
    z.cisloFaktury = cislo;
  }

 private:
  db::Prikaz cteni_;
  db::Prikaz zapis_;
  db::Prikaz opravy_;
};

// The open invoices by currency and symbol, and by currency and the digits of their number:
// read once per import, so that ten thousand movements cost one pass over the invoices.
class OtevreneFaktury {
 public:
  // "CZK|20240001": the key of a movement's symbol in its currency.
  static QString klic(const PohybVypisu& pohyb) {
    const QString vs = KlicSymbolu(pohyb.variabilniSymbol);
    return vs.isEmpty() ? QString() : mena(pohyb.mena) + u'|' + vs;
  }

  // hledane: the keys of the statement's movements; only the invoices one of them may pay
  // are kept, so the maps stay the statement's size whatever the number of invoices.
  OtevreneFaktury(db::Pripojeni& p, const QSet<QString>& hledane) {
    // Only invoices with something left, or with corrections that may change what is left;
    // the exact difference is taken in Castka below. A corrective document is no receivable
    // of its own: it nets into its original.
    const QHash<qint64, Castka> opravy = SoucetOprav(p);
    db::Prikaz dotaz(p,
                     "SELECT Id, Cislo, VariabilniSymbol, Mena, Castka, Uhrada FROM Faktura "
                     "WHERE Id_Opravovana IS NULL AND (Castka - COALESCE(Uhrada, 0) > 0.00005 "
                     "OR Id IN (SELECT Id_Opravovana FROM Faktura WHERE Id_Opravovana IS NOT "
                     "NULL)) ORDER BY Id",
                     {});
    while (dotaz.dalsi()) {
      const QString m = mena(dotaz.hodnota(3).toString()) + u'|';
      const QString vs = KlicSymbolu(dotaz.hodnota(2).toString());
      const QString cislo = dotaz.hodnota(1).toString();
      const QString klicCisla = m + KlicCislaFaktury(cislo);
      const bool podleSymbolu = !vs.isEmpty() && hledane.contains(m + vs);
      const bool podleCisla = klicCisla.size() > m.size() && hledane.contains(klicCisla);
      if (!podleSymbolu && !podleCisla) continue;
      const qint64 id = dotaz.hodnota(0).toLongLong();
      Kandidat k{id, cislo, castkaZDb(dotaz.hodnota(4)) + opravy.value(id),
                 castkaZDb(dotaz.hodnota(5))};
      if (k.zbyva() <= Castka()) continue;
      const size_t i = faktury_.size();
      faktury_.push_back(std::move(k));
      if (podleSymbolu) poSymbolu_[m + vs].push_back(i);
      if (podleCisla) poCisle_[klicCisla].push_back(i);
    }
  }

  // The invoices the movement may pay, with something still left to pay.
  std::vector<Kandidat*> kandidati(const PohybVypisu& pohyb) {
    const QString k = klic(pohyb);
    if (k.isEmpty()) return {};
    std::vector<Kandidat*> podleSymbolu = otevrene(poSymbolu_.value(k));
    if (!podleSymbolu.empty()) return podleSymbolu;
    return otevrene(poCisle_.value(k));
  }

 private:
  std::vector<Kandidat*> otevrene(const std::vector<size_t>& indexy) {
    std::vector<Kandidat*> k;
    for (size_t i : indexy)
      if (faktury_[i].zbyva() > Castka()) k.push_back(&faktury_[i]);
    return k;
  }

  std::vector<Kandidat> faktury_;
  QHash<QString, std::vector<size_t>> poSymbolu_;
  QHash<QString, std::vector<size_t>> poCisle_;
};

QVariantList sloupcePohybu(qint64 idVypisu, const QString& ucet, const PohybVypisu& p) {
  return {idVypisu,
          text(ucet),
          text(p.reference),
          p.datum,
          p.castka.hodnota(),
          text(mena(p.mena)),
          text(p.protiucet),
          text(p.nazevProtiuctu.left(kDelkaNazvu)),
          text(p.variabilniSymbol),
          text(p.konstantniSymbol),
          text(p.specifickySymbol),
          text(p.zprava.left(kDelkaZpravy)),
          p.storno ? 1 : 0};
}

// The movements' rows inserted many at one statement: on a server one round trip for
// kRadkuNaraz movements instead of one each.
class VkladaniPohybu {
 public:
  static constexpr int kSloupcu = 16;
  static constexpr int kRadkuNaraz = 50;  // 800 parameters, within every engine's limit

  explicit VkladaniPohybu(db::Pripojeni& p) : p_(p) {}

  void pridej(const QVariantList& radek) {
    hodnoty_ << radek;
    if (++radku_ == kRadkuNaraz) vloz();
  }
  void dokonci() {
    if (radku_ > 0) vloz();
  }

 private:
  static QString prikaz(int radku) {
    QStringList otazniky;
    for (int i = 0; i < kSloupcu; ++i) otazniky << QStringLiteral("?");
    const QString radek = QLatin1Char('(') + otazniky.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList radky;
    for (int i = 0; i < radku; ++i) radky << radek;
    return QStringLiteral(
               "INSERT INTO Pohyby (Id_Vypis, Ucet, Reference, Datum, Castka, Mena, Protiucet, "
               "NazevProtiuctu, VariabilniSymbol, KonstantniSymbol, SpecifickySymbol, Zprava, "
               "Storno, Stav, Id_Faktura, Rozdil) VALUES ") +
           radky.join(QStringLiteral(", "));
  }

  void vloz() {
    if (radku_ == kRadkuNaraz) {
      if (!plna_)
        plna_.emplace(p_, prikaz(kRadkuNaraz), hodnoty_);
      else
        plna_->znovu(hodnoty_);
      while (plna_->dalsi()) {
      }
    } else {
      p_.proved(prikaz(radku_), hodnoty_);
    }
    hodnoty_.clear();
    radku_ = 0;
  }

  db::Pripojeni& p_;
  std::optional<db::Prikaz> plna_;  // the statement of a full batch, prepared once
  QVariantList hodnoty_;
  int radku_ = 0;
};

QString nazevFormatu(FormatVypisu f) {
  return f == FormatVypisu::Gpc ? QStringLiteral("GPC") : QStringLiteral("camt.053");
}

const char* const kSloupcePohybu =
    "SELECT Id, Reference, Datum, Castka, Mena, Protiucet, NazevProtiuctu, VariabilniSymbol, "
    "KonstantniSymbol, SpecifickySymbol, Zprava, Storno, Stav, Id_Faktura, Rozdil FROM Pohyby ";

ZpracovanyPohyb nactenyPohyb(db::Prikaz& r) {
  ZpracovanyPohyb z;
  z.id = r.hodnota(0).toLongLong();
  z.pohyb.reference = r.hodnota(1).toString();
  z.pohyb.datum = QDate::fromString(r.hodnota(2).toString().left(10), Qt::ISODate);
  z.pohyb.castka = castkaZDb(r.hodnota(3));
  z.pohyb.mena = r.hodnota(4).toString();
  z.pohyb.protiucet = r.hodnota(5).toString();
  z.pohyb.nazevProtiuctu = r.hodnota(6).toString();
  z.pohyb.variabilniSymbol = r.hodnota(7).toString();
  z.pohyb.konstantniSymbol = r.hodnota(8).toString();
  z.pohyb.specifickySymbol = r.hodnota(9).toString();
  z.pohyb.zprava = r.hodnota(10).toString();
  z.pohyb.storno = r.hodnota(11).toInt() != 0;
  z.stav = StavPohybu(r.hodnota(12).toInt());
  z.idFaktury = r.hodnota(13).toLongLong();
  if (!r.hodnota(14).isNull()) z.rozdil = castkaZDb(r.hodnota(14));
  return z;
}

// The waiting movement, read and locked for the user's decision.
ZpracovanyPohyb cekajiciPohyb(db::Pripojeni& p, qint64 idPohybu) {
  db::Prikaz r(p, QString::fromLatin1(kSloupcePohybu) + "WHERE Id = ?" + p.dialekt().zamceniRadku(),
               {idPohybu});
  if (!r.dalsi()) throw Chyba(QStringLiteral("Pohyb výpisu v databázi není."));
  ZpracovanyPohyb z = nactenyPohyb(r);
  if (z.stav != StavPohybu::Nesparovano && z.stav != StavPohybu::Nejednoznacne)
    throw Chyba(QStringLiteral("O pohybu už bylo rozhodnuto."));
  return z;
}

// The Ids of the account's stored movements among the references, asked in batches through
// the unique index of account and reference: one round trip to a server for hundreds of
// movements, and never a read of the account's whole history.
QHash<QString, qint64> ulozenePohyby(db::Pripojeni& p, const QString& ucet,
                                     const QStringList& reference) {
  constexpr qsizetype kDavka = 500;
  QHash<QString, qint64> ulozene;
  for (qsizetype od = 0; od < reference.size(); od += kDavka) {
    const qsizetype n = std::min(kDavka, reference.size() - od);
    QVariantList parametry{ucet};
    QStringList otazniky;
    for (qsizetype i = od; i < od + n; ++i) {
      parametry << reference[i];
      otazniky << QStringLiteral("?");
    }
    db::Prikaz r(p,
                 "SELECT Reference, Id FROM Pohyby WHERE Ucet = ? AND Reference IN (" +
                     otazniky.join(QStringLiteral(", ")) + ")",
                 parametry);
    while (r.dalsi()) ulozene.insert(r.hodnota(0).toString(), r.hodnota(1).toLongLong());
  }
  return ulozene;
}

}  // namespace

QString KlicSymbolu(const QString& symbol) {
  QString s = symbol;
  s.remove(u' ');
  int i = 0;
  while (i < s.size() && s[i] == u'0') ++i;
  return s.mid(i);
}

QString KlicCislaFaktury(const QString& cislo) {
  QString cislice;
  for (const QChar c : cislo)
    if (c >= u'0' && c <= u'9') cislice += c;
  return KlicSymbolu(cislice);
}

VysledekImportu ImportujVypis(db::Pripojeni& pripojeni, const Vypis& vypis,
                              const QString& jmenoSouboru) {
  VysledekImportu vysledek;
  const QString ucet = vypis.ucet.trimmed();
  db::Transakce transakce(pripojeni);

  // The movements not stored yet; one listed twice in the statement counts once.
  for (const PohybVypisu& p : vypis.pohyby)
    if (p.reference.isEmpty())
      throw Chyba(QStringLiteral("Pohyb výpisu z %1 nemá identifikaci banky; výpis nebyl načten.")
                      .arg(p.datum.toString(QStringLiteral("d.M.yyyy"))));
  QStringList reference;
  for (const PohybVypisu& p : vypis.pohyby) reference << p.reference;
  const QHash<QString, qint64> ulozene = ulozenePohyby(pripojeni, ucet, reference);
  std::vector<const PohybVypisu*> nove;
  QSet<QString> vTomtoVypisu;
  for (const PohybVypisu& p : vypis.pohyby) {
    if (ulozene.contains(p.reference) || vTomtoVypisu.contains(p.reference)) {
      ++vysledek.jizNacteno;
      continue;
    }
    vTomtoVypisu.insert(p.reference);
    nove.push_back(&p);
  }
  if (nove.empty()) return vysledek;

  vysledek.idVypisu = pripojeni.vloz(
      "INSERT INTO Vypisy (Ucet, Cislo, Datum, Format, Soubor, Nacteno) VALUES (?, ?, ?, ?, ?, ?)",
      {ucet, vypis.cislo, vypis.datum.isValid() ? QVariant(vypis.datum) : QVariant(),
       nazevFormatu(vypis.format), jmenoSouboru, Hodiny::ted()});

  std::optional<OtevreneFaktury> faktury;
  std::optional<Uhrady> uhrady;
  VkladaniPohybu vlozeni(pripojeni);
  vysledek.pohyby.reserve(nove.size());
  for (const PohybVypisu* p : nove) {
    ZpracovanyPohyb z;
    z.pohyb = *p;
    z.pohyb.mena = mena(p->mena);
    // Leading zeros a reader kept carry nothing and would only lengthen it past its column.
    z.pohyb.variabilniSymbol = KlicSymbolu(p->variabilniSymbol);
    if (p->storno) {
      z.stav = StavPohybu::Nesparovano;
      ++vysledek.storna;
    } else if (p->castka < Castka()) {
      z.stav = StavPohybu::Odchozi;
    } else if (p->castka > Castka()) {
      if (!faktury) {
        QSet<QString> hledane;
        for (const PohybVypisu* n : nove)
          if (!n->storno && n->castka > Castka()) hledane.insert(OtevreneFaktury::klic(*n));
        faktury.emplace(pripojeni, hledane);
      }
      const std::vector<Kandidat*> k = faktury->kandidati(*p);
      if (k.size() == 1) {
        if (!uhrady) uhrady.emplace(pripojeni);
        uhrady->zaplat(k.front()->id, z.pohyb, z, k.front());
      } else if (k.size() > 1) {
        z.stav = StavPohybu::Nejednoznacne;
        for (const Kandidat* c : k) z.kandidati << c->cislo;
      }
    }
    QVariantList hodnoty = sloupcePohybu(vysledek.idVypisu, ucet, z.pohyb);
    hodnoty << int(z.stav) << (z.idFaktury ? QVariant(z.idFaktury) : QVariant())
            << penize(z.rozdil);
    vlozeni.pridej(hodnoty);
    ++vysledek.podleStavu[size_t(z.stav)];
    vysledek.pohyby.push_back(std::move(z));
  }
  vlozeni.dokonci();
  // Each new movement's Id, by its reference (unique in the account); read by the statement,
  // since the planner of a server may not yet know the rows this transaction added.
  QHash<QString, qint64> id;
  id.reserve(qsizetype(vysledek.pohyby.size()));
  db::Prikaz noveId(pripojeni, "SELECT Reference, Id FROM Pohyby WHERE Id_Vypis = ?",
                    {vysledek.idVypisu});
  while (noveId.dalsi()) id.insert(noveId.hodnota(0).toString(), noveId.hodnota(1).toLongLong());
  for (ZpracovanyPohyb& z : vysledek.pohyby) z.id = id.value(z.pohyb.reference);
  transakce.potvrd();
  return vysledek;
}

ZpracovanyPohyb PriradPohyb(db::Pripojeni& pripojeni, qint64 idPohybu, qint64 idFaktury) {
  db::Transakce transakce(pripojeni);
  ZpracovanyPohyb z = cekajiciPohyb(pripojeni, idPohybu);
  if (z.pohyb.castka <= Castka())
    throw Chyba(QStringLiteral("Odchozí platbou nelze uhradit fakturu."));
  Uhrady(pripojeni).zaplat(idFaktury, z.pohyb, z, nullptr);
  pripojeni.proved("UPDATE Pohyby SET Stav = ?, Id_Faktura = ?, Rozdil = ? WHERE Id = ?",
                   {int(z.stav), idFaktury, penize(z.rozdil), idPohybu});
  transakce.potvrd();
  return z;
}

void IgnorujPohyb(db::Pripojeni& pripojeni, qint64 idPohybu) {
  db::Transakce transakce(pripojeni);
  cekajiciPohyb(pripojeni, idPohybu);
  pripojeni.proved("UPDATE Pohyby SET Stav = ? WHERE Id = ?",
                   {int(StavPohybu::Ignorovano), idPohybu});
  transakce.potvrd();
}

std::vector<ZpracovanyPohyb> PohybyKRozhodnuti(db::Pripojeni& pripojeni) {
  std::vector<ZpracovanyPohyb> pohyby;
  db::Prikaz r(pripojeni,
               QString::fromLatin1(kSloupcePohybu) + "WHERE Stav IN (?, ?) ORDER BY Datum, Id",
               {int(StavPohybu::Nesparovano), int(StavPohybu::Nejednoznacne)});
  while (r.dalsi()) pohyby.push_back(nactenyPohyb(r));
  return pohyby;
}

}  // namespace banka
