#include "common/Format.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
const QLocale& cesky() {
  static const QLocale l(QLocale::Czech, QLocale::CzechRepublic);
  return l;
}
}  // namespace

QString FormatPenize(double hodnota) { return cesky().toString(hodnota, 'f', 2); }

QString FormatPenizeBezOddelovace(double hodnota) {
  return QString::number(hodnota, 'f', 2).replace(u'.', u',');
}

QString FormatDatum(const QDate& datum) {
  return datum.isValid() ? datum.toString("d.M.yyyy") : QString();
}

QString FormatDatumDvoumistne(const QDate& datum) {
  return datum.isValid() ? datum.toString("dd.MM.yyyy") : QString();
}

QString FormatCislo(double hodnota) {
  QString t = QString::number(hodnota, 'g', 15);
  return t.replace(u'.', u',');
}

bool PrectiCislo(const QString& text, double& hodnota, QString* duvod) {
  // [0-9], not \d: other scripts' digits are not a Czech number.
  static const QRegularExpression carkou(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
  static const QRegularExpression teckou(QStringLiteral("^[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+)$"));
  static const QRegularExpression mezerami(
      QStringLiteral("^[+-]?[0-9]{1,3}([ \\x{00A0}\\x{202F}][0-9]{3})+([.,][0-9]*)?$"));
  // A group that starts with 0 is no thousands group: "0.125" is a fraction.
  static const QRegularExpression teckami(
      QStringLiteral("^[+-]?[1-9][0-9]{0,2}(\\.[0-9]{3})+(,[0-9]*)?$"));
  static const QRegularExpression nejasne(QStringLiteral("^[+-]?[1-9][0-9]{0,2}\\.[0-9]{3}$"));

  const QString t = text.trimmed();
  auto odmitni = [&](const QString& zprava) {
    if (duvod) *duvod = zprava;
    return false;
  };
  auto neplatne = [&] {
    return odmitni(QStringLiteral("„%1“ není platné číslo.").arg(UryvekVstupu(text)));
  };

  if (nejasne.match(t).hasMatch()) {
    QString desetinne = t;
    desetinne.replace(u'.', u',');
    while (desetinne.endsWith(u'0') && !desetinne.endsWith(QStringLiteral(",0"))) desetinne.chop(1);
    QString tisice = t;
    tisice.replace(u'.', u' ');
    return odmitni(QStringLiteral("„%1“ není jednoznačné: desetinnou část oddělte čárkou (%2), "
                                  "tisíce mezerou (%3).")
                       .arg(UryvekVstupu(t), desetinne, tisice));
  }
  QString cislo = t;
  if (teckami.match(t).hasMatch()) {
    cislo.remove(u'.');
  } else if (!carkou.match(t).hasMatch() && !teckou.match(t).hasMatch() &&
             !mezerami.match(t).hasMatch()) {
    return neplatne();
  }
  cislo.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).replace(u',', u'.');
  bool ok = false;
  const double v = QLocale::c().toDouble(cislo, &ok);
  if (!ok || !std::isfinite(v)) return neplatne();
  hodnota = v;
  return true;
}

QString UryvekVstupu(const QString& text, int delka) {
  return text.size() <= delka ? text : text.left(delka) + QChar(0x2026);
}
