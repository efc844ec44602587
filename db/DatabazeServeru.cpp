#include "db/DatabazeServeru.h"

#include <QStringList>
#include <algorithm>

#include "common/Hodiny.h"
#include "db/PostgresUloziste.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "db/SloupceFaktury.h"

namespace db {

QString SablonaServeru() {
  const Stroj pg = Stroj::Postgres;
  const QStringList prikazy{
      postgres::SkriptKolace(),
      // Jet and SQLite read a text as a number in arithmetic (the templates' year,
      // LEFT(RIGHT(Cislo, 8), 4) + 0); PostgreSQL would refuse text + integer.
      "CREATE FUNCTION tarvion_text_plus(a TEXT, b INTEGER) RETURNS NUMERIC LANGUAGE sql "
      "IMMUTABLE STRICT AS $$ SELECT COALESCE(substring(a COLLATE \"C\" FROM "
      "'^\\s*[-+]?[0-9]*\\.?[0-9]+'), "
      "'0')::NUMERIC + b $$",
      "CREATE OPERATOR + (LEFTARG = TEXT, RIGHTARG = INTEGER, FUNCTION = tarvion_text_plus)",
      VytvoreniTabulky("Faktura", SloupceFaktury(), pg),
      VytvoreniTabulky("Polozky", SloupcePolozky(), pg),
      // The index is the judge of a number taken twice, whatever the letters' case.
      "CREATE UNIQUE INDEX Faktura_Cislo ON Faktura (lower(Cislo))",
      "CREATE INDEX Faktura_Rok ON Faktura (" + postgres::DialektPostgres().preloz(kRokCisla) + ")",
      "CREATE INDEX Polozky_Id_Faktura ON Polozky (Id_Faktura)",
      kIndexOprav,
      // Imported bank statements and their movements (the upgrade to version 3 runs the same).
      TabulkyVypisu(pg).trimmed().chopped(1),
      "CREATE TABLE Verze (\n  Verze INTEGER NOT NULL,\n  Prevedeno TIMESTAMP(0) NOT NULL\n)",
      "CREATE TABLE VerzeSchematu (Verze INTEGER NOT NULL)",
      "INSERT INTO VerzeSchematu VALUES (" + QString::number(kVerzeSchematu) + ")",
  };
  return prikazy.join(";\n") + ";\n";
}

bool ZalozitNaServeru(const QString& adresa, QString* duvod) {
  try {
    const std::unique_ptr<Spojeni> spojeni = postgres::Pripoj(adresa);
    {
      // Only an empty database: a user's other tables are never mixed with ours.
      const auto tabulky = spojeni->priprav(
          "SELECT Count(*) FROM information_schema.tables WHERE table_schema = current_schema()",
          {});
      if (tabulky->dalsi() && tabulky->hodnota(0).toLongLong() > 0) {
        if (duvod)
          *duvod = QStringLiteral(
              "Databáze na serveru už obsahuje tabulky; schéma programu Tarvion se zakládá jen "
              "v prázdné databázi. Databáze zůstala beze změny.");
        return false;
      }
    }
    spojeni->zacniTransakci();
    try {
      spojeni->provedSkript(SablonaServeru());
      spojeni
          ->priprav("INSERT INTO Verze (Verze, Prevedeno) VALUES ($1, $2)",
                    {kVerzeSchematu, Hodiny::dnes()})
          ->dalsi();
      spojeni->potvrdTransakci();
    } catch (const ChybaDatabaze&) {
      spojeni->vratTransakci();
      throw;
    }
    return true;
  } catch (const ChybaDatabaze& chyba) {
    if (duvod) *duvod = chyba.text();
  }
  return false;
}

bool UpgradujServer(Pripojeni& pripojeni, const std::vector<KrokSchematu>& kroky, QString* duvod) {
  int cil = 0;
  for (const KrokSchematu& k : kroky) cil = std::max(cil, k.zVerze + 1);
  try {
    Transakce transakce(pripojeni);
    pripojeni.spojeni().provedSkript(
        QStringLiteral("LOCK TABLE VerzeSchematu IN SHARE ROW EXCLUSIVE MODE"));
    const int verze = VerzeZUserVersion(pripojeni.spojeni().verzeSchematu());
    if (verze >= cil) return true;
    ProvedKrokySchematu(pripojeni, kroky, verze, cil);
    transakce.potvrd();
    return true;
  } catch (const Chyba& chyba) {
    if (duvod) *duvod = chyba.text();
  } catch (const std::exception& chyba) {
    if (duvod) *duvod = QString::fromUtf8(chyba.what());
  }
  return false;
}

bool PripojitServer(Pripojeni& pripojeni, const QString& adresa) {
  if (!pripojeni.otevriServer(adresa)) return false;
  const int verze = pripojeni.verze();
  if (verze >= kVerzeSchematu) return true;
  QString duvod;
  if (UpgradujServer(pripojeni, KrokySchematu(), &duvod)) return true;
  pripojeni.odmitniVerzi(QString("Databázi na serveru verze %1 se nepodařilo převést na verzi "
                                 "%2: %3 Databáze zůstala beze změny.")
                             .arg(verze)
                             .arg(kVerzeSchematu)
                             .arg(duvod));
  return false;
}

}  // namespace db
