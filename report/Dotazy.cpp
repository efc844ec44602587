#include "report/Dotazy.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <cmath>
#include <memory>

#include "common/Format.h"
#include "db/DataSet.h"
#include "db/JetSql.h"
#include "db/Pripojeni.h"
#include "report/Sestava.h"

namespace report {

namespace {

MezeDotazu& meze() {
  static MezeDotazu m;
  return m;
}

// The engine's instructions between two looks at the clock: often enough to stop within a
// fraction of a second, rarely enough to cost nothing.
constexpr int kKrokuMeziKontrolami = 10000;

// Stops the statement (SQLITE_INTERRUPT) once its time is up.
int hlidejCas(void* hodiny) {
  const auto* h = static_cast<const QElapsedTimer*>(hodiny);
  return h->elapsed() >= meze().milisekund ? 1 : 0;
}

// While a query runs, the connection's progress handler watches its time.
struct HlidaniCasu {
  sqlite3* spojeni;
  QElapsedTimer hodiny;
  explicit HlidaniCasu(sqlite3* s) : spojeni(s) {
    hodiny.start();
    sqlite3_progress_handler(spojeni, kKrokuMeziKontrolami, hlidejCas, &hodiny);
  }
  ~HlidaniCasu() { sqlite3_progress_handler(spojeni, 0, nullptr, nullptr); }
  HlidaniCasu(const HlidaniCasu&) = delete;
  HlidaniCasu& operator=(const HlidaniCasu&) = delete;
  bool vyprsel() const { return hodiny.elapsed() >= meze().milisekund; }
};

// "1 000 000"
QString sMezerami(qint64 n) {
  QString t = QString::number(n);
  for (qsizetype i = t.size() - 3; i > (n < 0 ? 1 : 0); i -= 3) t.insert(i, u' ');
  return t;
}

enum class Typ { Jiny, Penize, Datum, Logicky };

Typ typSloupce(const char* deklarace) {
  if (!deklarace) return Typ::Jiny;
  const QByteArray t = QByteArray(deklarace).trimmed().toUpper();
  if (t == "CURRENCY") return Typ::Penize;
  if (t == "DATETIME" || t == "DATE") return Typ::Datum;
  if (t == "BOOLEAN" || t == "BIT") return Typ::Logicky;
  return Typ::Jiny;
}

int cislice(const char* t, int od, int pocet) {
  int v = 0;
  for (int i = od; i < od + pocet; ++i) {
    if (t[i] < '0' || t[i] > '9') return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// "yyyy-mm-dd" as a date, with " hh:mm:ss" as a moment; other text stays text.
QVariant datum(sqlite3_stmt* p, int i) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, i));
  const int n = sqlite3_column_bytes(p, i);
  if (n >= 10 && t[4] == '-' && t[7] == '-') {
    const QDate d(cislice(t, 0, 4), cislice(t, 5, 2), cislice(t, 8, 2));
    if (d.isValid()) {
      if (n >= 19 && t[10] == ' ') {
        const QTime cas(cislice(t, 11, 2), cislice(t, 14, 2), cislice(t, 17, 2));
        if (cas.isValid() && cas != QTime(0, 0)) return QDateTime(d, cas);
      }
      return d;
    }
  }
  return QString::fromUtf8(t, n);
}

QVariant hodnota(sqlite3_stmt* p, int i, Typ typ) {
  switch (sqlite3_column_type(p, i)) {
    case SQLITE_NULL:
      return QVariant();
    case SQLITE_INTEGER:
      if (typ == Typ::Logicky) return sqlite3_column_int64(p, i) != 0;
      if (typ == Typ::Penize) return double(sqlite3_column_int64(p, i));
      return qint64(sqlite3_column_int64(p, i));
    case SQLITE_FLOAT:
      if (typ == Typ::Penize) return db::naDesetitisiciny(sqlite3_column_double(p, i));
      return sqlite3_column_double(p, i);
    default:
      if (typ == Typ::Datum) return datum(p, i);
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p, i)),
                               sqlite3_column_bytes(p, i));
  }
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
  const QByteArray utf8 = db::prelozJetSql(sp.sql).toUtf8();
  sqlite3* spojeni = pripojeni.spojeni();
  sqlite3_stmt* surovy = nullptr;
  const char* zbytek = nullptr;
  const int kod = sqlite3_prepare_v2(spojeni, utf8.constData(), int(utf8.size()), &surovy, &zbytek);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> prikaz(surovy, sqlite3_finalize);
  if (kod != SQLITE_OK) throw chyba(db::textChyby(spojeni, kod));
  if (!prikaz) throw chyba(QStringLiteral("nemá žádný text SQL."));
  bool jenJeden = true;
  for (const char* z = zbytek; z && *z; ++z)
    if (*z != ';' && !QChar::isSpace(uchar(*z))) jenJeden = false;
  const QString slovo = prvniSlovo(sp.sql);
  const bool cte = sqlite3_stmt_readonly(prikaz.get()) && sqlite3_column_count(prikaz.get()) > 0 &&
                   (slovo == u"SELECT" || slovo == u"WITH" || slovo == u"VALUES");
  if (!jenJeden || !cte)
    throw chyba(QStringLiteral("sestava smí data jen číst jedním příkazem SELECT, "
                               "ale dotaz zní „%1“.")
                    .arg(UryvekVstupu(sql.simplified())));
  for (int i = 0; i < sp.parametry.size(); ++i)
    db::navazHodnotu(prikaz.get(), i + 1, hodnotaParametru(sp.parametry[i]));

  DataDotazu d;
  const int sloupcu = sqlite3_column_count(prikaz.get());
  std::vector<Typ> typy(static_cast<size_t>(sloupcu));
  for (int i = 0; i < sloupcu; ++i) {
    d.sloupce << QString::fromUtf8(sqlite3_column_name(prikaz.get(), i));
    // The name as the query writes it finds its column without folding the case.
    for (const QString& klic : {d.sloupce.back(), d.sloupce.back().toLower()})
      if (!d.indexy.contains(klic)) d.indexy.insert(klic, i);
    typy[size_t(i)] = typSloupce(sqlite3_column_decltype(prikaz.get(), i));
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
  HlidaniCasu hlidani(spojeni);
  qint64 bajtu = 0;
  while (true) {
    const int krok = sqlite3_step(prikaz.get());
    if (krok == SQLITE_DONE) break;
    if (krok == SQLITE_INTERRUPT && hlidani.vyprsel()) throw dlouho();
    if (krok != SQLITE_ROW) throw chyba(db::textChyby(spojeni, krok));
    if (d.radku >= m.radku)
      throw zastaven(QStringLiteral("vrací víc než %1 řádků, sestava jich smí načíst nejvýš %1.")
                         .arg(sMezerami(m.radku)));
    if (hlidani.vyprsel()) throw dlouho();
    for (int i = 0; i < sloupcu; ++i) {
      // A value and its text, as the engine keeps them.
      bajtu += qint64(sizeof(QVariant)) + 2 * qint64(sqlite3_column_bytes(prikaz.get(), i));
      d.hodnoty.push_back(hodnota(prikaz.get(), i, typy[size_t(i)]));
    }
    if (bajtu > m.bajtu)
      throw zastaven(QStringLiteral("jeho data by zabrala víc než %1 MB paměti.")
                         .arg(sMezerami(m.bajtu >> 20)));
    ++d.radku;
  }
  return d;
}

}  // namespace report
