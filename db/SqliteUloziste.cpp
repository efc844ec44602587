#include "db/SqliteUloziste.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/UlozeniSouboru.h"
#include "db/JetSql.h"

namespace db::sqlite {

namespace {

class DialektSqliteImpl final : public Dialekt {
 public:
  Stroj stroj() const override { return Stroj::Sqlite; }
  QString preloz(const QString& sqlJet) const override { return prelozJetSql(sqlJet); }
  QString bezVelikosti(const QString& vyraz) const override {
    return "PismenaBezVelikosti(" + vyraz + ")";
  }
};

// The engine's NOCASE folds ASCII letters only; this folds Czech ones as well.
void pismenaBezVelikosti(sqlite3_context* kontext, int, sqlite3_value** argumenty) {
  if (sqlite3_value_type(argumenty[0]) == SQLITE_NULL) {
    sqlite3_result_null(kontext);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argumenty[0]));
  const QByteArray slozeny =
      QString::fromUtf8(text, sqlite3_value_bytes(argumenty[0])).toCaseFolded().toUtf8();
  sqlite3_result_text(kontext, slozeny.constData(), int(slozeny.size()), SQLITE_TRANSIENT);
}

// The engine's error as a Czech sentence where we know it, with its kind.
ChybaDatabaze chyba(sqlite3* spojeni, int kod) {
  const QString zprava = QString::fromUtf8(sqlite3_errmsg(spojeni));
  const int rozsireny = sqlite3_extended_errcode(spojeni);
  static const QRegularExpression sloupec("failed: (\\w+)\\.(\\w+)");
  const auto m = sloupec.match(zprava);
  const QString pole = m.hasMatch() ? m.captured(2) : QString();
  switch (rozsireny) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return ChybaDatabaze(
          QString("Hodnota pole %1 se v databázi již vyskytuje; musí být jedinečná.").arg(pole),
          DruhChyby::Duplicita);
    case SQLITE_CONSTRAINT_NOTNULL:
      return ChybaDatabaze(QString("Pole %1 musí být vyplněno.").arg(pole),
                           DruhChyby::ChybiHodnota);
    case SQLITE_CONSTRAINT_CHECK: {
      static const QRegularExpression delka("length\\((\\w+)\\) <= (\\d+)");
      const auto d = delka.match(zprava);
      if (d.hasMatch())
        return ChybaDatabaze(QString("Text pole %1 je delší než povolených %2 znaků.")
                                 .arg(d.captured(1), d.captured(2)),
                             DruhChyby::PrilisDlouhy);
      return ChybaDatabaze("Hodnota nesplňuje podmínku databáze: " + zprava);
    }
    default:
      break;
  }
  switch (kod & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      // The engine's own words ("database is locked") would only add English.
      return ChybaDatabaze(QStringLiteral("Databázi právě používá jiný program."),
                           DruhChyby::Zaneprazdnena);
    case SQLITE_READONLY:
      return ChybaDatabaze("Do databáze nelze zapisovat: " + zprava, DruhChyby::JenProCteni);
    case SQLITE_FULL:
      return ChybaDatabaze(QStringLiteral("Na disku není místo pro zápis do databáze."),
                           DruhChyby::PlnyDisk);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ChybaDatabaze("Soubor databáze je poškozen: " + zprava, DruhChyby::NeniDatabaze);
    case SQLITE_INTERRUPT:
      return ChybaDatabaze(QStringLiteral("Příkaz databáze byl přerušen."), DruhChyby::Prerusena);
    default:
      return ChybaDatabaze("Chyba databáze: " + zprava);
  }
}

void navazText(sqlite3_stmt* prikaz, int index, const QString& text) {
  const QByteArray t = text.toUtf8();
  sqlite3_bind_text(prikaz, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// Dates as "yyyy-mm-dd" text (with the time only when there is one), flags as 0/1.
void navazHodnotu(sqlite3_stmt* prikaz, int index, const QVariant& hodnota) {
  if (hodnota.isNull() || !hodnota.isValid()) {
    sqlite3_bind_null(prikaz, index);
    return;
  }
  switch (hodnota.typeId()) {
    case QMetaType::Bool:
      sqlite3_bind_int(prikaz, index, hodnota.toBool() ? 1 : 0);
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      sqlite3_bind_int64(prikaz, index, hodnota.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      sqlite3_bind_double(prikaz, index, hodnota.toDouble());
      break;
    case QMetaType::QDate:
      navazText(prikaz, index, hodnota.toDate().toString("yyyy-MM-dd"));
      break;
    case QMetaType::QDateTime: {
      const QDateTime dt = hodnota.toDateTime();
      navazText(prikaz, index,
                dt.toString(dt.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd hh:mm:ss"));
      break;
    }
    default:
      navazText(prikaz, index, hodnota.toString());
      break;
  }
}

class KurzorSqlite final : public Kurzor {
 public:
  KurzorSqlite(sqlite3* spojeni, const QString& sql, const QVariantList& parametry)
      : spojeni_(spojeni) {
    const QByteArray utf8 = sql.toUtf8();
    const char* zbytek = nullptr;
    const int kod =
        sqlite3_prepare_v2(spojeni_, utf8.constData(), int(utf8.size()), &prikaz_, &zbytek);
    if (kod != SQLITE_OK) {
      ChybaDatabaze c = chyba(spojeni_, kod);
      sqlite3_finalize(prikaz_);
      throw c;
    }
    for (const char* z = zbytek; z && *z; ++z)
      if (*z != ';' && !QChar::isSpace(uchar(*z))) jediny_ = false;
    navaz(parametry);
  }
  ~KurzorSqlite() override { sqlite3_finalize(prikaz_); }
  KurzorSqlite(const KurzorSqlite&) = delete;
  KurzorSqlite& operator=(const KurzorSqlite&) = delete;

  bool dalsi() override {
    if (!prikaz_) return false;
    const int kod = sqlite3_step(prikaz_);
    if (kod == SQLITE_ROW) return true;
    if (kod == SQLITE_DONE) return false;
    throw chyba(spojeni_, kod);
  }
  int pocetSloupcu() const override { return sqlite3_column_count(prikaz_); }
  QString jmenoSloupce(int i) const override {
    return QString::fromUtf8(sqlite3_column_name(prikaz_, i));
  }
  QString deklarovanyTyp(int i) const override {
    const char* typ = sqlite3_column_decltype(prikaz_, i);
    return typ ? QString::fromUtf8(typ) : QString();
  }
  QVariant hodnota(int i) const override {
    switch (sqlite3_column_type(prikaz_, i)) {
      case SQLITE_NULL:
        return QVariant();
      case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(prikaz_, i)));
      case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(prikaz_, i));
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prikaz_, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(prikaz_, i)));
      }
    }
  }
  bool jePrazdny() const override { return prikaz_ == nullptr; }
  bool jenCte() const override {
    return prikaz_ && sqlite3_stmt_readonly(prikaz_) && sqlite3_column_count(prikaz_) > 0;
  }
  bool jedinyPrikaz() const override { return jediny_; }
  void znovu(const QVariantList& parametry) override {
    if (!prikaz_) return;
    sqlite3_reset(prikaz_);
    sqlite3_clear_bindings(prikaz_);
    navaz(parametry);
  }

 private:
  void navaz(const QVariantList& parametry) {
    if (!prikaz_) return;
    for (int i = 0; i < parametry.size(); ++i) navazHodnotu(prikaz_, i + 1, parametry[i]);
  }

  sqlite3* spojeni_;
  sqlite3_stmt* prikaz_ = nullptr;
  bool jediny_ = true;
};

class SpojeniSqlite final : public Spojeni {
 public:
  explicit SpojeniSqlite(sqlite3* spojeni) : spojeni_(spojeni) {
    // Another program's write holds the file for a moment: wait for it rather than fail.
    sqlite3_busy_timeout(spojeni_, 5000);
    sqlite3_create_function_v2(spojeni_, "PismenaBezVelikosti", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               pismenaBezVelikosti, nullptr, nullptr, nullptr);
  }
  ~SpojeniSqlite() override { sqlite3_close_v2(spojeni_); }
  SpojeniSqlite(const SpojeniSqlite&) = delete;
  SpojeniSqlite& operator=(const SpojeniSqlite&) = delete;

  const Dialekt& dialekt() const override { return DialektSqlite(); }
  std::unique_ptr<Kurzor> priprav(const QString& sql, const QVariantList& parametry) override {
    return std::make_unique<KurzorSqlite>(spojeni_, sql, parametry);
  }
  void provedSkript(const QString& sql) override {
    const QByteArray utf8 = sql.toUtf8();
    const int kod = sqlite3_exec(spojeni_, utf8.constData(), nullptr, nullptr, nullptr);
    if (kod != SQLITE_OK) throw chyba(spojeni_, kod);
  }
  // IMMEDIATE: a lock held by another program shows at once, before anything is written.
  void zacniTransakci() override { provedSkript("BEGIN IMMEDIATE"); }
  void potvrdTransakci() override { provedSkript("COMMIT"); }
  void vratTransakci() override {
    // After some errors (a full disk) the engine has rolled back on its own already.
    if (!sqlite3_get_autocommit(spojeni_)) provedSkript("ROLLBACK");
  }
  bool jenProCteni() const override { return sqlite3_db_readonly(spojeni_, "main") == 1; }
  int verzeSchematu() override {
    KurzorSqlite p(spojeni_, "PRAGMA user_version", {});
    return p.dalsi() ? p.hodnota(0).toInt() : 0;
  }
  void nastavVerziSchematu(int verze) override {
    // A pragma takes no parameters; the number is the program's own.
    provedSkript("PRAGMA user_version = " + QString::number(verze));
  }
  QStringList sloupceTabulky(const QString& tabulka) override {
    QStringList vysledek;
    KurzorSqlite p(spojeni_, "SELECT name FROM pragma_table_info(?) ORDER BY cid", {tabulka});
    while (p.dalsi()) vysledek << p.hodnota(0).toString();
    return vysledek;
  }
  void nastavPreruseni(std::function<bool()> zastavit) override {
    zastavit_ = std::move(zastavit);
    // The engine's instructions between two questions: often enough to stop within a
    // fraction of a second, rarely enough to cost nothing.
    constexpr int kKrokuMeziDotazy = 10000;
    if (zastavit_)
      sqlite3_progress_handler(spojeni_, kKrokuMeziDotazy, &SpojeniSqlite::mamZastavit, this);
    else
      sqlite3_progress_handler(spojeni_, 0, nullptr, nullptr);
  }
  bool zalohujeDoSouboru() const override { return true; }
  void zalohuj(const QString& cil) override {
    const QString vlastni =
        QFileInfo(QString::fromUtf8(sqlite3_db_filename(spojeni_, "main"))).canonicalFilePath();
    if (!vlastni.isEmpty() && QFileInfo(cil).canonicalFilePath() == vlastni)
      throw ChybaDatabaze(QStringLiteral("Zálohu nelze uložit do samotného souboru databáze."));
    ZapisSouboru zapis(cil);
    if (!zapis.otevri()) throw ChybaDatabaze(zapis.duvod());
    sqlite3* kopie = nullptr;
    int kod = sqlite3_open_v2(QFile::encodeName(zapis.docasnaCesta()).constData(), &kopie,
                              SQLITE_OPEN_READWRITE, nullptr);
    if (kod == SQLITE_OK) {
      sqlite3_busy_timeout(kopie, 5000);
      sqlite3_backup* zaloha = sqlite3_backup_init(kopie, "main", spojeni_, "main");
      if (!zaloha) {
        kod = sqlite3_errcode(kopie);
      } else {
        // All pages in one step: one read transaction, so the copy is one moment's state.
        // A writer of another program holding the file is waited for (the busy timeout,
        // a few times).
        for (int pokus = 0; pokus < 3; ++pokus) {
          kod = sqlite3_backup_step(zaloha, -1);
          if (kod != SQLITE_BUSY && kod != SQLITE_LOCKED) break;
          sqlite3_sleep(50);
        }
        sqlite3_backup_finish(zaloha);
        if (kod == SQLITE_DONE) kod = SQLITE_OK;
      }
    }
    if (kod != SQLITE_OK) {
      ChybaDatabaze c = chyba(kopie ? kopie : spojeni_, kod);
      sqlite3_close(kopie);
      zapis.zrus();
      throw ChybaDatabaze("Zálohu databáze do „" + cil + "“ nelze uložit: " + c.text(), c.druh());
    }
    sqlite3_close(kopie);
    if (!zapis.dokonci()) throw ChybaDatabaze(zapis.duvod());
  }

 private:
  static int mamZastavit(void* ja) {
    return static_cast<SpojeniSqlite*>(ja)->zastavit_() ? 1 : 0;
  }

  sqlite3* spojeni_;
  std::function<bool()> zastavit_;
};

}  // namespace

const Dialekt& DialektSqlite() {
  static const DialektSqliteImpl dialekt;
  return dialekt;
}

std::unique_ptr<Spojeni> Otevri(const QString& cesta, Rezim rezim) {
  int priznaky = SQLITE_OPEN_READONLY;
  if (rezim == Rezim::Zapis) priznaky = SQLITE_OPEN_READWRITE;
  if (rezim == Rezim::Zalozeni) priznaky = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  sqlite3* spojeni = nullptr;
  const int kod = sqlite3_open_v2(QFile::encodeName(cesta).constData(), &spojeni, priznaky, nullptr);
  if (kod != SQLITE_OK) {
    ChybaDatabaze c = spojeni ? chyba(spojeni, kod)
                              : ChybaDatabaze(QStringLiteral("Databázi nelze otevřít."));
    sqlite3_close(spojeni);
    throw c;
  }
  return std::make_unique<SpojeniSqlite>(spojeni);
}

}  // namespace db::sqlite
