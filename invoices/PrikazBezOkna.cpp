/*
 * Holds the shared steps of the windowless commands: argument and output checks, opening the
 * program folder under a lock with its database and settings, and progress output. Every check
 * returns an empty string on success or a Czech reason, so a caller can stop at the first
 * non-empty one. OtevriSlozkuBezOkna fills its SlozkaBezOkna completely only when it returns
 * empty. PrubehNaVystup keeps only the last count and percent between calls, and zastav uses them
 * to close an unfinished terminal line.
 */
#include "invoices/PrikazBezOkna.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

#include "common/UlozeniSouboru.h"
#include "db/Databaze.h"

namespace {
// Paths in messages are shown with the platform's own separators.
QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }
}  // namespace

void Pis(std::FILE* kam, const QString& text, bool radek) {
  const QByteArray b = (radek ? text + QLatin1Char('\n') : text).toUtf8();
  std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), kam);
  std::fflush(kam);
}

QString ChybaArgumentu(QCommandLineParser& parser, const QStringList& argumenty,
                       const QCommandLineOption& jedna, const QCommandLineOption& rok,
                       const QCommandLineOption& cil,
                       const QList<const QCommandLineOption*>& jednou, const QString& vystupJedne) {
  // The code treats an empty list of unknown names as an option that lacks its value. A one-letter
  // name gets one dash and a longer one two, so "x" prints -x and "foo" prints --foo.
  if (!parser.parse(argumenty)) {
    const QStringList nezname = parser.unknownOptionNames();
    if (nezname.isEmpty()) return QStringLiteral("Přepínači chybí hodnota.");
    return QStringLiteral("Neznámý přepínač „%1%2“.")
        .arg(nezname.first().size() > 1 ? QStringLiteral("--") : QStringLiteral("-"),
             nezname.first());
  }
  if (!parser.positionalArguments().isEmpty())
    return QStringLiteral("Nečekaný argument „%1“.").arg(parser.positionalArguments()[0]);
  // Exactly one of the two must be given: setting both or neither compares equal and is refused.
  if (parser.isSet(jedna) == parser.isSet(rok))
    return QStringLiteral("Zadejte buď --%1, nebo --%2.").arg(jedna.names()[0], rok.names()[0]);
  // values() has one entry per occurrence, so a repeated option is caught even when both values
  // are the same.
  for (const QCommandLineOption* o : jednou)
    if (parser.values(*o).size() > 1)
      return QStringLiteral("Přepínač --%1 je zadán víckrát.").arg(o->names()[0]);
  // An --output given as an empty string counts as missing. The hint names a file for one invoice
  // and a folder for a year.
  if (!parser.isSet(cil) || parser.value(cil).isEmpty())
    return QStringLiteral("Chybí --output %1.")
        .arg(parser.isSet(jedna) ? vystupJedne : QStringLiteral("SLOŽKA"));
  return {};
}

QString ChybaRoku(const QString& text, int& rok) {
  // Only exactly four digits pass, so "0000" is accepted and the year is not range-checked. rok is
  // written only on success.
  static const QRegularExpression ctyriCislice(QStringLiteral("^[0-9]{4}$"));
  if (!ctyriCislice.match(text).hasMatch())
    return QStringLiteral("„%1“ není rok (čtyři číslice).").arg(text);
  rok = text.toInt();
  return {};
}

QString ChybaCile(const QString& soubor, const bool smiPrepsat, const QString& druh) {
  const QFileInfo info(soubor);
  // Only the parent folder must exist, not the file itself.
  if (!info.absoluteDir().exists())
    return QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(info.absolutePath()));
  if (info.isDir())
    return QStringLiteral("„%1“ je složka; zadejte jméno souboru %2.").arg(cesta(soubor), druh);
  QString duvod;
  // This comes before the existence test, so a path that cannot be written is refused even with
  // --force.
  if (!LzeZapsatNa(soubor, &duvod)) return duvod;
  // A link to nowhere counts too: writing would create its target.
  if ((info.exists() || info.isSymLink()) && !smiPrepsat)
    return QStringLiteral("Soubor „%1“ již existuje. Přepíšete ho přepínačem --force.")
        .arg(cesta(soubor));
  return {};
}

QString ChybaVystupu(const QString& vystup, const bool jedenSoubor, const bool smiPrepsat,
                     const QString& druh) {
  // For one document the output is a file. For a year it only has to be an existing folder, whose
  // single files ChybaCilu checks.
  if (jedenSoubor) return ChybaCile(vystup, smiPrepsat, druh);
  if (!QFileInfo(vystup).isDir())
    return QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(vystup));
  return {};
}

QString ChybaCilu(const QString& slozka, const QStringList& soubory, const bool smiPrepsat) {
  if (!QFileInfo(slozka).isDir())
    return QStringLiteral("Složka „%1“ neexistuje.").arg(cesta(slozka));
  // Every name already taken, dangling links included, is counted, and the first is kept for the
  // message. A taken file that cannot be written returns at once, even with --force. For example,
  // with three of ten files present and no --force, the message says 3 and names the first found.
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

QString OtevriSlozkuBezOkna(SlozkaBezOkna& o, const QString& slozkaProgramu,
                            const QString& coSeDela) {
  // cleanPath drops any trailing separator, so exactly one slash is appended before the file
  // names.
  const QString slozka = QDir::cleanPath(slozkaProgramu) + QLatin1Char('/');
  const QString ini = slozka + QStringLiteral("Tarvion.ini");
  const QString databaze = slozka + QStringLiteral("Tarvion.mdb");
  if (!QFileInfo(ini).isFile())
    return QStringLiteral("Nebyl nalezen soubor nastavení „%1“ s údaji dodavatele.")
        .arg(cesta(ini));
  if (!QFileInfo(databaze).isFile())
    return QStringLiteral("Nebyl nalezen soubor databáze „%1“.").arg(cesta(databaze));
  // The lock is taken before the database is opened. Only a running copy is refused here; any
  // other result of zamkni lets the opening go on.
  if (o.zamek.zamkni(QFile::encodeName(slozka).constData()) == ZamekSlozky::Vysledek::JinaKopie)
    return QStringLiteral(
               "Nad složkou „%1“ již běží program Tarvion. %2 jen tehdy, když je "
               "nikdo nemění: ukončete běžící program a spusťte příkaz znovu.")
        .arg(cesta(slozka), coSeDela);
  // Busy and version failures pass on the connection's own reason; any other failure gets a
  // generic sentence.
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
  // Settings are read only after the database opened, so nastaveni is filled only on an empty
  // return.
  o.nastaveni = NacistNastaveni(ini);
  return {};
}

// terminal_ picks the format: a terminal gets one line rewritten in place, while a file or pipe
// gets separate lines.
PrubehNaVystup::PrubehNaVystup(std::FILE* vystup, int celkem)
    : vystup_(vystup), celkem_(celkem), terminal_(isatty(fileno(vystup)) == 1) {}

void PrubehNaVystup::hotovo(int hotovo) {
  posledni_ = hotovo;
  const QString stav = QStringLiteral("%1/%2").arg(hotovo).arg(celkem_);
  if (terminal_) {
    // The carriage return rewrites the line on each call; only the final count ends it with a
    // newline.
    Pis(vystup_, QLatin1Char('\r') + stav, hotovo == celkem_);
    return;
  }
  // The multiplication is done in 64 bits to avoid overflow. With celkem 400, hotovo 1 prints
  // because posledniProcento_ starts at -1, hotovo 2 and 3 stay at 0 % and print nothing, and
  // hotovo 4 reaches 1 % and prints.
  const int procento = static_cast<int>(qint64(hotovo) * 100 / celkem_);
  if (procento != posledniProcento_ || hotovo == celkem_) Pis(vystup_, stav);
  posledniProcento_ = procento;
}

void PrubehNaVystup::zastav() {
  // The unfinished terminal line is ended with a newline. This is skipped when the last count was
  // complete, since that line already ended, or when it was zero.
  if (terminal_ && posledni_ > 0 && posledni_ < celkem_) Pis(vystup_, QString());
}
