#include "cli/Argumenty.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

#include "cli/Cile.h"

namespace cli {

bool JeVolba(int argc, const char* const* argv, const QStringList& volby) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    for (const QString& v : volby) {
      const QByteArray volba = "--" + v.toUtf8();
      if (a == volba || a.startsWith(volba + '=')) return true;
    }
  }
  return false;
}

QString ChybaRoku(const QString& text, int& rok) {
  static const QRegularExpression ctyriCislice(QStringLiteral("^[0-9]{4}$"));
  if (!ctyriCislice.match(text).hasMatch())
    return QStringLiteral("„%1“ není rok (čtyři číslice).").arg(text);
  rok = text.toInt();
  return {};
}

ArgumentyPrikazu::ArgumentyPrikazu(const QString& jedna, const QString& rok, QString vystupJedne)
    : jedna_(jedna, {}, QStringLiteral("cislo")),
      rokVolba_(rok, {}, QStringLiteral("rok")),
      cil_(QStringLiteral("output"), {}, QStringLiteral("cesta")),
      prepsat_(QStringLiteral("force")),
      jednou_{jedna_, rokVolba_, cil_},
      vystupJedne_(std::move(vystupJedne)) {
  parser_.addOptions({jedna_, rokVolba_, cil_, prepsat_});
}

void ArgumentyPrikazu::pridej(const QCommandLineOption& volba, bool jenJednou) {
  parser_.addOption(volba);
  if (jenJednou) jednou_ << volba;
}

QString ArgumentyPrikazu::chybaArgumentu(const QStringList& argumenty) {
  if (!parser_.parse(argumenty)) {
    const QStringList nezname = parser_.unknownOptionNames();
    if (nezname.isEmpty()) return QStringLiteral("Přepínači chybí hodnota.");
    return QStringLiteral("Neznámý přepínač „%1%2“.")
        .arg(nezname.first().size() > 1 ? QStringLiteral("--") : QStringLiteral("-"),
             nezname.first());
  }
  if (!parser_.positionalArguments().isEmpty())
    return QStringLiteral("Nečekaný argument „%1“.").arg(parser_.positionalArguments()[0]);
  if (parser_.isSet(jedna_) == parser_.isSet(rokVolba_))
    return QStringLiteral("Zadejte buď --%1, nebo --%2.")
        .arg(jedna_.names()[0], rokVolba_.names()[0]);
  for (const QCommandLineOption& o : jednou_)
    if (parser_.values(o).size() > 1)
      return QStringLiteral("Přepínač --%1 je zadán víckrát.").arg(o.names()[0]);
  if (!parser_.isSet(cil_) || parser_.value(cil_).isEmpty())
    return QStringLiteral("Chybí --output %1.")
        .arg(parser_.isSet(jedna_) ? vystupJedne_ : QStringLiteral("SLOŽKA"));
  return {};
}

QString ArgumentyPrikazu::precti(const QStringList& argumenty,
                                 const std::function<QString()>& kontrola) {
  if (QString chyba = chybaArgumentu(argumenty); !chyba.isEmpty()) return chyba;
  if (kontrola)
    if (QString chyba = kontrola(); !chyba.isEmpty()) return chyba;
  if (parser_.isSet(rokVolba_))
    if (QString chyba = ChybaRoku(parser_.value(rokVolba_), rok_); !chyba.isEmpty()) return chyba;
  vystup_ = QFileInfo(parser_.value(cil_)).absoluteFilePath();
  return {};
}

QString ArgumentyPrikazu::chybaVystupu(const QString& druh) const {
  return ChybaVystupu(vystup_, jeJedna(), smiPrepsat(), druh);
}

}  // namespace cli
