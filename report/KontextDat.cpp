/*
 * Answers what a report's expressions read: variables, which are plain values or expressions of
 * their own, a column of a query's current row, page and line numbers, and aggregates over a data
 * band. DataSazby keeps one Zdroj per template query. A query runs at its first need, with its
 * parameters evaluated through a nested KontextDat, and the layout moves its current row with
 * nastavRadek. agregace walks a band by moving that same row and Line#, and ZachovanaPoloha puts
 * them back afterwards; results are cached per function, expression, band and row range until
 * zacniPruchod. Nesting of variables and of aggregates stops at kNejvetsiVnoreni.
 */
#include "report/Porovnani.h"
#include "report/KontextDat.h"

#include <QDateTime>
#include <cmath>

#include "common/Castka.h"
#include "common/Hodiny.h"

namespace report {

namespace {

// Bool counts as a number, so it sums as 0 or 1 and compares by value.
bool jeCislo(const QVariant& h) {
  switch (h.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

// The integer kinds, which Souhrn sums exactly in qint64; one Double or Float among the values
// moves the sum off that path.
bool jeCele(const QVariant& h) {
  const int t = h.typeId();
  return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt ||
         t == QMetaType::ULongLong || t == QMetaType::Bool;
}

// -1, 0, 1 for MIN and MAX: numbers by value, dates by time, anything else as text.
int porovnej(const QVariant& a, const QVariant& b) {
  // Both sides must be numeric to compare by value; 10 against the text "9" falls through to the
  // text comparison.
  if (jeCislo(a) && jeCislo(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // A QDate and a QDateTime compare together through toDateTime.
  const bool datumA = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
  const bool datumB = b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime;
  if (datumA && datumB) {
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // The language's own comparison of texts, so MIN and MAX agree with "<".
  return PorovnejTexty(a.toString(), b.toString());
}

// A variable's text that is a plain integer binds as a number: SQLite compares it with
// text columns as text and with number columns as a number.
QVariant hodnotaKVazbe(const QVariant& h) {
  if (h.typeId() != QMetaType::QString) return h;
  const QString t = h.toString();
  // At most 18 characters keeps any accepted text within qint64, so toLongLong cannot overflow.
  if (t.isEmpty() || t.size() > 18) return h;
  const bool zaporne = t.startsWith(u'-');
  const QStringView cislice = QStringView(t).mid(zaporne ? 1 : 0);
  // Leading zeros keep the value as text, so "007" still matches a text column holding "007"; "0"
  // alone and "-5" become numbers, and a lone "-" stays text.
  if (cislice.isEmpty() || (cislice.size() > 1 && cislice[0] == u'0')) return h;
  for (const QChar c : cislice)
    if (c < u'0' || c > u'9') return h;
  return t.toLongLong();
}

// A counter up for as long as the scope lasts, down however it ends.
class Vnoreni {
 public:
  // Increments at construction and keeps a reference, so the destructor decrements the same
  // counter even when the scope ends by an exception.
  explicit Vnoreni(int& hloubka) : hloubka_(++hloubka) {}
  ~Vnoreni() { --hloubka_; }
  Vnoreni(const Vnoreni&) = delete;
  Vnoreni& operator=(const Vnoreni&) = delete;

 private:
  int& hloubka_;
};

// SUM, COUNT, MIN, MAX, AVG over the values of the rows. Money (values with at most four
// decimals) sums exactly in Castka, whole numbers as integers, anything else in long double.
class Souhrn {
 public:
  explicit Souhrn(const QString& funkce) : f_(funkce) {}

  void pridej(const QVariant& h) {
    // Null and invalid values count neither for COUNT nor toward AVG's divisor.
    if (h.isNull() || !h.isValid()) return;
    ++pocet_;
    if (f_ == u"MIN" || f_ == u"MAX") {
      // The comparison is strict, so on a tie the earlier value stays.
      if (!extrem_.isValid() ||
          (f_ == u"MIN" ? porovnej(h, extrem_) < 0 : porovnej(h, extrem_) > 0))
        extrem_ = h;
      return;
    }
    if (f_ == u"COUNT") return;
    bool ok = true;
    // Text such as "12,5" is read as 12.5.
    const double d = jeCislo(h) ? h.toDouble() : h.toString().replace(u',', u'.').toDouble(&ok);
    if (!ok) return;
    soucet_ += d;
    if (jeCele(h)) {
      cele_ += h.toLongLong();
    } else {
      vseCele_ = false;
    }
    if (!vsePenize_) return;
    // Only a value that is a whole count of ten-thousandths is money; one more digit and the
    // sum goes on in binary.
    const long double x = static_cast<long double>(d) * 10000.0L;
    const std::optional<Castka> c = Castka::zHodnoty(d);
    // Example: 12.3456 scales to 123456 and stays money; 0.12345 scales to 1234.5, so from then on
    // the sum comes from soucet_.
    if (!c || std::fabs(x - std::round(x)) > 1e-6L)
      vsePenize_ = false;
    else
      penize_ += *c;
  }

  QVariant vysledek() const {
    if (f_ == u"COUNT") return pocet_;
    if (f_ == u"MIN" || f_ == u"MAX") return extrem_;
    // Integers come first, then money, then long double. Example: an Int 1 and a Double 2.5 clear
    // vseCele_, so the sum is penize_ if both passed as money, otherwise soucet_.
    const QVariant suma = vseCele_     ? QVariant(cele_)
                          : vsePenize_ ? QVariant(penize_.hodnota())
                                       : QVariant(double(soucet_));
    if (f_ == u"SUM") return suma;
    // AVG divides whichever sum was chosen by the counted values; with none it gives a null value
    // rather than zero.
    return pocet_ == 0 ? QVariant() : QVariant(suma.toDouble() / double(pocet_));
  }

 private:
  QString f_;
  qint64 cele_ = 0;
  Castka penize_;
  long double soucet_ = 0;
  bool vseCele_ = true, vsePenize_ = true;
  qint64 pocet_ = 0;
  QVariant extrem_;
};

}  // namespace

// An aggregate walks the rows of its band: the query's row, Line# and the band are put back
// however the walk ends, by its last row or by a fault.
class ZachovanaPoloha {
 public:
  // Captures the query's row, Line# and band before the walk; the Vnoreni member raises
  // hloubkaAgregaci_ for as long as this object lives.
  ZachovanaPoloha(DataSazby& data, DataSazby::Zdroj* zdroj)
      : data_(data),
        zdroj_(zdroj),
        radekDotazu_(zdroj ? zdroj->radek : 0),
        radek_(data.poloha.radek),
        pasmo_(data.poloha.pasmo),
        vnoreni_(data.hloubkaAgregaci_) {}
  ~ZachovanaPoloha() {
    if (zdroj_) zdroj_->radek = radekDotazu_;
    data_.poloha.radek = radek_;
    data_.poloha.pasmo = pasmo_;
  }
  ZachovanaPoloha(const ZachovanaPoloha&) = delete;
  ZachovanaPoloha& operator=(const ZachovanaPoloha&) = delete;

 private:
  DataSazby& data_;
  DataSazby::Zdroj* zdroj_;
  int radekDotazu_, radek_;
  const Pasmo* pasmo_;
  Vnoreni vnoreni_;
};

DataSazby::DataSazby(const VstupSazby& vstup) : vstup_(vstup) {
  // The first variable of a name letter case aside; a name as written finds it without
  // folding the case.
  const auto& promenne = *vstup.promenne;
  for (int i = 0; i < int(promenne.size()); ++i) {
    const QString& j = promenne[size_t(i)].jmeno;
    if (!promenneMale_.contains(j.toLower())) promenneMale_.insert(j.toLower(), i);
    if (!promenneTak_.contains(j)) promenneTak_.insert(j, promenneMale_.value(j.toLower()));
  }
  // One Zdroj per template query; zdrojePodleJmena_ and polePodleUkazatele_ keep pointers into
  // zdroje_, so it must not grow after this.
  for (const Dotaz& d : vstup.sablona->dotazy) zdroje_.push_back({&d, std::nullopt, 0, false});
}

std::optional<QVariant> DataSazby::promenna(const QString& jmeno) {
  int index = promenneTak_.value(jmeno, -1);
  // The name as written is tried first, then folded to lower case.
  if (index < 0) index = promenneMale_.value(jmeno.toLower(), -1);
  if (index < 0) return std::nullopt;
  const Promenna& p = (*vstup_.promenne)[size_t(index)];
  // A variable with an expression is evaluated again on every lookup; its result is not cached.
  if (!p.vyraz) return QVariant(p.hodnota);
  return hodnotaSablonovePromenne(p);
}

std::optional<QVariant> DataSazby::pole(const QString& dataset, const QString& jmeno) {
  // An expression asks with the same strings row after row: the pair of their data
  // pointers finds the column without hashing the names. The entry keeps both strings,
  // so their memory cannot pass to other names while it is cached.
  const auto klic = std::make_pair(dataset.constData(), jmeno.constData());
  auto i = polePodleUkazatele_.constFind(klic);
  // A size that differs from the cached strings is taken as a miss.
  if (i == polePodleUkazatele_.constEnd() || i->dataset.size() != dataset.size() ||
      i->pole.size() != jmeno.size()) {
    // Clearing past 4096 entries bounds the memory that ever-new string pointers would take.
    if (polePodleUkazatele_.size() > 4096) polePodleUkazatele_.clear();
    UlozenePole u{dataset, jmeno, zdroj(dataset), -1};
    // An unknown dataset or column is cached too, with column -1, so it is not looked up again.
    if (u.zdroj) u.sloupec = data(*u.zdroj).sloupec(jmeno);
    i = polePodleUkazatele_.insert(klic, u);
  }
  Zdroj* z = i->zdroj;
  // nullopt means no such dataset or column; an empty QVariant below means the row lies outside
  // the data, as with an empty query.
  if (!z || i->sloupec < 0) return std::nullopt;
  const DataDotazu& d = *z->data;
  if (z->radek < 0 || z->radek >= d.radku) return QVariant();
  return d.hodnota(z->radek, i->sloupec);
}

std::optional<QVariant> DataSazby::systemova(const QString& jmeno) {
  auto je = [&](const char* a) {
    return jmeno.compare(QLatin1String(a), Qt::CaseInsensitive) == 0;
  };
  if (je("Page#") || je("Page")) return QVariant(poloha.strana);
  if (je("TotalPages#") || je("TotalPages")) {
    // ptalSeNaCelkem_ stays set for the whole run, while objektChceCelek_ is cleared by
    // vezmiDotazNaCelek for each view.
    ptalSeNaCelkem_ = true;
    objektChceCelek_ = true;
    return QVariant(poloha.celkemStran);
  }
  if (je("Line#") || je("Line")) return QVariant(poloha.radek);
  if (je("Date")) return QVariant(Hodiny::dnes());
  if (je("Time")) return QVariant(Hodiny::ted().time());
  return std::nullopt;
}

DataSazby::Zdroj* DataSazby::zdroj(const QString& jmeno) {
  if (const auto i = zdrojePodleJmena_.constFind(jmeno); i != zdrojePodleJmena_.constEnd())
    return i.value();
  const Dotaz* d = vstup_.sablona->dotaz(jmeno);
  Zdroj* z = nullptr;
  for (Zdroj& k : zdroje_)
    if (k.dotaz == d) z = &k;
  // A name that is no query is cached as null as well.
  zdrojePodleJmena_.insert(jmeno, z);
  return z;
}

// The query's rows, read at the first need.
const DataDotazu& DataSazby::data(Zdroj& z) {
  if (z.data) return *z.data;
  // nacita is set while the query's own SQL runs, so a parameter expression that reads the same
  // query would recurse; it throws instead.
  if (z.nacita)
    throw ChybaSestavy(
        QStringLiteral("Dotaz „%1“ potřebuje k parametrům sám sebe.").arg(z.dotaz->jmeno));
  // Without a connection every query has zero rows.
  if (!vstup_.pripojeni) {
    z.data = DataDotazu{};
    return *z.data;
  }
  {
    z.nacita = true;
    // Konec clears nacita even when spustDotaz throws, so a later attempt is not taken for
    // recursion.
    struct Konec {
      bool& nacita;
      ~Konec() { nacita = false; }
    } konec{z.nacita};
    z.data = spustDotaz(*vstup_.pripojeni, z.dotaz->jmeno, z.dotaz->sql,
                        [&](const QString& p) { return hodnotaParametru(*z.dotaz, p); });
  }
  z.radek = 0;
  return *z.data;
}

QVariant DataSazby::hodnotaParametru(const Dotaz& d, const QString& jmeno) {
  for (const auto& [nazev, vyraz] : d.parametry) {
    // A parameter listed with an empty expression falls back to the variable of that name.
    if (nazev.compare(jmeno, Qt::CaseInsensitive) != 0 || vyraz.isEmpty()) continue;
    try {
      KontextDat kontext(*this);
      return hodnotaKVazbe(Vyraz::preloz(vyraz).vyhodnot(kontext));
    } catch (const ChybaVyrazu& e) {
      throw ChybaSestavy(
          QStringLiteral("Parametr „%1“ dotazu „%2“: %3").arg(jmeno, d.jmeno, e.text()));
    }
  }
  if (const auto h = promenna(jmeno)) return hodnotaKVazbe(*h);
  throw ChybaSestavy(QStringLiteral("Dotaz „%1“: parametr :%2 nemá hodnotu; není to proměnná "
                                    "sestavy ani parametr dotazu.")
                         .arg(d.jmeno, jmeno));
}

QVariant DataSazby::hodnotaSablonovePromenne(const Promenna& p) {
  const QString t = p.hodnota.trimmed();
  // A single-quoted text is returned without evaluation: 'abc' gives abc, while a text with an
  // inner quote goes to the expression parser.
  if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\'') &&
      !t.mid(1, t.size() - 2).contains(u'\''))
    return t.mid(1, t.size() - 2);
  if (t.isEmpty()) return QString();
  // A variable that names itself reaches the depth limit and throws rather than recursing without
  // end.
  if (vnoreniPromennych_ >= kNejvetsiVnoreni)
    throw ChybaVyrazu(QStringLiteral("Proměnná „%1“ se odkazuje sama na sebe.").arg(p.jmeno));
  const Vnoreni vnoreni(vnoreniPromennych_);
  KontextDat kontext(*this);
  return Vyraz::preloz(t).vyhodnot(kontext);
}

void DataSazby::zacniPruchod() {
  poloha.strana = 0;
  agregaceCache_.clear();
  radkyNaStrane_.clear();
  // Rows go back to 0; data already loaded is kept.
  for (Zdroj& z : zdroje_) z.radek = 0;
}

int DataSazby::pocetRadku(const Pasmo& pasmo) {
  if (pasmo.dataset.isEmpty()) return pasmo.pocetRadku;
  Zdroj* z = zdroj(pasmo.dataset);
  if (!z) {
    // objekty is looked up by lower-case name to say what the name is instead of a query.
    const QString druh = vstup_.sablona->objekty.value(pasmo.dataset.toLower());
    throw ChybaSestavy(QStringLiteral("Pásmo „%1“ čte data z „%2“, ale to %3.")
                           .arg(pasmo.jmeno, pasmo.dataset,
                                druh.isEmpty()
                                    ? QStringLiteral("v šabloně není")
                                    : QStringLiteral("není dotaz (je to %1)").arg(druh)));
  }
  return data(*z).radku;
}

void DataSazby::nastavRadek(const Pasmo& pasmo, int i) {
  poloha.radek = i + 1;
  if (!pasmo.dataset.isEmpty())
    if (Zdroj* z = zdroj(pasmo.dataset)) z->radek = i;
}

void DataSazby::zapisRadekNaStrane(const Pasmo& pasmo, int i) {
  // The first row of a band on a page sets the start, and the end is exclusive; rows 3, 4 and 5 on
  // page 2 leave {3, 6}.
  auto& r = radkyNaStrane_[{poloha.strana, &pasmo}];
  if (r.second == 0) r.first = i;
  r.second = i + 1;
}

void DataSazby::odeberRadekZeStrany(const Pasmo& pasmo) {
  auto i = radkyNaStrane_.find({poloha.strana, &pasmo});
  if (i == radkyNaStrane_.end()) return;
  // This undoes the last zapisRadekNaStrane; {3, 4} drops to end 3, which reaches the start, so
  // the entry is erased.
  if (--i.value().second <= i.value().first) radkyNaStrane_.erase(i);
}

std::vector<int> DataSazby::radkyDotazu() const {
  std::vector<int> r;
  r.reserve(zdroje_.size());
  for (const Zdroj& z : zdroje_) r.push_back(z.radek);
  return r;
}

void DataSazby::obnovRadkyDotazu(const std::vector<int>& radky) {
  // A shorter vector restores only the first queries.
  for (size_t i = 0; i < zdroje_.size() && i < radky.size(); ++i) zdroje_[i].radek = radky[i];
}

const Pasmo* DataSazby::pasmoDat(const QString& jmeno) const {
  if (!jmeno.trimmed().isEmpty()) {
    // A band named explicitly is searched case-insensitively among the page's data bands only.
    for (const Pasmo* p : poloha.pasmaDat)
      if (p->jmeno.compare(jmeno.trimmed(), Qt::CaseInsensitive) == 0) return p;
    throw ChybaVyrazu(QStringLiteral("„%1“ není pásmo dat této stránky šablony.").arg(jmeno));
  }
  // Without a name: the data band being laid out, then the group's data band, then the page's
  // first data band.
  if (poloha.pasmo && poloha.pasmo->druh == DruhPasma::Data) return poloha.pasmo;
  if (poloha.pasmoSkupiny) return poloha.pasmoSkupiny;
  if (!poloha.pasmaDat.empty()) return poloha.pasmaDat.front();
  throw ChybaVyrazu(QStringLiteral("Souhrnná funkce nemá pásmo dat, přes které by počítala."));
}

QVariant DataSazby::agregace(const QString& funkce, const Vyraz& vyraz, const QString& jmenoPasma) {
  const Pasmo* pasmo = pasmoDat(jmenoPasma);
  const QString f = funkce.trimmed().toUpper();
  if (f != u"SUM" && f != u"COUNT" && f != u"MIN" && f != u"MAX" && f != u"AVG")
    throw ChybaVyrazu(QStringLiteral("Neznámá souhrnná funkce %1.").arg(funkce));
  // In the page footer a sum counts the rows of its page, elsewhere all rows of the band.
  const bool zaStranu = poloha.pasmo && poloha.pasmo->druh == DruhPasma::PatickaStrany;
  int od = 0, do_ = pocetRadku(*pasmo);
  if (zaStranu) {
    // A page with no rows of the band gives {0, 0}, so the loop below runs no times and SUM is 0.
    const auto r = radkyNaStrane_.value({poloha.strana, pasmo}, {0, 0});
    od = r.first;
    do_ = r.second;
  }
  // The key includes the row range, so each page footer computes its own page's value; 0x1f
  // separates the parts.
  const QString klic = QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f%5")
                           .arg(f, vyraz.text())
                           .arg(quintptr(pasmo))
                           .arg(od)
                           .arg(do_);
  if (const auto i = agregaceCache_.constFind(klic); i != agregaceCache_.constEnd())
    return i.value();
  // The depth check comes after the cache lookup, so a cached value returns even at the limit.
  if (hloubkaAgregaci_ >= kNejvetsiVnoreni)
    throw ChybaVyrazu(QStringLiteral("Souhrnné funkce jsou vnořené příliš hluboko."));

  Zdroj* z = pasmo->dataset.isEmpty() ? nullptr : zdroj(pasmo->dataset);
  Souhrn souhrn(f);
  {
    const ZachovanaPoloha zachovana(*this, z);
    // During the walk the current band is the data band, so a nested aggregate without a band name
    // walks this one and the page-footer range does not apply.
    poloha.pasmo = pasmo;
    KontextDat kontext(*this);
    for (int i = od; i < do_; ++i) {
      if (z) z->radek = i;
      poloha.radek = i + 1;
      souhrn.pridej(vyraz.vyhodnot(kontext));
    }
  }
  const QVariant v = souhrn.vysledek();
  // Kept until zacniPruchod clears the cache.
  agregaceCache_.insert(klic, v);
  return v;
}

}  // namespace report
