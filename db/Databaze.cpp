#include "db/Databaze.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>

#include "db/JetSql.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"

static void nactiZdroje() { Q_INIT_RESOURCE(sablona_databaze); }

namespace db {

namespace {
// Marks the database being created, so that only our own leftovers are ever cleared away,
// never a user's "Tarvion.mdb.backup".
const QString kDocasnaPripona = QStringLiteral(".zakladani-");
}  // namespace

QString SablonaDatabaze() {
  nactiZdroje();
  QFile f(":/databaze.sql");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()) + IndexRokuFaktur() + ";\n";
}

QString IndexRokuFaktur() {
  return "CREATE INDEX Faktura_Rok ON Faktura (" + prelozJetSql(kRokCisla) + ")";
}

bool ZalozitDatabazi(const QString& cesta) {
  const QString skript = SablonaDatabaze();
  if (skript.isEmpty()) return false;

  QTemporaryFile docasny(cesta + kDocasnaPripona + "XXXXXX");
  if (!docasny.open()) return false;
  const QString docasnaCesta = docasny.fileName();
  docasny.close();

  bool hotovo = false;
  {
    sqlite3* spojeni = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(docasnaCesta).constData(), &spojeni,
                        SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      const QByteArray sql = skript.toUtf8();
      hotovo = sqlite3_exec(spojeni, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    hotovo = sqlite3_close(spojeni) == SQLITE_OK && hotovo;
  }
  if (!hotovo) return false;
  docasny.setAutoRemove(false);
  if (std::rename(QFile::encodeName(docasnaCesta).constData(),
                  QFile::encodeName(cesta).constData()) != 0) {
    QFile::remove(docasnaCesta);
    return false;
  }
  return true;
}

void UklidPoZalozeni(const QString& cesta) {
  const QFileInfo cil(cesta);
  const QRegularExpression nas("^" + QRegularExpression::escape(cil.fileName()) +
                               QRegularExpression::escape(kDocasnaPripona) +
                               "[A-Za-z0-9]{6}(-journal|-wal|-shm)?$");
  QDir slozka = cil.absoluteDir();
  const QStringList jmena =
      slozka.entryList({cil.fileName() + kDocasnaPripona + "*"}, QDir::Files | QDir::Hidden);
  for (const QString& jmeno : jmena)
    if (nas.match(jmeno).hasMatch()) slozka.remove(jmeno);
}

bool PripojitDatabazi(Pripojeni& pripojeni, const QString& cesta) {
  return pripojeni.otevri(cesta);
}

}  // namespace db
