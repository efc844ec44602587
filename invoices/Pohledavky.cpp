/*
 * Reads every invoice once into plain rows, netting corrective documents into their originals, and
 * gives each row its state on today's date. Filtering and ordering then work on index vectors over
 * those rows without the database: poradi orders all rows once, and filtruj walks that order, so a
 * filter step keeps it. SoucetPodleMen, Prehled and FakturyKPlatbe read the same rows.
 * OznacUhrazene reads each chosen invoice again with its row locked, compares it and its
 * corrections with what was loaded, and writes only when none of them differ.
 */
#include "invoices/Pohledavky.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QVariant>
#include <algorithm>

#include "common/Hodiny.h"
#include "db/Pripojeni.h"

namespace {

// "yyyy-MM-dd" with or without a time, as both engines give dates back; read by hand, since
// QDate::fromString would cost more than the rest of a row.
QDate datumZ(const QVariant& v) {
  if (v.isNull()) return {};
  const QString t = v.toString();
  if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return {};
  auto cislo = [&t](int od, int delka) {
    int r = 0;
    for (int i = od; i < od + delka; ++i) {
      // The unsigned subtraction wraps every character below '0' to a huge value, so the single
      // test against 9 refuses any non-digit, the '-' separators included.
      const unsigned c = unsigned(t[i].unicode()) - unsigned('0');
      if (c > 9) return -1;
      r = r * 10 + int(c);
    }
    return r;
  };
  // Any non-digit makes its part -1; digits that form no real day (month 13) make QDate an invalid
  // date.
  const int r = cislo(0, 4), m = cislo(5, 2), d = cislo(8, 2);
  if (r < 0 || m < 0 || d < 0) return {};
  return QDate(r, m, d);
}

// The number and the customer in one text, letters in one case as QString::toCaseFolded
// gives them (Czech ones too), with a quick path for ASCII: folding 100,000 rows the general
// way took a seventh of reading them.
QString hledanyText(QStringView cislo, QStringView odberatel) {
  // Each input unit writes exactly one output unit, so the uninitialised buffer is filled exactly;
  // the separator keeps a match from spanning the number and the customer.
  QString r(cislo.size() + 1 + odberatel.size(), Qt::Uninitialized);
  QChar* cil = r.data();
  for (QStringView cast : {cislo, QStringView(u"\n"), odberatel}) {
    for (const QChar z : cast) {
      const char16_t c = z.unicode();
      // ASCII letters are lowered by adding 32, e.g. 'K' (75) becomes 'k' (107).
      if (c < 0x80)
        *cil++ = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
      else if (z.isSurrogate())
        return (cislo.toString() + u'\n' + odberatel.toString()).toCaseFolded();
      else
        *cil++ = QChar(char16_t(QChar::toCaseFolded(char32_t(c))));
    }
  }
  return r;
}

Castka castkaZ(const QVariant& v) {
  if (v.isNull()) return {};
  // Null, and any value Castka cannot hold, counts as zero.
  return Castka::zHodnoty(v.toDouble()).value_or(Castka());
}

}  // namespace

void UrciStav(Pohledavka& p, const QDate& dnes) {
  // Nothing left or overpaid is paid: Celkem 1000 and Uhrada 1200 give Zbyva -200, so Uhrazeno.
  p.Zbyva = p.Celkem - p.Uhrada;
  p.DnuPoSplatnosti = 0;
  if (p.Zbyva <= Castka()) {
    p.Stav = StavPohledavky::Uhrazeno;
    return;
  }
  // Without a valid due date an invoice is never overdue; on the due day itself it is still
  // unpaid, and the day after gives 1 day.
  if (p.Splatnost.isValid() && dnes > p.Splatnost) {
    p.Stav = StavPohledavky::PoSplatnosti;
    p.DnuPoSplatnosti = int(p.Splatnost.daysTo(dnes));
    return;
  }
  p.Stav = StavPohledavky::Neuhrazeno;
}

void Pohledavky::nacti(db::Pripojeni& pripojeni) {
  const QDate dnes = Hodiny::dnes();
  // By Id, the primary key: no sort for the engine, and the order of entry for the user.
  db::Prikaz prikaz(pripojeni,
                    "SELECT Id, Cislo, Nazev1, DatumVystaveni, DatumSplatnosti, DatumUhrady, "
                    "Castka, Uhrada, Mena, Id_Opravovana FROM Faktura ORDER BY Id",
                    {});
  // The corrective documents' totals per original; they come after it (by Id), so they are
  // netted once all is read.
  QHash<qint64, Castka> opravy;
  std::vector<Pohledavka> radky;
  QSet<QString> odberatele;
  // Years and currencies are a few values over many rows: one shared copy of each.
  std::vector<QString> roky, meny;
  // Returns the stored string, so every row with the same year or currency shares its text.
  auto sdilene = [](std::vector<QString>& videne, QStringView text) {
    for (const QString& s : videne)
      if (s == text) return s;
    videne.push_back(text.toString());
    return videne.back();
  };
  while (prikaz.dalsi()) {
    // A corrective document gets no row; its total waits for its original. One whose original is
    // never read is dropped.
    if (const QVariant puvodni = prikaz.hodnota(9); !puvodni.isNull()) {
      opravy[puvodni.toLongLong()] += castkaZ(prikaz.hodnota(6));
      continue;
    }
    Pohledavka p;
    p.Id = prikaz.hodnota(0).toLongLong();
    p.Cislo = prikaz.hodnota(1).toString();
    p.Odberatel = prikaz.hodnota(2).toString();
    p.Vystaveno = datumZ(prikaz.hodnota(3));
    p.Splatnost = datumZ(prikaz.hodnota(4));
    p.Uhrazeno = datumZ(prikaz.hodnota(5));
    p.Celkem = castkaZ(prikaz.hodnota(6));
    p.Uhrada = castkaZ(prikaz.hodnota(7));
    const QString mena = prikaz.hodnota(8).toString();
    const QStringView menaBezMezer = QStringView(mena).trimmed();
    // A blank currency counts as CZK, the same rule FakturyKPlatbe applies to a payment.
    p.Mena = sdilene(meny, menaBezMezer.isEmpty() ? QStringView(u"CZK") : menaBezMezer);
    // The same as db::kRokCisla: LEFT(RIGHT(Cislo, 8), 4).
    p.Rok = sdilene(roky, QStringView(p.Cislo).right(8).left(4));
    p.Hledany = hledanyText(p.Cislo, p.Odberatel);
    UrciStav(p, dnes);
    // insert returns the stored copy, so rows of the same customer share one string.
    if (!p.Odberatel.isEmpty()) p.Odberatel = *odberatele.insert(p.Odberatel);
    radky.push_back(std::move(p));
  }
  if (!opravy.isEmpty())
    for (Pohledavka& p : radky) {
      const auto o = opravy.constFind(p.Id);
      if (o == opravy.constEnd()) continue;
      // Opravy is kept apart so OznacUhrazene can tell the stored Castka (Celkem - Opravy) from
      // the netted total; the state is counted again on the netted total.
      p.Opravy = *o;
      p.Celkem += *o;
      UrciStav(p, dnes);
    }
  radky_ = std::move(radky);

  odberatele_ = QStringList(odberatele.begin(), odberatele.end());
  QCollator kolace{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
  kolace.setCaseSensitivity(Qt::CaseInsensitive);
  // Names equal to the Czech collation apart from case ("abc", "ABC") fall back to plain
  // comparison, so the order never depends on the set's iteration order.
  std::sort(odberatele_.begin(), odberatele_.end(), [&kolace](const QString& a, const QString& b) {
    const int r = kolace.compare(a, b);
    return r != 0 ? r < 0 : a < b;
  });
  roky_.clear();
  for (const QString& r : roky)
    if (!r.isEmpty()) roky_ << r;
  // Four-digit years compared as text give newest first; empty ones were left out above.
  std::sort(roky_.begin(), roky_.end(), std::greater<QString>());
}

bool Pohledavky::odpovida(const Pohledavka& p, const FiltrPohledavek& filtr) const {
  switch (filtr.stav) {
    case FiltrStavu::Vse:
      break;
    case FiltrStavu::Neuhrazene:
      // Unpaid includes overdue ones.
      if (p.Stav == StavPohledavky::Uhrazeno) return false;
      break;
    case FiltrStavu::PoSplatnosti:
      if (p.Stav != StavPohledavky::PoSplatnosti) return false;
      break;
    case FiltrStavu::Uhrazene:
      if (p.Stav != StavPohledavky::Uhrazeno) return false;
      break;
  }
  if (!filtr.odberatel.isEmpty() && p.Odberatel != filtr.odberatel) return false;
  if (!filtr.rok.isEmpty() && p.Rok != filtr.rok) return false;
  return true;
}

std::vector<int> Pohledavky::filtruj(const FiltrPohledavek& filtr) const {
  std::vector<int> vse(radky_.size());
  for (int i = 0; i < int(vse.size()); ++i) vse[size_t(i)] = i;
  return filtruj(filtr, vse);
}

std::vector<int> Pohledavky::filtruj(const FiltrPohledavek& filtr,
                                     const std::vector<int>& poradi) const {
  // Folded once, compared case-sensitively against the folded rows: Czech letters included.
  const QString text = filtr.text.trimmed().toCaseFolded();
  std::vector<int> indexy;
  indexy.reserve(poradi.size());
  // Walks poradi, so the result keeps whatever order the caller sorted by.
  for (int i : poradi) {
    const Pohledavka& p = radky_[size_t(i)];
    if (!odpovida(p, filtr)) continue;
    if (!text.isEmpty() && !QStringView(p.Hledany).contains(text)) continue;
    indexy.push_back(i);
  }
  return indexy;
}

std::vector<int> Pohledavky::poradi(Razeni klic, bool sestupne) const {
  std::vector<int> indexy(radky_.size());
  for (int i = 0; i < int(indexy.size()); ++i) indexy[size_t(i)] = i;
  auto serad = [&](auto klicRadku) {
    std::stable_sort(indexy.begin(), indexy.end(), [&](int a, int b) {
      return klicRadku(radky_[size_t(a)]) < klicRadku(radky_[size_t(b)]);
    });
  };
  switch (klic) {
    case Razeni::Cislo: {
      // Plain UTF-16 comparison, not Czech collation.
      std::stable_sort(indexy.begin(), indexy.end(), [this](int a, int b) {
        return radky_[size_t(a)].Cislo < radky_[size_t(b)].Cislo;
      });
      break;
    }
    case Razeni::Odberatel: {
      // By the rank in the list already in Czech order: integers, not collations, per pair.
      QHash<QString, int> poradiJmen;
      // Ranks start at 1; an empty customer is absent from the list, gets 0 and so comes before
      // every name.
      for (int i = 0; i < int(odberatele_.size()); ++i) poradiJmen.insert(odberatele_[i], i + 1);
      std::vector<int> rank(radky_.size());
      for (size_t i = 0; i < radky_.size(); ++i) rank[i] = poradiJmen.value(radky_[i].Odberatel);
      std::stable_sort(indexy.begin(), indexy.end(),
                       [&rank](int a, int b) { return rank[size_t(a)] < rank[size_t(b)]; });
      break;
    }
    case Razeni::Vystaveno:
      serad([](const Pohledavka& p) { return p.Vystaveno.toJulianDay(); });
      break;
    case Razeni::Splatnost:
      serad([](const Pohledavka& p) { return p.Splatnost.toJulianDay(); });
      break;
    case Razeni::Celkem:
      serad([](const Pohledavka& p) { return p.Celkem; });
      break;
    case Razeni::Uhrazeno:
      serad([](const Pohledavka& p) { return p.Uhrada; });
      break;
    case Razeni::Zbyva:
      serad([](const Pohledavka& p) { return p.Zbyva; });
      break;
    case Razeni::Mena: {
      std::stable_sort(indexy.begin(), indexy.end(), [this](int a, int b) {
        return radky_[size_t(a)].Mena < radky_[size_t(b)].Mena;
      });
      break;
    }
    case Razeni::DnuPoSplatnosti:
      serad([](const Pohledavka& p) { return p.DnuPoSplatnosti; });
      break;
  }
  // Reversing the ascending result also reverses ties, so in descending order they come newest
  // read first.
  if (sestupne) std::reverse(indexy.begin(), indexy.end());
  return indexy;
}

std::vector<SoucetMeny> SoucetPodleMen(const std::vector<Pohledavka>& radky,
                                       const std::vector<int>& indexy) {
  std::vector<SoucetMeny> soucty;
  for (int i : indexy) {
    const Pohledavka& p = radky[size_t(i)];
    // Few currencies: a linear search beats a map.
    auto s = std::find_if(soucty.begin(), soucty.end(),
                          [&p](const SoucetMeny& m) { return m.mena == p.Mena; });
    if (s == soucty.end()) {
      // A currency seen for the first time starts from zero sums.
      soucty.push_back(SoucetMeny{p.Mena, {}, {}, {}, 0});
      s = soucty.end() - 1;
    }
    s->celkem += p.Celkem;
    s->uhrazeno += p.Uhrada;
    s->zbyva += p.Zbyva;
    ++s->faktur;
  }
  std::sort(soucty.begin(), soucty.end(), [](const SoucetMeny& a, const SoucetMeny& b) {
    const bool ac = a.mena == u"CZK", bc = b.mena == u"CZK";
    // CZK before any other; the rest by plain string comparison.
    return ac != bc ? ac : a.mena < b.mena;
  });
  return soucty;
}

PrehledPohledavek Prehled(const std::vector<Pohledavka>& radky, int rok, const QString& mena) {
  PrehledPohledavek r;
  r.rok = rok;
  r.mena = mena;
  for (const Pohledavka& p : radky) {
    // Paid invoices still count in the monthly bars by issue month, but not in the unpaid and
    // overdue figures.
    if (p.Mena != mena) continue;
    if (p.Vystaveno.isValid()) {
      const int y = p.Vystaveno.year();
      // Index month - 1: January goes to slot 0.
      if (y == rok) r.letos[size_t(p.Vystaveno.month() - 1)] += p.Celkem;
      if (y == rok - 1) r.loni[size_t(p.Vystaveno.month() - 1)] += p.Celkem;
    }
    if (p.Stav == StavPohledavky::Uhrazeno) continue;
    r.neuhrazeno += p.Zbyva;
    ++r.neuhrazenych;
    if (p.Stav == StavPohledavky::PoSplatnosti) {
      r.poSplatnosti += p.Zbyva;
      ++r.poSplatnostiPocet;
    }
  }
  return r;
}

std::vector<int> FakturyKPlatbe(const std::vector<Pohledavka>& radky, const QString& mena,
                                const QStringList& prednostni) {
  const QString menaPlatby = mena.trimmed().isEmpty() ? QStringLiteral("CZK") : mena.trimmed();
  std::vector<int> vysledek;
  // The first pass takes the preferred invoices and the second the rest, so each fitting row
  // appears once.
  for (const bool prednostne : {true, false})
    for (int i = 0; i < int(radky.size()); ++i) {
      const Pohledavka& f = radky[size_t(i)];
      if (f.Zbyva <= Castka() || f.Mena != menaPlatby) continue;
      if (prednostni.contains(f.Cislo) == prednostne) vysledek.push_back(i);
    }
  return vysledek;
}

int OznacUhrazene(db::Pripojeni& pripojeni, const std::vector<Pohledavka>& faktury,
                  const QDate& datum) {
  db::Transakce transakce(pripojeni);
  auto zmenena = [](const Pohledavka& f) {
    return db::ChybaDatabaze("Fakturu " + f.Cislo +
                                 " mezitím změnil jiný uživatel. Nic nebylo označeno; "
                                 "přehled se načte znovu.",
                             db::DruhChyby::Zmenena);
  };
  std::vector<const Pohledavka*> oznacit;
  for (const Pohledavka& f : faktury) {
    // Invoices with nothing left are neither checked nor locked.
    if (f.Zbyva <= Castka()) continue;
    // Locked while it is checked and written, so no other user slips in between.
    db::Prikaz ulozena(pripojeni,
                       "SELECT Castka, Uhrada, DatumUhrady FROM Faktura WHERE Id = ?" +
                           pripojeni.dialekt().zamceniRadku(),
                       {f.Id});
    if (!ulozena.dalsi())
      throw db::ChybaDatabaze(
          "Fakturu " + f.Cislo + " mezitím smazal jiný uživatel. Nic nebylo označeno.",
          db::DruhChyby::Zmenena);
    // Castka is stored without corrections: stored 1000 with a correction of -200 was loaded as
    // Celkem 800 and Opravy -200, and 800 - (-200) = 1000 matches.
    if (castkaZ(ulozena.hodnota(0)) != f.Celkem - f.Opravy ||
        castkaZ(ulozena.hodnota(1)) != f.Uhrada || datumZ(ulozena.hodnota(2)) != f.Uhrazeno)
      throw zmenena(f);
    oznacit.push_back(&f);
  }
  // Nothing to mark: no corrections are read, nothing is written and potvrd is never reached.
  if (oznacit.empty()) return 0;
  // A corrective document made or changed meanwhile changes what is owed as well. Read once
  // for all, after the originals are locked (a new one locks its original as it is made).
  // Ids are positive: the range is read from the index, IS NOT NULL would read every invoice.
  QHash<qint64, Castka> opravy;
  {
    db::Prikaz o(pripojeni, "SELECT Id_Opravovana, Castka FROM Faktura WHERE Id_Opravovana > 0",
                 {});
    while (o.dalsi()) opravy[o.hodnota(0).toLongLong()] += castkaZ(o.hodnota(1));
  }
  for (const Pohledavka* f : oznacit) {
    // value gives a zero Castka for an invoice without corrections, matching its loaded Opravy of
    // 0.
    if (opravy.value(f->Id) != f->Opravy) throw zmenena(*f);
    // Uhrada becomes the netted total, 800 in the example above.
    pripojeni.proved("UPDATE Faktura SET Uhrada = ?, DatumUhrady = ? WHERE Id = ?",
                     {f->Celkem.hodnota(), datum, f->Id});
  }
  // Reached only after every invoice passed its checks; each throw above leaves the transaction
  // unconfirmed.
  transakce.potvrd();
  return int(oznacit.size());
}
