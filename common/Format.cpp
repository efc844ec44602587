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

bool PrectiCislo(const QString& text, double& hodnota) {
  static const QRegularExpression prosty(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
  static const QRegularExpression vTisicich(
      QStringLiteral("^[+-]?\\d{1,3}([ \\x{00A0}\\x{202F}]\\d{3})+([.,]\\d*)?$"));
  const QString t = text.trimmed();
  if (!prosty.match(t).hasMatch() && !vTisicich.match(t).hasMatch()) return false;
  QString cislo = t;
  cislo.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).replace(u',', u'.');
  bool ok = false;
  const double v = QLocale::c().toDouble(cislo, &ok);
  if (!ok || !std::isfinite(v)) return false;
  hodnota = v;
  return true;
}

QString UryvekVstupu(const QString& text, int delka) {
  return text.size() <= delka ? text : text.left(delka) + QChar(0x2026);
}
