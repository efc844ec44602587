#include "cli/PrikazZalohy.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include "cli/Argumenty.h"
#include "cli/KodUkonceni.h"
#include "cli/Vystup.h"
#include "common/UlozeniSouboru.h"
#include "db/Pripojeni.h"
#include "settings/NastaveniDatabaze.h"

namespace cli {

namespace {
QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }
}  // namespace

bool JePrikazZalohy(int argc, const char* const* argv) {
  return JeVolba(argc, argv, {QStringLiteral("backup")});
}

int SpustPrikazZalohy(const QStringList& argumenty, const QString& slozkaDat, std::FILE* vystup,
                      std::FILE* chyby) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption zaloha(QStringLiteral("backup"), {}, QStringLiteral("SOUBOR"));
  const QCommandLineOption prepsat(QStringLiteral("force"));
  parser.addOption(zaloha);
  parser.addOption(prepsat);
  if (!parser.parse(argumenty)) {
    Pis(chyby, parser.errorText());
    return kPouziti;
  }
  if (!parser.positionalArguments().isEmpty() || parser.values(zaloha).size() != 1 ||
      parser.value(zaloha).isEmpty()) {
    Pis(chyby, QStringLiteral("Použití: Tarvion --backup SOUBOR [--force]"));
    return kPouziti;
  }
  const QString cil = QFileInfo(parser.value(zaloha)).absoluteFilePath();
  QString proc;
  if (!LzeZapsatNa(cil, &proc)) {
    Pis(chyby, proc);
    return kChyba;
  }
  if (QFileInfo::exists(cil) && !parser.isSet(prepsat)) {
    Pis(chyby,
        QStringLiteral("Soubor „%1“ už existuje; přepíše ho až přepínač --force.").arg(cesta(cil)));
    return kChyba;
  }
  // A folder working on a server may still hold an old file: backing that up would look
  // like a backup of the invoices and not be one.
  const QString ini = QDir(slozkaDat).filePath(QStringLiteral("Tarvion.ini"));
  if (NacistNastaveniDatabaze(ini).druh == TNastaveniDatabaze::Druh::Server) {
    Pis(chyby, QStringLiteral("Faktury jsou podle „%1“ v databázi na serveru; tu zálohuje "
                              "správce serveru nástroji PostgreSQL (např. pg_dump). Příkaz "
                              "--backup zálohuje jen místní soubor databáze.")
                   .arg(cesta(ini)));
    return kChyba;
  }
  const QString databaze = QDir(slozkaDat).filePath(QStringLiteral("Tarvion.mdb"));
  if (!QFileInfo(databaze).isFile()) {
    Pis(chyby, QStringLiteral("Nebyl nalezen soubor databáze „%1“.").arg(cesta(databaze)));
    return kChyba;
  }
  // No folder lock: the backup is what may run while the window works.
  db::Pripojeni pripojeni;
  if (!pripojeni.otevri(databaze)) {
    Pis(chyby, QStringLiteral("Soubor „%1“ nelze otevřít: %2")
                   .arg(cesta(databaze), pripojeni.duvodNeotevreni()));
    return kChyba;
  }
  try {
    pripojeni.spojeni().zalohuj(cil);
  } catch (const db::ChybaDatabaze& e) {
    Pis(chyby, e.text());
    return kChyba;
  }
  Pis(vystup, QStringLiteral("Databáze „%1“ zálohována do „%2“.").arg(cesta(databaze), cesta(cil)));
  return kHotovo;
}

}  // namespace cli
