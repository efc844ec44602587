#include "cli/Cile.h"

#include <QDir>
#include <QFileInfo>

#include "common/UlozeniSouboru.h"

namespace cli {

namespace {
QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }
}  // namespace

QString ChybaCile(const QString& soubor, const bool smiPrepsat, const QString& druh) {
  const QFileInfo info(soubor);
  if (!info.absoluteDir().exists())
    return QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(info.absolutePath()));
  if (info.isDir())
    return QStringLiteral("„%1“ je složka; zadejte jméno souboru %2.").arg(cesta(soubor), druh);
  QString duvod;
  if (!LzeZapsatNa(soubor, &duvod)) return duvod;
  // A link to nowhere counts too: writing would create its target.
  if ((info.exists() || info.isSymLink()) && !smiPrepsat)
    return QStringLiteral("Soubor „%1“ již existuje. Přepíšete ho přepínačem --force.")
        .arg(cesta(soubor));
  return {};
}

QString ChybaVystupu(const QString& vystup, const bool jedenSoubor, const bool smiPrepsat,
                     const QString& druh) {
  if (jedenSoubor) return ChybaCile(vystup, smiPrepsat, druh);
  if (!QFileInfo(vystup).isDir())
    return QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(vystup));
  return {};
}

QString ChybaCilu(const QString& slozka, const QStringList& soubory, const bool smiPrepsat) {
  if (!QFileInfo(slozka).isDir())
    return QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(slozka));
  int existuje = 0;
  QString prvni;
  for (const QString& s : soubory) {
    const QFileInfo info(s);
    if (!info.exists() && !info.isSymLink()) continue;
    QString duvod;
    if (!LzeZapsatNa(s, &duvod)) return duvod;
    if (existuje++ == 0) prvni = info.fileName();
  }
  if (existuje && !smiPrepsat)
    return QStringLiteral(
               "Ve složce „%1“ již existuje %2 ze souborů, které by se uložily (např. „%3“). "
               "Přepíšete je přepínačem --force.")
        .arg(cesta(slozka))
        .arg(existuje)
        .arg(prvni);
  return {};
}

}  // namespace cli
