#include "banka/PrikazVypisu.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "banka/ImportVypisu.h"
#include "banka/Vypis.h"
#include "cli/Argumenty.h"
#include "cli/KodUkonceni.h"
#include "cli/SlozkaBezOkna.h"
#include "cli/Vystup.h"
#include "common/Chyba.h"
#include "common/Format.h"

namespace banka {

namespace {

QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

QString penize(Castka c, const QString& mena) { return c.text() + u' ' + mena; }

// "15.3.2024  1 500,00 CZK  VS 20240099  Novák s.r.o. 123-456/0300": what the user needs to
// find the payment in the bank and the invoice it belongs to.
QString popisPohybu(const ZpracovanyPohyb& z) {
  QStringList casti{FormatDatum(z.pohyb.datum), penize(z.pohyb.castka, z.pohyb.mena)};
  casti << (z.pohyb.variabilniSymbol.isEmpty() ? QStringLiteral("bez VS")
                                               : QStringLiteral("VS ") + z.pohyb.variabilniSymbol);
  const QString protistrana =
      QStringList{z.pohyb.nazevProtiuctu.trimmed(), z.pohyb.protiucet.trimmed()}
          .filter(QRegularExpression(QStringLiteral("\\S")))
          .join(u' ');
  if (!protistrana.isEmpty()) casti << protistrana;
  if (!z.pohyb.zprava.trimmed().isEmpty())
    casti << QStringLiteral("„%1“").arg(z.pohyb.zprava.trimmed());
  return casti.join(QStringLiteral("  "));
}

// A line for each movement the user should know about: the partial and over payments, and
// those that wait for a decision.
QString radekPohybu(const ZpracovanyPohyb& z) {
  const QString mena = z.pohyb.mena;
  switch (z.stav) {
    case StavPohybu::Castecne:
      return QStringLiteral("  částečně uhrazena %1: %2, zbývá uhradit %3")
          .arg(z.cisloFaktury, popisPohybu(z), penize(z.rozdil.value_or(Castka()), mena));
    case StavPohybu::Preplatek:
      return QStringLiteral("  přeplacena %1: %2, přeplatek %3")
          .arg(z.cisloFaktury, popisPohybu(z), penize(z.rozdil.value_or(Castka()), mena));
    case StavPohybu::Nejednoznacne:
      return QStringLiteral("  nejednoznačný: %1 (hodí se faktury %2)")
          .arg(popisPohybu(z), z.kandidati.join(QStringLiteral(", ")));
    case StavPohybu::Nesparovano:
      return (z.pohyb.storno ? QStringLiteral("  storno: ") : QStringLiteral("  nespárovaný: ")) +
             popisPohybu(z);
    default:
      return {};
  }
}

QString souhrn(const Vypis& vypis, const VysledekImportu& v) {
  QString hlavicka = QStringLiteral("Výpis");
  if (!vypis.cislo.trimmed().isEmpty()) hlavicka += u' ' + vypis.cislo.trimmed();
  if (vypis.datum.isValid()) hlavicka += QStringLiteral(" z ") + FormatDatum(vypis.datum);
  if (!vypis.ucet.trimmed().isEmpty())
    hlavicka += QStringLiteral(" (účet %1)").arg(vypis.ucet.trimmed());
  QString text = QStringLiteral(
                     "%1: nových pohybů %2, uhrazeno faktur %3, částečně %4, s přeplatkem %5, "
                     "nespárováno %6, nejednoznačně %7, odchozích %8, již načteno %9.")
                     .arg(hlavicka)
                     .arg(v.pocetNovych())
                     .arg(v.pocet(StavPohybu::Uhrazeno))
                     .arg(v.pocet(StavPohybu::Castecne))
                     .arg(v.pocet(StavPohybu::Preplatek))
                     .arg(v.pocet(StavPohybu::Nesparovano) - v.storna)
                     .arg(v.pocet(StavPohybu::Nejednoznacne))
                     .arg(v.pocet(StavPohybu::Odchozi))
                     .arg(v.jizNacteno);
  if (v.storna > 0) text += QStringLiteral(" Storno pohybů: %1.").arg(v.storna);
  if (v.pocetNovych() == 0) text += QStringLiteral(" Nic se nezměnilo.");
  return text;
}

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
  if (!parser.parse(argumenty)) {
    Pis(chyby, parser.errorText());
    return kPouziti;
  }
  if (!parser.positionalArguments().isEmpty() || parser.values(volba).size() != 1 ||
      parser.value(volba).isEmpty()) {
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

  Pis(vystup, souhrn(vypis, vysledek));
  for (const ZpracovanyPohyb& z : vysledek.pohyby) {
    const QString radek = radekPohybu(z);
    if (!radek.isEmpty()) Pis(vystup, radek);
  }
  if (vysledek.cekaNaRozhodnuti() > 0)
    Pis(vystup, QStringLiteral("Na rozhodnutí čeká pohybů: %1; přiřaďte je fakturám, nebo je "
                               "označte jako nesouvisející.")
                    .arg(vysledek.cekaNaRozhodnuti()));
  return kHotovo;
}

}  // namespace banka
