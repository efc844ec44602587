// The connection to a PostgreSQL server: a module of its own, loaded by db/ModulPostgres.cpp
// only when a server is used, so that a program on a file never loads libpq and the
// libraries it brings (TLS, Kerberos, LDAP).
#include "db/PostgresUloziste.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "db/JetSql.h"
#include "db/SloupceFaktury.h"

namespace db::postgres {

namespace {

// The server's type numbers (pg_type.oid), fixed since forever.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kText = 25, kFloat4 = 700,
              kFloat8 = 701, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184,
              kNumeric = 1700;

// The server folds unquoted names to lower case; the program's callers know its columns by
// their own spelling, which the tables of columns keep, else the statement's text.
QString jmenoProgramu(const QString& jmeno, const QString& sql = {}) {
  for (const auto* sloupce : {&SloupceFaktury(), &SloupcePolozky()})
    for (const Sloupec& s : *sloupce)
      if (s.nazev().compare(jmeno, Qt::CaseInsensitive) == 0) return s.nazev();
  if (!sql.isEmpty()) {
    const QRegularExpression slovo("\\b(" + QRegularExpression::escape(jmeno) + ")\\b",
                                   QRegularExpression::CaseInsensitiveOption);
    const auto m = slovo.match(sql);
    if (m.hasMatch()) return m.captured(1);
  }
  return jmeno;
}

QString pole(const PGresult* r, int kod) {
  const char* t = PQresultErrorField(r, kod);
  return t ? QString::fromUtf8(t) : QString();
}

// libpq's own words (English, several lines) would only blur the sentence for the user.
ChybaDatabaze ztraceneSpojeni(PGconn*) {
  return ChybaDatabaze(QStringLiteral("Spojení se serverem databáze se přerušilo (server byl "
                                      "restartován nebo není dostupný). Další příkaz se "
                                      "k serveru připojí znovu."),
                       DruhChyby::Spojeni);
}

// The server's error as a Czech sentence where we know it, with its kind; the same words as
// the SQLite implementation says them.
ChybaDatabaze chyba(const PGresult* r, PGconn* c) {
  if (!r) return ztraceneSpojeni(c);
  const QString stav = pole(r, PG_DIAG_SQLSTATE);
  QString zprava = pole(r, PG_DIAG_MESSAGE_PRIMARY);
  if (zprava.isEmpty()) zprava = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  if (stav == "23505") {
    static const QRegularExpression klic("\\(\\W*(?:lower\\W+)?(\\w+)");
    const auto m = klic.match(pole(r, PG_DIAG_MESSAGE_DETAIL));
    const QString jmeno = m.hasMatch() ? jmenoProgramu(m.captured(1)) : QString();
    return ChybaDatabaze(
        QString("Hodnota pole %1 se v databázi již vyskytuje; musí být jedinečná.").arg(jmeno),
        DruhChyby::Duplicita);
  }
  if (stav == "23502")
    return ChybaDatabaze(
        QString("Pole %1 musí být vyplněno.").arg(jmenoProgramu(pole(r, PG_DIAG_COLUMN_NAME))),
        DruhChyby::ChybiHodnota);
  if (stav == "22001") {
    // The server does not say which column; the size is in its message.
    static const QRegularExpression delka("\\((\\d+)\\)");
    const auto d = delka.match(zprava);
    return ChybaDatabaze(QString("Text je delší než povolených %1 znaků.")
                             .arg(d.hasMatch() ? d.captured(1) : QStringLiteral("?")),
                         DruhChyby::PrilisDlouhy);
  }
  if (stav == "42501")
    return ChybaDatabaze("Uživatel nemá na serveru databáze potřebné oprávnění: " + zprava);
  if (stav == "23514") return ChybaDatabaze("Hodnota nesplňuje podmínku databáze: " + zprava);
  if (stav == "40001" || stav == "40P01" || stav == "55P03")
    return ChybaDatabaze(QStringLiteral("Databázi právě používá jiný program."),
                         DruhChyby::Zaneprazdnena);
  if (stav == "25006")
    return ChybaDatabaze("Do databáze nelze zapisovat: " + zprava, DruhChyby::JenProCteni);
  if (stav == "53100")
    return ChybaDatabaze(QStringLiteral("Na disku není místo pro zápis do databáze."),
                         DruhChyby::PlnyDisk);
  if (stav == "57014")
    return ChybaDatabaze(QStringLiteral("Příkaz databáze byl přerušen."), DruhChyby::Prerusena);
  // 57P01..03: the server is shutting down or ended this session.
  if (stav.startsWith("08") || stav.startsWith("57P") || PQstatus(c) == CONNECTION_BAD)
    return ztraceneSpojeni(c);
  return ChybaDatabaze("Chyba databáze: " + zprava);
}

// Why the connection failed, in Czech for the three causes a user can fix.
ChybaDatabaze chybaPripojeni(PGconn* c, const QString& adresa) {
  const QString zprava = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QString();
  const QString kde =
      c && PQhost(c) ? QString::fromUtf8(PQhost(c)) + ":" + QString::fromUtf8(PQport(c)) : adresa;
  static const QRegularExpression databaze("database \"([^\"]*)\" does not exist");
  static const QRegularExpression uzivatel("(?:user|role) \"([^\"]*)\"");
  if (const auto m = databaze.match(zprava); m.hasMatch())
    return ChybaDatabaze(QString("Databáze „%1“ na serveru %2 neexistuje.").arg(m.captured(1), kde),
                         DruhChyby::NeniDatabaze);
  if (zprava.contains("password") || zprava.contains("authentication") ||
      zprava.contains(QRegularExpression("role \"[^\"]*\" does not exist"))) {
    const auto u = uzivatel.match(zprava);
    return ChybaDatabaze(
        QString("Server databáze %1 odmítl uživatele %2: chybné jméno nebo heslo (heslo patří "
                "do souboru ~/.pgpass).")
            .arg(kde, u.hasMatch() ? "„" + u.captured(1) + "“" : QString()));
  }
  if (zprava.contains("Connection refused") || zprava.contains("could not connect") ||
      zprava.contains("timeout expired") || zprava.contains("No such file"))
    return ChybaDatabaze(
        QString("Server databáze %1 neběží nebo z tohoto počítače není dostupný.").arg(kde));
  if (zprava.contains("could not translate host name"))
    return ChybaDatabaze(QString("Server databáze „%1“ nebyl nalezen.").arg(kde));
  return ChybaDatabaze("K serveru databáze se nelze připojit: " + zprava);
}

// The parameter as the server's text input: dates as "yyyy-mm-dd" (with the time only when
// there is one), flags as 0/1.
QByteArray textHodnoty(const QVariant& hodnota) {
  switch (hodnota.typeId()) {
    case QMetaType::Bool:
      return hodnota.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
      return QByteArray::number(hodnota.toDouble(), 'g', 17);
    case QMetaType::QDate:
      return hodnota.toDate().toString("yyyy-MM-dd").toUtf8();
    case QMetaType::QDateTime: {
      const QDateTime dt = hodnota.toDateTime();
      return dt.toString(dt.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd hh:mm:ss").toUtf8();
    }
    default:
      return hodnota.toString().toUtf8();
  }
}

// The connection itself, shared by the connection and its cursors, so that a cursor left
// over by a caller never reaches a closed one.
struct Vazba {
  PGconn* spojeni = nullptr;
  std::function<bool()> zastavit;
  int citac = 0;
  // Statements a failed transaction kept from deallocating: freed once it ends.
  QList<QByteArray> kUvolneni;
  bool vTransakci = false;
  // Counts the connections made again: statements prepared on an older one are gone.
  int generace = 0;
  // Statements kept prepared by their text, with their description: the same statement run
  // again (a year's documents, an item after item) costs one round trip instead of four.
  // Preparing is no part of a transaction, so a rollback leaves them valid.
  struct Pripraveny {
    QByteArray jmeno;
    std::shared_ptr<PGresult> popis;
  };
  QHash<QByteArray, Pripraveny> pripravene;
  static constexpr int kNejvicePripravenych = 200;

  ~Vazba() { PQfinish(spojeni); }

  // The session's settings, on every connection made.
  void nastavRelaci() {
    // A row another user holds is waited for a few seconds, as the SQLite file's lock, and
    // then said to be busy rather than waited for without end.
    skript("SET datestyle = 'ISO, YMD'; SET lock_timeout = '5s'");
  }

  // A connection the server or the network dropped (a restart, a cable) is made again before
  // the next statement. Not inside a transaction: what it wrote is gone with the connection,
  // and the command must fail whole rather than go on without it.
  void zajisti() {
    if (PQstatus(spojeni) == CONNECTION_OK) return;
    if (vTransakci) throw ztraceneSpojeni(spojeni);
    PQreset(spojeni);
    if (PQstatus(spojeni) != CONNECTION_OK)
      throw ChybaDatabaze(
          "Spojení se serverem databáze se přerušilo a znovu se připojit "
          "nepodařilo: " +
              QString::fromUtf8(PQerrorMessage(spojeni)).trimmed(),
          DruhChyby::Spojeni);
    ++generace;
    kUvolneni.clear();
    pripravene.clear();
    nastavRelaci();
  }

  // Waits for the answer to what was sent, asking zastavit now and then; a true answer
  // cancels the statement on the server. The first error of the answers is thrown.
  PGresult* pockej() {
    bool zruseno = false;
    while (PQisBusy(spojeni)) {
      if (zastavit && !zruseno && zastavit()) {
        if (PGcancel* z = PQgetCancel(spojeni)) {
          char chybaZruseni[256];
          PQcancel(z, chybaZruseni, int(sizeof chybaZruseni));
          PQfreeCancel(z);
        }
        zruseno = true;
      }
      pollfd cekani{PQsocket(spojeni), POLLIN, 0};
      poll(&cekani, 1, zastavit ? 50 : 1000);
      if (!PQconsumeInput(spojeni)) throw ztraceneSpojeni(spojeni);
    }
    PGresult* vysledek = nullptr;
    PGresult* chybny = nullptr;
    while (PGresult* r = PQgetResult(spojeni)) {
      const ExecStatusType s = PQresultStatus(r);
      const bool dobre = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
      if (!dobre && !chybny) {
        chybny = r;
      } else {
        PQclear(vysledek);
        vysledek = dobre ? r : (PQclear(r), nullptr);
      }
    }
    if (chybny) {
      PQclear(vysledek);
      const ChybaDatabaze c = chyba(chybny, spojeni);
      PQclear(chybny);
      throw c;
    }
    if (!vysledek) throw ztraceneSpojeni(spojeni);
    return vysledek;
  }

  void skript(const QString& sql) {
    zajisti();
    if (!PQsendQuery(spojeni, sql.toUtf8().constData())) throw ztraceneSpojeni(spojeni);
    PQclear(pockej());
  }

  void uvolni(const QByteArray& jmeno) {
    if (!jmeno.isEmpty()) kUvolneni << jmeno;
    if (kUvolneni.isEmpty() || PQtransactionStatus(spojeni) == PQTRANS_INERROR) return;
    for (const QByteArray& j : std::as_const(kUvolneni))
      PQclear(PQexec(spojeni, "DEALLOCATE " + j));
    kUvolneni.clear();
  }
};

// Where the first statement of the text ends: its semicolon outside quotes and comments, or
// the end.
qsizetype konecPrvnihoPrikazu(const QString& s, bool* jenKomentare) {
  *jenKomentare = true;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'\'' || c == u'"') {
      *jenKomentare = false;
      const qsizetype k = s.indexOf(c, i + 1);
      i = k < 0 ? s.size() : k;
    } else if (c == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
      const qsizetype k = s.indexOf(u'\n', i);
      i = k < 0 ? s.size() : k;
    } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
      const qsizetype k = s.indexOf(QLatin1String("*/"), i + 2);
      i = k < 0 ? s.size() : k + 1;
    } else if (c == u';') {
      return i;
    } else if (!c.isSpace()) {
      *jenKomentare = false;
    }
  }
  return s.size();
}

class KurzorPostgres final : public Kurzor {
 public:
  KurzorPostgres(std::shared_ptr<Vazba> vazba, const QString& sql, const QVariantList& parametry)
      : vazba_(std::move(vazba)), parametry_(parametry) {
    bool prazdny = false;
    const qsizetype konec = konecPrvnihoPrikazu(sql, &prazdny);
    const QString prvni = sql.left(konec);
    bool zbytekPrazdny = true;
    if (konec < sql.size()) konecPrvnihoPrikazu(sql.mid(konec + 1), &zbytekPrazdny);
    jediny_ = zbytekPrazdny;
    prazdny_ = prazdny;
    if (prazdny_) return;

    sql_ = prvni.toUtf8();
    vazba_->zajisti();
    const auto drive = vazba_->pripravene.constFind(sql_);
    if (drive != vazba_->pripravene.cend()) {
      jmeno_ = drive->jmeno;
      popis_ = drive->popis;
      generace_ = vazba_->generace;
      ulozeny_ = true;
    } else {
      priprav();
      PGconn* c = vazba_->spojeni;
      if (!PQsendDescribePrepared(c, jmeno_.constData())) throw ztraceneSpojeni(c);
      popis_ = std::shared_ptr<PGresult>(vazba_->pockej(), PQclear);
      if (vazba_->pripravene.size() < Vazba::kNejvicePripravenych) {
        vazba_->pripravene.insert(sql_, {jmeno_, popis_});
        ulozeny_ = true;
      }
    }
    const PGresult* popis = popis_.get();
    pocetParametru_ = PQnparams(popis);
    for (int i = 0; i < PQnfields(popis); ++i)
      jmena_ << jmenoProgramu(QString::fromUtf8(PQfname(popis, i)), prvni);
    static const QRegularExpression cteni("^\\W*(SELECT|VALUES|TABLE|WITH)\\b",
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression zapis("\\b(INSERT|UPDATE|DELETE|MERGE|INTO)\\b",
                                          QRegularExpression::CaseInsensitiveOption);
    jenCte_ =
        PQnfields(popis) > 0 && cteni.match(prvni).hasMatch() && !zapis.match(prvni).hasMatch();
  }
  ~KurzorPostgres() override {
    PQclear(vysledek_);
    if (!ulozeny_ && !jmeno_.isEmpty() && PQstatus(vazba_->spojeni) == CONNECTION_OK &&
        generace_ == vazba_->generace)
      vazba_->uvolni(jmeno_);
  }
  KurzorPostgres(const KurzorPostgres&) = delete;
  KurzorPostgres& operator=(const KurzorPostgres&) = delete;

  bool dalsi() override {
    if (prazdny_) return false;
    if (!vysledek_) {
      proved();
      radek_ = -1;
    }
    return ++radek_ < PQntuples(vysledek_);
  }
  int pocetSloupcu() const override { return popis_ ? PQnfields(popis_.get()) : 0; }
  QString jmenoSloupce(int i) const override { return jmena_.value(i); }
  QString deklarovanyTyp(int i) const override {
    if (!popis_ || PQftable(popis_.get(), i) == InvalidOid) return {};
    switch (PQftype(popis_.get(), i)) {
      case kBool:
      case kInt2:  // the schema's flags (DeklaraceSloupce)
        return QStringLiteral("BOOLEAN");
      case kInt4:
      case kInt8:
        return QStringLiteral("INTEGER");
      case kFloat4:
      case kFloat8:
        return QStringLiteral("DOUBLE");
      case kNumeric:
        return QStringLiteral("CURRENCY");
      case kDate:
      case kTimestamp:
      case kTimestampTz:
        return QStringLiteral("DATETIME");
      case kVarchar: {
        const int mod = PQfmod(popis_.get(), i);
        return mod >= 4 ? QStringLiteral("VARCHAR(%1)").arg(mod - 4) : QStringLiteral("VARCHAR");
      }
      case kText:
        return QStringLiteral("TEXT");
      default:
        return {};
    }
  }
  QVariant hodnota(int i) const override {
    if (!vysledek_ || radek_ < 0 || radek_ >= PQntuples(vysledek_) ||
        PQgetisnull(vysledek_, radek_, i))
      return QVariant();
    const char* t = PQgetvalue(vysledek_, radek_, i);
    const int delka = PQgetlength(vysledek_, radek_, i);
    switch (PQftype(vysledek_, i)) {
      case kBool:
        return QVariant(qint64(t[0] == 't' ? 1 : 0));
      case kInt2:
      case kInt4:
      case kInt8:
      case kOid:
        return QVariant(QByteArray(t, delka).toLongLong());
      case kFloat4:
      case kFloat8:
        return QVariant(QByteArray(t, delka).toDouble());
      case kNumeric: {
        // A whole number (a count, a sum of ten-thousandths) stays whole, as SQLite's.
        const QByteArray cislo(t, delka);
        bool cele = false;
        const qint64 n = cislo.contains('.') ? 0 : cislo.toLongLong(&cele);
        return cele ? QVariant(n) : QVariant(cislo.toDouble());
      }
      case kTimestamp:
      case kTimestampTz: {
        QString s = QString::fromLatin1(t, std::min(delka, 19));
        if (s.endsWith(QLatin1String(" 00:00:00"))) s.chop(9);
        return QVariant(s);
      }
      default:
        return QVariant(QString::fromUtf8(t, delka));
    }
  }
  bool jePrazdny() const override { return prazdny_; }
  bool jenCte() const override { return jenCte_; }
  bool jedinyPrikaz() const override { return jediny_; }
  void znovu(const QVariantList& parametry) override {
    parametry_ = parametry;
    PQclear(vysledek_);
    vysledek_ = nullptr;
    radek_ = -1;
  }

 private:
  // Prepares the statement on the connection as it is now (made again after a drop if need
  // be).
  void priprav() {
    vazba_->zajisti();
    PGconn* c = vazba_->spojeni;
    const QByteArray jmeno = "tarvion_" + QByteArray::number(++vazba_->citac);
    if (!PQsendPrepare(c, jmeno.constData(), sql_.constData(), 0, nullptr))
      throw ztraceneSpojeni(c);
    PQclear(vazba_->pockej());
    jmeno_ = jmeno;
    generace_ = vazba_->generace;
  }

  void proved() {
    vazba_->zajisti();
    if (generace_ != vazba_->generace) {
      priprav();
      ulozeny_ = false;
    }
    std::vector<QByteArray> texty(static_cast<size_t>(pocetParametru_));
    std::vector<const char*> ukazatele(static_cast<size_t>(pocetParametru_), nullptr);
    for (int i = 0; i < pocetParametru_ && i < parametry_.size(); ++i) {
      const QVariant& h = parametry_[i];
      if (h.isNull() || !h.isValid()) continue;
      texty[size_t(i)] = textHodnoty(h);
      ukazatele[size_t(i)] = texty[size_t(i)].constData();
    }
    PGconn* c = vazba_->spojeni;
    if (!PQsendQueryPrepared(c, jmeno_.constData(), pocetParametru_, ukazatele.data(), nullptr,
                             nullptr, 0))
      throw ztraceneSpojeni(c);
    try {
      vysledek_ = vazba_->pockej();
    } catch (const ChybaDatabaze&) {
      // A kept statement may have gone stale (its table changed since): the next cursor of
      // this text prepares it afresh.
      if (ulozeny_) {
        vazba_->pripravene.remove(sql_);
        ulozeny_ = false;
      }
      throw;
    }
  }

  std::shared_ptr<Vazba> vazba_;
  QVariantList parametry_;
  QByteArray sql_;
  QByteArray jmeno_;
  int generace_ = 0;
  bool ulozeny_ = false;  // kept by the connection for the next cursor of the same text
  std::shared_ptr<PGresult> popis_;
  PGresult* vysledek_ = nullptr;
  int radek_ = -1;
  int pocetParametru_ = 0;
  QStringList jmena_;
  bool prazdny_ = false;
  bool jediny_ = true;
  bool jenCte_ = false;
};

class SpojeniPostgres final : public Spojeni {
 public:
  explicit SpojeniPostgres(std::shared_ptr<Vazba> vazba) : vazba_(std::move(vazba)) {
    KurzorPostgres p(vazba_, "SELECT current_setting('transaction_read_only')", {});
    jenProCteni_ = p.dalsi() && p.hodnota(0).toString() == QLatin1String("on");
  }

  const Dialekt& dialekt() const override { return DialektPostgres(); }
  std::unique_ptr<Kurzor> priprav(const QString& sql, const QVariantList& parametry) override {
    return std::make_unique<KurzorPostgres>(vazba_, sql, parametry);
  }
  void provedSkript(const QString& sql) override { vazba_->skript(sql); }
  void zacniTransakci() override {
    vazba_->skript("BEGIN");
    vazba_->vTransakci = true;
  }
  void potvrdTransakci() override {
    // The server ends a transaction an error broke with a rollback, even when asked to commit.
    if (PQtransactionStatus(vazba_->spojeni) == PQTRANS_INERROR) {
      vratTransakci();
      throw ChybaDatabaze(QStringLiteral("Chyba databáze: změny se neuložily."));
    }
    vazba_->skript("COMMIT");
    vazba_->vTransakci = false;
    vazba_->uvolni({});
  }
  void vratTransakci() override {
    vazba_->vTransakci = false;
    // A lost connection took the transaction with it; the next command connects again.
    if (PQstatus(vazba_->spojeni) != CONNECTION_OK) return;
    if (PQtransactionStatus(vazba_->spojeni) != PQTRANS_IDLE) vazba_->skript("ROLLBACK");
    vazba_->uvolni({});
  }
  bool jenProCteni() const override { return jenProCteni_; }
  // The program cannot copy a shared database: it is backed up where it lives.
  void zalohuj(const QString& cil) override {
    throw ChybaDatabaze(
        QStringLiteral("Databáze je na serveru PostgreSQL a zálohuje se na serveru: zálohu "
                       "(například programem pg_dump) dělá správce serveru. Do souboru „%1“ "
                       "se nic neuložilo.")
            .arg(cil));
  }
  // No user_version on the server: a one-row table keeps the version.
  int verzeSchematu() override {
    KurzorPostgres t(vazba_, "SELECT to_regclass('verzeschematu') IS NOT NULL", {});
    if (!t.dalsi() || t.hodnota(0).toInt() != 1) return 0;
    KurzorPostgres p(vazba_, "SELECT Max(Verze) FROM VerzeSchematu", {});
    return p.dalsi() ? p.hodnota(0).toInt() : 0;
  }
  void nastavVerziSchematu(int verze) override {
    vazba_->skript(
        "CREATE TABLE IF NOT EXISTS VerzeSchematu (Verze INTEGER NOT NULL); "
        "DELETE FROM VerzeSchematu; INSERT INTO VerzeSchematu VALUES (" +
        QString::number(verze) + ")");
  }
  QStringList sloupceTabulky(const QString& tabulka) override {
    QStringList vysledek;
    // The catalogue, not information_schema: a user without rights to the table still sees
    // it is ours, and is told of the missing right by the statement that needs it.
    KurzorPostgres p(vazba_,
                     "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(lower($1)) "
                     "AND attnum > 0 AND NOT attisdropped ORDER BY attnum",
                     {tabulka});
    while (p.dalsi()) vysledek << jmenoProgramu(p.hodnota(0).toString());
    return vysledek;
  }
  void nastavPreruseni(std::function<bool()> zastavit) override {
    vazba_->zastavit = std::move(zastavit);
  }

 private:
  std::shared_ptr<Vazba> vazba_;
  bool jenProCteni_ = false;
};

std::unique_ptr<Spojeni> PripojKServeru(const QString& adresa) {
  const QByteArray a = adresa.toUtf8();
  // The address's own settings win over the waiting time; the encoding is the program's.
  const char* klice[] = {"connect_timeout", "dbname", "client_encoding", "application_name",
                         nullptr};
  const char* hodnoty[] = {"10", a.constData(), "UTF8", "Tarvion", nullptr};
  auto vazba = std::make_shared<Vazba>();
  vazba->spojeni = PQconnectdbParams(klice, hodnoty, 1);
  if (!vazba->spojeni || PQstatus(vazba->spojeni) != CONNECTION_OK)
    throw chybaPripojeni(vazba->spojeni, adresa);
  // The server's notices ("already exists, skipping") are for a console, not the user.
  PQsetNoticeProcessor(
      vazba->spojeni, [](void*, const char*) {}, nullptr);
  vazba->nastavRelaci();
  return std::make_unique<SpojeniPostgres>(std::move(vazba));
}

}  // namespace

}  // namespace db::postgres

// What db/ModulPostgres.cpp looks up once it has loaded this module.
extern "C" __attribute__((visibility("default"))) db::Spojeni* tarvion_pripoj_postgres(
    const QString& adresa) {
  return db::postgres::PripojKServeru(adresa).release();
}
