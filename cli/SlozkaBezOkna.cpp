#include "cli/SlozkaBezOkna.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/Databaze.h"
#include "db/DatabazeServeru.h"
#include "settings/NastaveniDatabaze.h"

namespace cli {

namespace {
QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }
}  // namespace

QString OtevriSlozkuBezOkna(SlozkaBezOkna& o, const QString& slozkaProgramu,
                            const QString& coSeDela) {
  const QString slozka = QDir::cleanPath(slozkaProgramu) + QLatin1Char('/');
  const QString ini = slozka + QStringLiteral("Tarvion.ini");
  const QString databaze = slozka + QStringLiteral("Tarvion.mdb");
  if (!QFileInfo(ini).isFile())
    return QStringLiteral("Nebyl nalezen soubor nastavení „%1“ s údaji dodavatele.")
        .arg(cesta(ini));
  // An office's folder may name a shared database on a server instead of its own file.
  const TNastaveniDatabaze mistoDat = NacistNastaveniDatabaze(ini);
  const bool naServeru = mistoDat.druh == TNastaveniDatabaze::Druh::Server;
  if (!naServeru && !QFileInfo(databaze).isFile())
    return QStringLiteral("Nebyl nalezen soubor databáze „%1“.").arg(cesta(databaze));
  if (o.zamek.zamkni(QFile::encodeName(slozka).constData()) == ZamekSlozky::Vysledek::JinaKopie)
    return QStringLiteral(
               "Nad složkou „%1“ již běží program Tarvion. %2 jen tehdy, když je "
               "nikdo nemění: ukončete běžící program a spusťte příkaz znovu.")
        .arg(cesta(slozka), coSeDela);
  if (naServeru) {
    if (!db::PripojitServer(o.spojeni, RetezecPripojeni(mistoDat)))
      return QStringLiteral("Selhalo připojení k databázi na serveru: %1")
          .arg(o.spojeni.duvodNeotevreni());
    o.nastaveni = NacistNastaveni(ini);
    return {};
  }
  if (!db::PripojitDatabazi(o.spojeni, databaze)) {
    if (o.spojeni.bylaZaneprazdnena())
      return QStringLiteral("Soubor „%1“ nelze otevřít: %2 Zkuste to znovu, až ji uvolní.")
          .arg(cesta(databaze), o.spojeni.duvodNeotevreni());
    if (o.spojeni.vadilaVerze())
      return QStringLiteral("Soubor „%1“ nelze otevřít: %2")
          .arg(cesta(databaze), o.spojeni.duvodNeotevreni());
    return QStringLiteral("Soubor „%1“ nelze otevřít jako databázi programu Tarvion.")
        .arg(cesta(databaze));
  }
  o.nastaveni = NacistNastaveni(ini);
  return {};
}

}  // namespace cli
