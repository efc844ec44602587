/*
 * Runs the SQL of report templates. Named ":Jmeno" parameters become positional "?" and the
 * statement is prepared unbound. It is refused unless it is one read-only statement beginning with
 * SELECT, WITH or VALUES. Only then are parameters bound and rows read, each value converted by
 * its column's declared type. The row, memory and time limits sit in one static MezeDotazu shared
 * by every query. Time is enforced by HlidaniCasu through the connection's interrupt callback, and
 * every failure becomes a ChybaSestavy naming the query.
 */
#include "report/Dotazy.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <cmath>
#include <memory>
#include <optional>

#include "common/Format.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "report/Sestava.h"

namespace report {

namespace {

// A single function-local instance holds the limits for every query; mezeDotazu hands out a copy.
MezeDotazu& meze() {
  static MezeDotazu m;
  return m;
}

// While a query runs, the connection stops it once its time is up.
struct HlidaniCasu {
  db::Spojeni& spojeni;
  QElapsedTimer hodiny;
  explicit HlidaniCasu(db::Spojeni& s) : spojeni(s) {
    hodiny.start();
    spojeni.nastavPreruseni([this] { return vyprsel(); });
  }
  // Clearing the callback on destruction keeps the connection from calling into a dead object.
  // Copying is deleted because the lambda captures this.
  ~HlidaniCasu() { spojeni.nastavPreruseni({}); }
  HlidaniCasu(const HlidaniCasu&) = delete;
  HlidaniCasu& operator=(const HlidaniCasu&) = delete;
  bool vyprsel() const { return hodiny.elapsed() >= meze().milisekund; }
};

// "1 000 000"
QString sMezerami(qint64 n) {
  QString t = QString::number(n);
  // 1234567 gets spaces at 4 and then 1, giving "1 234 567". The bound of 1 for negatives keeps a
  // space from following the minus, so -123 stays "-123".
  for (qsizetype i = t.size() - 3; i > (n < 0 ? 1 : 0); i -= 3) t.insert(i, u' ');
  return t;
}

enum class Typ { Jiny, Penize, Datum, Logicky };

Typ typSloupce(const QString& deklarace) {
  const QString t = deklarace.trimmed().toUpper();
  if (t == u"CURRENCY") return Typ::Penize;
  if (t == u"DATETIME" || t == u"DATE") return Typ::Datum;
  if (t == u"BOOLEAN" || t == u"BIT") return Typ::Logicky;
  return Typ::Jiny;
}

// A non-digit gives -1, which makes the QDate or QTime built from it invalid.
int cislice(QStringView t, int od, int pocet) {
  int v = 0;
  for (int i = od; i < od + pocet; ++i) {
    if (t[i] < u'0' || t[i] > u'9') return -1;
    v = v * 10 + (t[i].unicode() - u'0');
  }
  return v;
}

// "yyyy-mm-dd" as a date, with " hh:mm:ss" as a moment; other text stays text.
QVariant datum(const QString& t) {
  const qsizetype n = t.size();
  if (n >= 10 && t[4] == u'-' && t[7] == u'-') {
    const QDate d(cislice(t, 0, 4), cislice(t, 5, 2), cislice(t, 8, 2));
    if (d.isValid()) {
      if (n >= 19 && t[10] == u' ') {
        const QTime cas(cislice(t, 11, 2), cislice(t, 14, 2), cislice(t, 17, 2));
        // A time of exactly 00:00:00 yields a plain date, so "yyyy-mm-dd 00:00:00" reads as a date
        // only. Invalid dates or times leave the text as it was.
        if (cas.isValid() && cas != QTime(0, 0)) return QDateTime(d, cas);
      }
      return d;
    }
  }
  return t;
}

// The engine's value (NULL, qint64, double, text) as the column's declared type reads it.
QVariant hodnota(QVariant v, Typ typ) {
  switch (v.typeId()) {
    case QMetaType::LongLong:
      // An integer flag is true when non-zero. Integer money becomes double, and double money is
      // rounded to four decimals by db::naDesetitisiciny.
      if (typ == Typ::Logicky) return v.toLongLong() != 0;
      if (typ == Typ::Penize) return double(v.toLongLong());
      return v;
    case QMetaType::Double:
      if (typ == Typ::Penize) return db::naDesetitisiciny(v.toDouble());
      return v;
    case QMetaType::QString:
      if (typ == Typ::Datum) return datum(v.toString());
      return v;
    default:
      return v;
  }
}

// What a value holds in memory, near enough to stop a query before it exhausts it.
qint64 bajtuHodnoty(const QVariant& v) {
  // Counts each value's QVariant plus two bytes per UTF-16 unit of text; other types count only
  // the QVariant.
  const qint64 text = v.typeId() == QMetaType::QString ? 2 * qint64(v.toString().size()) : 0;
  return qint64(sizeof(QVariant)) + text;
}

bool zacinaJmeno(QChar c) { return c.isLetter() || c == u'_'; }
bool pokracujeJmeno(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The statement's first word: a reading statement starts with SELECT, WITH or VALUES.
QString prvniSlovo(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size()) {
    if (sql[i].isSpace() || sql[i] == u'(') {
      ++i;
    } else if (sql.mid(i, 2) == u"--") {
      while (i < sql.size() && sql[i] != u'\n') ++i;
    } else if (sql.mid(i, 2) == u"/*") {
      const qsizetype k = sql.indexOf(QLatin1String("*/"), i + 2);
      i = k < 0 ? sql.size() : k + 2;
    } else {
      break;
    }
  }
  qsizetype k = i;
  while (k < sql.size() && sql[k].isLetter()) ++k;
  return sql.mid(i, k - i).toUpper();
}

}  // namespace

MezeDotazu mezeDotazu() { return meze(); }
void nastavMezeDotazu(const MezeDotazu& m) { meze() = m; }

int DataDotazu::sloupec(const QString& jmeno) const {
  auto i = indexy.constFind(jmeno);
  // The exact name is tried first, then its lower-case form.
  if (i == indexy.constEnd()) i = indexy.constFind(jmeno.toLower());
  return i == indexy.constEnd() ? -1 : i.value();
}

SqlSParametry vyjmiParametry(const QString& sql) {
  SqlSParametry v;
  v.sql.reserve(sql.size());
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql[i];
    QChar konec;
    // '#' encloses Jet date literals. Every opener is copied through to its closer, or to the end
    // when the closer is missing.
    if (c == u'\'' || c == u'"' || c == u'#' || c == u'`') konec = c;
    if (c == u'[') konec = u']';
    if (!konec.isNull()) {
      // Quoted text, a bracketed name or a date mark is copied as it stands.
      const qsizetype k = sql.indexOf(konec, i + 1);
      const qsizetype do_ = k < 0 ? n : k + 1;
      v.sql += QStringView(sql).mid(i, do_ - i);
      i = do_ - 1;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      const qsizetype k = sql.indexOf(u'\n', i);
      const qsizetype do_ = k < 0 ? n : k;
      v.sql += QStringView(sql).mid(i, do_ - i);
      i = do_ - 1;
    } else if (c == u':' && i + 1 < n && zacinaJmeno(sql[i + 1]) &&
               (i == 0 || (!pokracujeJmeno(sql[i - 1]) && sql[i - 1] != u':'))) {
      qsizetype k = i + 1;
      while (k < n && pokracujeJmeno(sql[k])) ++k;
      v.parametry << sql.mid(i + 1, k - i - 1);
      v.sql += u'?';
      i = k - 1;
    } else {
      v.sql += c;
    }
  }
  return v;
}

DataDotazu spustDotaz(db::Pripojeni& pripojeni, const QString& jmenoDotazu, const QString& sql,
                      const std::function<QVariant(const QString&)>& hodnotaParametru) {
  auto chyba = [&](const QString& proc) {
    return ChybaSestavy(QStringLiteral("Dotaz „%1“ nelze spustit: %2").arg(jmenoDotazu, proc));
  };
  if (!pripojeni.jeOtevreno()) throw chyba(QStringLiteral("databáze není připojena."));
  const SqlSParametry sp = vyjmiParametry(sql);
  if (sp.sql.trimmed().isEmpty()) throw chyba(QStringLiteral("nemá žádný text SQL."));
  std::optional<db::Prikaz> prikaz;
  try {
    // Prepared with no values, only to inspect it; parameters are bound by znovu after the checks.
    prikaz.emplace(pripojeni, sp.sql, QVariantList{});
  } catch (const db::ChybaDatabaze& c) {
    throw chyba(c.text());
  }
  db::Kurzor& kurzor = prikaz->kurzor();
  if (kurzor.jePrazdny()) throw chyba(QStringLiteral("nemá žádný text SQL."));
  const QString slovo = prvniSlovo(sp.sql);
  // The engine must report it read-only and its first word must also be a reading one.
  const bool cte = kurzor.jenCte() && (slovo == u"SELECT" || slovo == u"WITH" || slovo == u"VALUES");
  if (!kurzor.jedinyPrikaz() || !cte)
    throw chyba(QStringLiteral("sestava smí data jen číst jedním příkazem SELECT, "
                               "ale dotaz zní „%1“.")
                    .arg(UryvekVstupu(sql.simplified())));
  QVariantList parametry;
  // Values are asked for in order of appearance, once per occurrence.
  for (const QString& jmeno : sp.parametry) parametry << hodnotaParametru(jmeno);
  kurzor.znovu(parametry);

  DataDotazu d;
  const int sloupcu = kurzor.pocetSloupcu();
  std::vector<Typ> typy(static_cast<size_t>(sloupcu));
  for (int i = 0; i < sloupcu; ++i) {
    d.sloupce << kurzor.jmenoSloupce(i);
    // The name as the query writes it finds its column without folding the case.
    for (const QString& klic : {d.sloupce.back(), d.sloupce.back().toLower()})
      if (!d.indexy.contains(klic)) d.indexy.insert(klic, i);
    typy[size_t(i)] = typSloupce(kurzor.deklarovanyTyp(i));
  }
  const MezeDotazu m = meze();
  auto zastaven = [&](const QString& proc) {
    return ChybaSestavy(QStringLiteral("Dotaz „%1“ byl zastaven: %2 Upravte jeho podmínky v "
                                       "šabloně, aby vybral jen data jednoho dokladu či přehledu.")
                            .arg(jmenoDotazu, proc));
  };
  auto dlouho = [&] {
    return zastaven(QStringLiteral("běžel déle než %1 s.").arg(sMezerami(m.milisekund / 1000)));
  };
  // The clock starts just before rows are read; preparation and checks do not count.
  HlidaniCasu hlidani(pripojeni.spojeni());
  qint64 bajtu = 0;
  while (true) {
    try {
      if (!kurzor.dalsi()) break;
    } catch (const db::ChybaDatabaze& c) {
      // An interruption after the time is up is reported as too long; any other database fault
      // keeps its own text.
      if (c.druh() == db::DruhChyby::Prerusena && hlidani.vyprsel()) throw dlouho();
      throw chyba(c.text());
    }
    // Checked before storing, so exactly m.radku rows fit and the next row stops the query.
    if (d.radku >= m.radku)
      throw zastaven(QStringLiteral("vrací víc než %1 řádků, sestava jich smí načíst nejvýš %1.")
                         .arg(sMezerami(m.radku)));
    if (hlidani.vyprsel()) throw dlouho();
    for (int i = 0; i < sloupcu; ++i) {
      d.hodnoty.push_back(hodnota(kurzor.hodnota(i), typy[size_t(i)]));
      bajtu += bajtuHodnoty(d.hodnoty.back());
    }
    // Memory is checked after a whole row is added. Shifting by 20 shows the limit in MB, so 1 <<
    // 30 reads as 1 024.
    if (bajtu > m.bajtu)
      throw zastaven(QStringLiteral("jeho data by zabrala víc než %1 MB paměti.")
                         .arg(sMezerami(m.bajtu >> 20)));
    ++d.radku;
  }
  return d;
}

}  // namespace report
