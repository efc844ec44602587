#include "db/Databaze.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#include "common/Hodiny.h"
#include "common/UlozeniSouboru.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "db/SloupceFaktury.h"
#include "db/SqliteUloziste.h"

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
  // The two tables from their columns, so that a column is written in one place only.
  return VytvoreniTabulky("Faktura", SloupceFaktury()) + ";\n" +
         VytvoreniTabulky("Polozky", SloupcePolozky()) + ";\n" + QString::fromUtf8(f.readAll()) +
         IndexRokuFaktur() + ";\nPRAGMA user_version = " + QString::number(kVerzeSchematu) +
         ";\n";
}

QString IndexRokuFaktur() {
  return "CREATE INDEX Faktura_Rok ON Faktura (" + sqlite::DialektSqlite().preloz(kRokCisla) + ")";
}

bool ZalozitDatabazi(const QString& cesta) {
  const QString skript = SablonaDatabaze();
  if (skript.isEmpty()) return false;

  // Made whole beside the path and only then put in place, as every file the program saves.
  ZapisSouboru soubor(cesta);
  if (!soubor.otevri()) return false;
  bool hotovo = false;
  try {
    const std::unique_ptr<Spojeni> spojeni =
        sqlite::Otevri(soubor.docasnaCesta(), sqlite::Rezim::Zapis);
    spojeni->provedSkript(skript);
    spojeni->priprav("INSERT INTO Verze VALUES (?, ?)", {kVerzeSchematu, Hodiny::dnes()})->dalsi();
    hotovo = true;
  } catch (const ChybaDatabaze&) {
    hotovo = false;
  }
  return hotovo && soubor.dokonci();
}

void UklidPoZalozeni(const QString& cesta) {
  const QFileInfo cil(cesta);
  QDir slozka = cil.absoluteDir();
  UklidNedokoncene(slozka.path());
  // Older versions made the database under "NAME.zakladani-XXXXXX"; the engine's journal of
  // either temporary stays behind it.
  const QString jmeno = QRegularExpression::escape(cil.fileName());
  const QRegularExpression nas("^(" + jmeno + QRegularExpression::escape(kDocasnaPripona) +
                               "[A-Za-z0-9]{6}(-journal|-wal|-shm)?|\\." + jmeno +
                               "\\.tarvion-[A-Za-z0-9]{6}(-journal|-wal|-shm))$");
  const QStringList jmena = slozka.entryList(QDir::Files | QDir::Hidden);
  for (const QString& j : jmena)
    if (nas.match(j).hasMatch()) slozka.remove(j);
}

namespace {

int userVersion(Pripojeni& pripojeni) {
  Prikaz p(pripojeni, "PRAGMA user_version", {});
  return p.dalsi() ? p.hodnota(0).toInt() : 0;
}

}  // namespace

const std::vector<KrokSchematu>& KrokySchematu() {
  static const std::vector<KrokSchematu> kroky{
      // 1 -> 2: the table of versions; the items' index, should a file lack it.
      {1,
       [](Pripojeni& p) {
         p.proved("CREATE INDEX IF NOT EXISTS Polozky_Id_Faktura ON Polozky (Id_Faktura)");
         p.proved(
             "CREATE TABLE IF NOT EXISTS Verze (Verze INTEGER NOT NULL, "
             "Prevedeno DATETIME NOT NULL)");
       }},
  };
  return kroky;
}

QString CestaZalohy(const QString& cesta, int verze) {
  return cesta + ".v" + QString::number(verze) + ".bak";
}

bool UpgradujDatabazi(Pripojeni& pripojeni, const QString& cesta,
                      const std::vector<KrokSchematu>& kroky, QString* duvod) {
  int cil = 0;
  for (const KrokSchematu& k : kroky) cil = std::max(cil, k.zVerze + 1);
  try {
    // A file another tool switched to WAL keeps recent rows beside it: they go into the file
    // first, so that the copy of the file alone is the whole database.
    const QString wal = cesta + "-wal";
    if (QFileInfo(wal).size() > 0) {
      Prikaz prevod(pripojeni, "PRAGMA wal_checkpoint(TRUNCATE)", {});
      if (prevod.dalsi() && prevod.hodnota(0).toInt() != 0)
        throw ChybaDatabaze("Databázi právě používá jiný program.");
    }
    // Taken before the copy: no other program writes between the copy and the commit.
    Transakce transakce(pripojeni);
    const int verze = VerzeZUserVersion(userVersion(pripojeni));
    if (verze >= cil) return true;
    if (QFileInfo(wal).size() > 0) throw ChybaDatabaze("Databázi právě používá jiný program.");

    // Nothing is written yet, so the file on disk is the old version whole.
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly))
      throw ChybaDatabaze("Soubor databáze nelze přečíst pro zálohu.");
    const QByteArray puvodni = soubor.readAll();
    if (soubor.error() != QFileDevice::NoError)
      throw ChybaDatabaze("Soubor databáze nelze přečíst pro zálohu.");
    soubor.close();
    QString duvodZalohy;
    if (!UlozSoubor(CestaZalohy(cesta, verze), puvodni, &duvodZalohy))
      throw ChybaDatabaze(duvodZalohy);

    for (int v = verze; v < cil; ++v) {
      const auto krok = std::find_if(kroky.begin(), kroky.end(),
                                     [v](const KrokSchematu& k) { return k.zVerze == v; });
      if (krok == kroky.end())
        throw ChybaDatabaze(QString("Chybí převod databáze z verze %1.").arg(v));
      krok->proved(pripojeni);
    }
    pripojeni.spojeni().nastavVerziSchematu(cil);
    pripojeni.proved("INSERT INTO Verze (Verze, Prevedeno) VALUES (?, ?)", {cil, Hodiny::dnes()});
    transakce.potvrd();
    return true;
  } catch (const Chyba& chyba) {
    if (duvod) *duvod = chyba.text();
  } catch (const std::exception& chyba) {
    if (duvod) *duvod = QString::fromUtf8(chyba.what());
  }
  return false;
}

bool PripojitDatabazi(Pripojeni& pripojeni, const QString& cesta) {
  if (!pripojeni.otevri(cesta)) return false;
  int verze = 0;
  try {
    verze = pripojeni.verze();
  } catch (const ChybaDatabaze& chyba) {
    pripojeni.odmitniVerzi(chyba.text());
    return false;
  }
  // A read-only file stays as it is: every version so far reads the same.
  if (verze >= kVerzeSchematu || pripojeni.jenProCteni()) return true;
  QString duvod;
  if (UpgradujDatabazi(pripojeni, cesta, KrokySchematu(), &duvod)) return true;
  pripojeni.odmitniVerzi(QString("Databázi verze %1 se nepodařilo převést na verzi %2: %3 "
                                 "Databáze zůstala beze změny.")
                             .arg(verze)
                             .arg(kVerzeSchematu)
                             .arg(duvod));
  return false;
}

}  // namespace db
