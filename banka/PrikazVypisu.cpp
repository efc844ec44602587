#include "banka/PrikazVypisu.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "banka/ImportVypisu.h"
#include "banka/SouhrnImportu.h"
#include "banka/Vypis.h"
#include "cli/Argumenty.h"
#include "cli/KodUkonceni.h"
#include "cli/SlozkaBezOkna.h"
#include "cli/Vystup.h"
#include "common/Chyba.h"

namespace banka {

namespace {

QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

}  // namespace

bool JePrikazVypisu(int argc, const char* const* argv) {
  return cli::JeVolba(argc, argv, {QStringLiteral("import-statement")});
}

int SpustPrikazVypisu(const QStringList& argumenty, const QString& slozkaProgramu,
                      std::FILE* vystup, std::FILE* chyby) {
  using namespace cli;
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption volba(QStringLiteral("import-statement"), {}, QStringLiteral("SOUBOR"));
  parser.addOption(volba);
  // Qt's own reasons are English: a script's user gets the usage in Czech instead.
  if (!parser.parse(argumenty) || !parser.positionalArguments().isEmpty() ||
      parser.values(volba).size() != 1 || parser.value(volba).isEmpty()) {
    Pis(chyby, QStringLiteral("Použití: Tarvion --import-statement SOUBOR"));
    return kPouziti;
  }

  // The statement is read whole before the folder is touched: a file that is no statement
  // changes nothing.
  const QFileInfo soubor(parser.value(volba));
  const QString jmeno = cesta(soubor.absoluteFilePath());
  if (!soubor.exists()) {
    Pis(chyby, QStringLiteral("Soubor výpisu „%1“ neexistuje.").arg(jmeno));
    return kChyba;
  }
  QFile f(soubor.absoluteFilePath());
  if (!soubor.isFile() || !f.open(QIODevice::ReadOnly)) {
    Pis(chyby, QStringLiteral("Soubor výpisu „%1“ nelze přečíst.").arg(jmeno));
    return kChyba;
  }
  const QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    Pis(chyby, QStringLiteral("Soubor výpisu „%1“ nelze přečíst.").arg(jmeno));
    return kChyba;
  }
  f.close();
  Vypis vypis;
  try {
    vypis = PrectiVypis(data);
  } catch (const Chyba& chyba) {
    Pis(chyby, QStringLiteral("Soubor „%1“ nelze načíst jako bankovní výpis: %2 Databáze "
                              "zůstala beze změny.")
                   .arg(jmeno, chyba.text()));
    return kChyba;
  }

  SlozkaBezOkna otevrena;
  const QString proc = OtevriSlozkuBezOkna(otevrena, slozkaProgramu,
                                           QStringLiteral("Výpisy se k fakturám načítají"));
  if (!proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }
  VysledekImportu vysledek;
  try {
    vysledek = ImportujVypis(otevrena.spojeni, vypis, soubor.fileName());
  } catch (const Chyba& chyba) {
    Pis(chyby, QStringLiteral("Výpis „%1“ nebyl načten: %2 Databáze zůstala beze změny.")
                   .arg(jmeno, chyba.text()));
    return kChyba;
  }

  Pis(vystup, SouhrnImportu(vypis, vysledek));
  for (const ZpracovanyPohyb& z : vysledek.pohyby) {
    const QString radek = RadekPohybu(z);
    if (!radek.isEmpty()) Pis(vystup, radek);
  }
  if (vysledek.cekaNaRozhodnuti() > 0)
    Pis(vystup, QStringLiteral("Na rozhodnutí čeká pohybů: %1; přiřaďte je fakturám, nebo je "
                               "označte jako nesouvisející.")
                    .arg(vysledek.cekaNaRozhodnuti()));
  return kHotovo;
}

}  // namespace banka
