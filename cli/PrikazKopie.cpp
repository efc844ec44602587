#include "cli/PrikazKopie.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "cli/Argumenty.h"
#include "cli/KodUkonceni.h"
#include "cli/Vystup.h"
#include "common/ZamekSlozky.h"
#include "db/Databaze.h"
#include "db/DatabazeServeru.h"
#include "db/KopieDatabaze.h"
#include "db/Pripojeni.h"

namespace cli {

namespace {

const QString kNavod = QStringLiteral(
    "Použití: Tarvion --copy-to ADRESA, např. Tarvion --copy-to "
    "postgresql://uzivatel@server/faktury");

QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

// The folder's database under the folder lock, upgraded as the window would; no settings are
// needed, so a folder with only Tarvion.mdb copied into it will do. Empty when open.
QString otevriZdroj(ZamekSlozky& zamek, db::Pripojeni& pripojeni, const QString& slozkaDat) {
  const QString slozka = QDir::cleanPath(slozkaDat) + QLatin1Char('/');
  const QString databaze = slozka + QStringLiteral("Tarvion.mdb");
  if (!QFileInfo(databaze).isFile())
    return QStringLiteral("Nebyl nalezen soubor databáze „%1“.").arg(cesta(databaze));
  if (zamek.zamkni(QFile::encodeName(slozka).constData()) == ZamekSlozky::Vysledek::JinaKopie)
    return QStringLiteral(
               "Nad složkou „%1“ již běží program Tarvion. Faktury se kopírují jen tehdy, "
               "když je nikdo nemění: ukončete běžící program a spusťte příkaz znovu.")
        .arg(cesta(slozka));
  if (!db::PripojitDatabazi(pripojeni, databaze))
    return QStringLiteral("Soubor „%1“ nelze otevřít: %2")
        .arg(cesta(databaze), pripojeni.duvodNeotevreni());
  return {};
}

}  // namespace

bool JePrikazKopie(int argc, const char* const* argv) {
  return JeVolba(argc, argv, {QStringLiteral("copy-to")});
}

int SpustPrikazKopie(const QStringList& argumenty, const QString& slozkaDat, std::FILE* vystup,
                     std::FILE* chyby) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption kopie(QStringLiteral("copy-to"), {}, QStringLiteral("ADRESA"));
  parser.addOption(kopie);
  if (!parser.parse(argumenty)) {
    // Qt's own text would be English.
    const QStringList nezname = parser.unknownOptionNames();
    Pis(chyby, (nezname.isEmpty()
                    ? QStringLiteral("Přepínač „--copy-to“ potřebuje adresu databáze na serveru.")
                    : QStringLiteral("Neznámý přepínač „--%1“.").arg(nezname.first())) +
                   QLatin1Char('\n') + kNavod);
    return kPouziti;
  }
  // "--copy-to --force" would take the option for the address.
  if (!parser.positionalArguments().isEmpty() || parser.values(kopie).size() != 1 ||
      parser.value(kopie).trimmed().isEmpty() || parser.value(kopie).startsWith(QLatin1Char('-'))) {
    Pis(chyby, kNavod);
    return kPouziti;
  }

  ZamekSlozky zamek;
  db::Pripojeni zdroj;
  const QString proc = otevriZdroj(zamek, zdroj, slozkaDat);
  if (!proc.isEmpty()) {
    Pis(chyby, proc);
    return kChyba;
  }
  db::Pripojeni server;
  if (!db::PripojitServer(server, parser.value(kopie))) {
    Pis(chyby, server.duvodNeotevreni());
    return kChyba;
  }

  // A copy that ends within a second says only its result.
  QElapsedTimer hodiny;
  hodiny.start();
  PrubehNaVystup prubeh(vystup);
  bool hlasi = false;
  db::PoctyKopie pocty;
  const QString chyba =
      db::ZkopirujNaServer(zdroj, server, pocty, [&](qint64 hotovo, qint64 celkem) {
        hlasi = hlasi || hodiny.elapsed() > 1000;
        if (hlasi) prubeh.hotovo(int(hotovo), int(celkem));
      });
  if (!chyba.isEmpty()) {
    if (hlasi) prubeh.zastav();
    Pis(chyby, chyba);
    return kChyba;
  }
  if (pocty.vypisu == 0 && pocty.pohybu == 0)
    Pis(vystup, QStringLiteral("Zkopírováno %1 faktur a %2 položek na server; součty souhlasí.")
                    .arg(pocty.faktur)
                    .arg(pocty.polozek));
  else
    Pis(vystup, QStringLiteral("Zkopírováno %1 faktur, %2 položek, %3 výpisů a %4 pohybů na "
                               "server; součty souhlasí.")
                    .arg(pocty.faktur)
                    .arg(pocty.polozek)
                    .arg(pocty.vypisu)
                    .arg(pocty.pohybu));
  return kHotovo;
}

}  // namespace cli
