#include "settings/NastaveniDatabaze.h"

#include <QStringList>

#include "settings/IniSoubor.h"

namespace {
const QString kSekce = QStringLiteral("Databaze");
const QString kDruh = QStringLiteral("Druh");
const QString kServer = QStringLiteral("Server");
const QString kPort = QStringLiteral("Port");
const QString kDatabaze = QStringLiteral("Databaze");
const QString kUzivatel = QStringLiteral("Uzivatel");
constexpr int kVychoziPort = 5432;

TNastaveniDatabaze::Druh prectiDruh(const IniSoubor& ini) {
  return ini.cti(kSekce, kDruh, QString()).compare(QStringLiteral("Server"), Qt::CaseInsensitive) ==
                 0
             ? TNastaveniDatabaze::Druh::Server
             : TNastaveniDatabaze::Druh::Soubor;
}

int prectiPort(const IniSoubor& ini) {
  const int port = ini.ctiCislo(kSekce, kPort, kVychoziPort);
  return port >= 1 && port <= 65535 ? port : kVychoziPort;
}
}  // namespace

TNastaveniDatabaze NacistNastaveniDatabaze(const QString& soubor) {
  const IniSoubor ini = IniSoubor::nacti(soubor);
  TNastaveniDatabaze n;
  n.druh = prectiDruh(ini);
  n.Server = ini.cti(kSekce, kServer, QString());
  n.Port = prectiPort(ini);
  n.Databaze = ini.cti(kSekce, kDatabaze, QString());
  n.Uzivatel = ini.cti(kSekce, kUzivatel, QString());
  return n;
}

void UlozitNastaveniDatabaze(const QString& soubor, const TNastaveniDatabaze& n) {
  // Built in memory and replaced at once, so a failure writes no key.
  IniSoubor ini = IniSoubor::nactiKZapisu(soubor);
  // A hand-written "server" or a port of "0x1539" stays as the user spelled it while it
  // still says the same.
  if (ini.cti(kSekce, kDruh, QString()).isEmpty() || prectiDruh(ini) != n.druh)
    ini.zapis(kSekce, kDruh,
              n.druh == TNastaveniDatabaze::Druh::Server ? QStringLiteral("Server")
                                                         : QStringLiteral("Soubor"));
  ini.zapis(kSekce, kServer, n.Server);
  if (ini.cti(kSekce, kPort, QString()).isEmpty() || prectiPort(ini) != n.Port)
    ini.zapisCislo(kSekce, kPort, n.Port);
  ini.zapis(kSekce, kDatabaze, n.Databaze);
  ini.zapis(kSekce, kUzivatel, n.Uzivatel);
  ini.uloz(soubor);
}

QString HodnotaPripojeni(const QString& hodnota) {
  QString vysledek = QStringLiteral("'");
  for (const QChar znak : hodnota) {
    if (znak == QLatin1Char('\'') || znak == QLatin1Char('\\')) vysledek += QLatin1Char('\\');
    vysledek += znak;
  }
  return vysledek + QLatin1Char('\'');
}

QString RetezecPripojeni(const TNastaveniDatabaze& n) {
  QStringList casti;
  const auto pridej = [&casti](const char* klic, const QString& hodnota) {
    if (!hodnota.isEmpty())
      casti << QString::fromLatin1(klic) + QLatin1Char('=') + HodnotaPripojeni(hodnota);
  };
  pridej("host", n.Server);
  pridej("port", QString::number(n.Port));
  pridej("dbname", n.Databaze);
  pridej("user", n.Uzivatel);
  return casti.join(QLatin1Char(' '));
}
