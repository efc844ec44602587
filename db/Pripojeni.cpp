#include "db/Pripojeni.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "db/JetSql.h"
#include "db/Schema.h"

namespace db {

namespace {

// The columns as the schema lists them.
// clang-format off
const QStringList& sloupceFaktura() {
  static const QStringList s{"Id", "Cislo", "VariabilniSymbol", "Objednavka", "Prijemce",
                             "Vyskladneni", "FormaUhrady", "DatumPlneni", "DatumVystaveni",
                             "DatumSplatnosti", "DatumUhrady", "Mena", "KodOdberatele",
                             "Nazev1", "Nazev2", "OdpovednaOsoba", "UliceCislo", "PSC",
                             "Mesto", "Stat", "IC", "DIC", "Komentar1", "Komentar2",
                             "Castka", "Uhrada"};
  return s;
}

const QStringList& sloupcePolozky() {
  static const QStringList s{"Id", "Id_Faktura", "Kod", "OznaceniDodavky", "MerJednotka",
                             "PocetMJ", "CenaMJ", "CenaBezDPH", "SazbaDPH", "DPH",
                             "CenaCelkem", "PouzeText"};
  return s;
}

// clang-format on

QStringList sloupceTabulky(sqlite3* spojeni, const QString& tabulka) {
  QStringList vysledek;
  Prikaz p(spojeni, "SELECT name FROM pragma_table_info(?) ORDER BY cid", {tabulka});
  while (p.dalsi()) vysledek << p.hodnota(0).toString();
  return vysledek;
}

// PismenaBezVelikosti(text): the text with its letters in one case, Czech ones included;
// the engine's own NOCASE folds ASCII letters only.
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

// A file or folder marked read-only is taken at its word, even by a user (root) whom the
// system would let write; the engine itself falls back to reading only when it must.
bool lzeZapisovat(const QFileInfo& soubor) {
  constexpr QFile::Permissions zapis = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  const QFileInfo slozka(soubor.absolutePath());
  return soubor.isWritable() && (soubor.permissions() & zapis) && slozka.isWritable() &&
         (slozka.permissions() & zapis);
}

bool stejneSloupce(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
  return true;
}

}  // namespace

QString textChyby(sqlite3* spojeni, int kod) {
  const QString zprava = QString::fromUtf8(sqlite3_errmsg(spojeni));
  const int rozsireny = sqlite3_extended_errcode(spojeni);
  static const QRegularExpression sloupec("failed: (\\w+)\\.(\\w+)");
  const auto m = sloupec.match(zprava);
  const QString pole = m.hasMatch() ? m.captured(2) : QString();
  switch (rozsireny) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return QString("Hodnota pole %1 se v databázi již vyskytuje; musí být jedinečná.").arg(pole);
    case SQLITE_CONSTRAINT_NOTNULL:
      return QString("Pole %1 musí být vyplněno.").arg(pole);
    case SQLITE_CONSTRAINT_CHECK: {
      static const QRegularExpression delka("length\\((\\w+)\\) <= (\\d+)");
      const auto d = delka.match(zprava);
      if (d.hasMatch())
        return QString("Text pole %1 je delší než povolených %2 znaků.")
            .arg(d.captured(1), d.captured(2));
      return "Hodnota nesplňuje podmínku databáze: " + zprava;
    }
    default:
      break;
  }
  switch (kod) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      // The engine's own words ("database is locked") would only add English.
      return QStringLiteral("Databázi právě používá jiný program.");
    case SQLITE_READONLY:
      return "Do databáze nelze zapisovat: " + zprava;
    case SQLITE_FULL:
      return "Na disku není místo pro zápis do databáze.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "Soubor databáze je poškozen: " + zprava;
    default:
      return "Chyba databáze: " + zprava;
  }
}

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
    case QMetaType::QDate: {
      const QByteArray t = hodnota.toDate().toString("yyyy-MM-dd").toUtf8();
      sqlite3_bind_text(prikaz, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = hodnota.toDateTime();
      const QString format = dt.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd hh:mm:ss";
      const QByteArray t = dt.toString(format).toUtf8();
      sqlite3_bind_text(prikaz, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const QByteArray t = hodnota.toString().toUtf8();
      sqlite3_bind_text(prikaz, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

Prikaz::Prikaz(sqlite3* spojeni, const QString& sqlJet, const QVariantList& parametry)
    : spojeni_(spojeni) {
  if (!spojeni_) throw ChybaDatabaze("Databáze není připojena.");
  const QByteArray sql = prelozJetSql(sqlJet).toUtf8();
  const int kod = sqlite3_prepare_v2(spojeni_, sql.constData(), int(sql.size()), &prikaz_, nullptr);
  if (kod != SQLITE_OK) {
    const QString text = textChyby(spojeni_, kod);
    sqlite3_finalize(prikaz_);
    prikaz_ = nullptr;
    throw ChybaDatabaze(text);
  }
  for (int i = 0; i < parametry.size(); ++i) navazHodnotu(prikaz_, i + 1, parametry[i]);
}

Prikaz::Prikaz(Pripojeni& pripojeni, const QString& sqlJet, const QVariantList& parametry)
    : Prikaz(pripojeni.spojeni(), sqlJet, parametry) {}

Prikaz::~Prikaz() { sqlite3_finalize(prikaz_); }

bool Prikaz::dalsi() {
  const int kod = sqlite3_step(prikaz_);
  if (kod == SQLITE_ROW) return true;
  if (kod == SQLITE_DONE) return false;
  throw ChybaDatabaze(textChyby(spojeni_, kod));
}

int Prikaz::pocetSloupcu() const { return sqlite3_column_count(prikaz_); }

QString Prikaz::jmenoSloupce(int i) const {
  return QString::fromUtf8(sqlite3_column_name(prikaz_, i));
}

QString Prikaz::deklarovanyTyp(int i) const {
  const char* typ = sqlite3_column_decltype(prikaz_, i);
  return typ ? QString::fromUtf8(typ) : QString();
}

QVariant Prikaz::hodnota(int i) const {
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

Pripojeni::Pripojeni() = default;

Pripojeni::~Pripojeni() { zavri(); }

bool Pripojeni::otevri(const QString& cesta) {
  zavri();
  duvod_.clear();
  zaneprazdnena_ = false;
  vadilaVerze_ = false;
  const QFileInfo info(cesta);
  if (!info.isFile()) {
    duvod_ = info.exists() ? QStringLiteral("Na místě databáze není obyčejný soubor.")
                           : QStringLiteral("Soubor databáze neexistuje.");
    return false;
  }
  if (!info.isReadable()) {
    duvod_ = QStringLiteral("Chybí oprávnění ke čtení souboru databáze.");
    return false;
  }
  sqlite3* spojeni = nullptr;
  const int kod =
      sqlite3_open_v2(QFile::encodeName(cesta).constData(), &spojeni,
                      lzeZapisovat(info) ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr);
  if (kod != SQLITE_OK) {
    duvod_ = spojeni ? textChyby(spojeni, kod) : QStringLiteral("Databázi nelze otevřít.");
    sqlite3_close(spojeni);
    return false;
  }
  // Another program's write holds the file for a moment: wait for it rather than fail.
  sqlite3_busy_timeout(spojeni, 5000);
  sqlite3_create_function_v2(spojeni, "PismenaBezVelikosti", 1,
                             SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             pismenaBezVelikosti, nullptr, nullptr, nullptr);
  bool nase = false;
  int userVersion = 0;
  try {
    // Every version so far keeps these columns as they are; a version that changes them
    // will compare against the columns of the file's own version.
    nase = stejneSloupce(sloupceTabulky(spojeni, "Faktura"), sloupceFaktura()) &&
           stejneSloupce(sloupceTabulky(spojeni, "Polozky"), sloupcePolozky());
    Prikaz verze(spojeni, "PRAGMA user_version", {});
    if (verze.dalsi()) userVersion = verze.hodnota(0).toInt();
  } catch (const ChybaDatabaze&) {
    // A lock held beyond the wait says nothing about the file: it is busy, not foreign.
    const int proc = sqlite3_errcode(spojeni);
    zaneprazdnena_ = proc == SQLITE_BUSY || proc == SQLITE_LOCKED;
    if (zaneprazdnena_) duvod_ = QStringLiteral("Databázi právě používá jiný program.");
    nase = false;
  }
  if (!nase) {
    if (duvod_.isEmpty()) duvod_ = QStringLiteral("Soubor není databází programu Tarvion.");
    sqlite3_close(spojeni);
    return false;
  }
  if (userVersion > kVerzeSchematu) {
    duvod_ = QStringLiteral(
                 "Databázi vytvořila novější verze programu Tarvion (verze %1). Tato verze "
                 "programu zná databázi nejvýš verze %2; databáze zůstala beze změny. "
                 "Nainstalujte novější verzi programu.")
                 .arg(userVersion)
                 .arg(kVerzeSchematu);
    vadilaVerze_ = true;
    sqlite3_close(spojeni);
    return false;
  }
  spojeni_ = spojeni;
  return true;
}

int Pripojeni::verze() const {
  if (!spojeni_) return 0;
  Prikaz p(spojeni_, "PRAGMA user_version", {});
  return VerzeZUserVersion(p.dalsi() ? p.hodnota(0).toInt() : 0);
}

void Pripojeni::odmitniVerzi(const QString& duvod) {
  zavri();
  duvod_ = duvod;
  vadilaVerze_ = true;
}

bool Pripojeni::jenProCteni() const {
  return spojeni_ && sqlite3_db_readonly(spojeni_, "main") == 1;
}

void Pripojeni::zavri() {
  if (spojeni_) {
    sqlite3_close_v2(spojeni_);
    spojeni_ = nullptr;
  }
}

void Pripojeni::proved(const QString& sqlJet, const QVariantList& parametry) {
  Prikaz p(spojeni_, sqlJet, parametry);
  while (p.dalsi()) {
  }
}

Transakce::Transakce(Pripojeni& pripojeni) : pripojeni_(pripojeni) {
  // IMMEDIATE: a lock held by another program shows at once, before anything is written.
  pripojeni_.proved("BEGIN IMMEDIATE");
}

Transakce::~Transakce() {
  if (!otevrena_) return;
  try {
    pripojeni_.proved("ROLLBACK");
  } catch (const ChybaDatabaze&) {
    // The engine already rolled back on its own (e.g. a full disk); nothing is left to undo.
  }
}

void Transakce::potvrd() {
  pripojeni_.proved("COMMIT");
  otevrena_ = false;
}

qint64 Pripojeni::posledniVlozeneId() const { return sqlite3_last_insert_rowid(spojeni_); }

}  // namespace db
