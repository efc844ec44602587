#include "documents/SepaQr.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <climits>

#include "common/Castka.h"
#include "documents/PlatebniQR.h"
#include "settings/Nastaveni.h"

namespace {

// The largest amount a code may ask for, 999,999,999.99, in ten-thousandths.
constexpr qint64 kNejvetsiCastka = 9'999'999'999'900;

// A text as one line a banking application shows: composed letters (a "č" typed as "c" and
// its caron is one character), every kind of blank or line break one space, control and
// formatting characters (NUL, soft hyphen, zero-width space) gone.
QString cistyText(const QString& text) {
  QString vysledek;
  for (const char32_t znak : text.normalized(QString::NormalizationForm_C).toUcs4()) {
    if (QChar::isSpace(znak)) {
      vysledek += u' ';
      continue;
    }
    switch (QChar::category(znak)) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Other_Surrogate:
      case QChar::Other_NotAssigned:
        break;
      default:
        vysledek += QString::fromUcs4(&znak, 1);
    }
  }
  return vysledek.simplified();
}

// The longest beginning of text of at most maxZnaku characters (code points) and maxBajtu
// bytes of UTF-8, cut between whole letters: a letter and its accents stay together.
QString zkrat(const QString& text, int maxZnaku, int maxBajtu) {
  QTextBoundaryFinder hranice(QTextBoundaryFinder::Grapheme, text);
  qsizetype konec = 0;
  int znaku = 0;
  int bajtu = 0;
  for (qsizetype dalsi = hranice.toNextBoundary(); dalsi > konec;
       dalsi = hranice.toNextBoundary()) {
    const QString pismeno = text.mid(konec, dalsi - konec);
    int z = 0;
    for (const QChar c : pismeno) z += c.isLowSurrogate() ? 0 : 1;
    const int b = int(pismeno.toUtf8().size());
    if (znaku + z > maxZnaku || bajtu + b > maxBajtu) break;
    znaku += z;
    bajtu += b;
    konec = dalsi;
  }
  QString vysledek = text.left(konec);
  while (vysledek.endsWith(u' ')) vysledek.chop(1);
  return vysledek;
}

// The BIC of the setting, when it has the form of one (8 or 11 letters and digits); a wrong
// one is left out rather than sent, since the bank finds the account by its IBAN.
QString platnyBIC(const QString& text) {
  static const QRegularExpression tvar(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
  QString bic = text;
  bic.remove(u' ');
  bic = bic.toUpper();
  return tvar.match(bic).hasMatch() ? bic : QString();
}

}  // namespace

QString SepaQR(const TNastaveni& n, const QVariant& castka, const QVariant& uhrada,
               const QString& mena, const QString& variabilniSymbol, const QString& zprava) {
  if (mena.trimmed().compare(QLatin1String("EUR"), Qt::CaseInsensitive) != 0) return {};
  if (castka.isNull()) return {};
  const auto celkem = Castka::zHodnoty(castka.toDouble());
  const auto zaplaceno = Castka::zHodnoty(uhrada.isNull() ? 0.0 : uhrada.toDouble());
  if (!celkem || !zaplaceno) return {};
  // Exact, and to the cent: a transfer in euros carries no smaller unit.
  const qint64 zbyva = (*celkem - *zaplaceno).zaokrouhlena(-2).desetitisiciny();
  if (zbyva <= 0 || zbyva > kNejvetsiCastka) return {};
  const QString iban = IBANUctu(n);
  if (iban.isEmpty()) return {};
  const QString jmeno = zkrat(cistyText(n.NazevSubjektu), 70, INT_MAX);
  // The name is the one line the payer checks against the invoice; none, no code.
  if (jmeno.isEmpty()) return {};

  // Always two decimals: a fixed form every reader takes, and the amount as printed.
  const qint64 centy = zbyva / 100;
  const QString castkaText =
      QString::number(centy / 100) + u'.' + QString::number(centy % 100).rightJustified(2, u'0');

  QStringList radky = {QStringLiteral("BCD"),
                       QStringLiteral("002"),
                       QStringLiteral("1"),
                       QStringLiteral("SCT"),
                       platnyBIC(n.BIC),
                       jmeno,
                       iban,
                       "EUR" + castkaText,
                       QString(),   // purpose
                       QString()};  // creditor reference: the symbol goes into the text

  QStringList casti;
  const QString vs = cistyText(variabilniSymbol);
  if (!vs.isEmpty()) casti << "VS " + vs;
  const QString msg = cistyText(zprava);
  if (!msg.isEmpty()) casti << msg;
  // Letters of more than one byte could take the text past the code's size; it is cut to fit.
  const int bezTextu = int((radky.join(u'\n') + u'\n').toUtf8().size());
  const QString text = zkrat(casti.join(u' '), 140, kSepaQRNejvicBajtu - bezTextu);
  if (!text.isEmpty()) radky << text;
  while (radky.last().isEmpty()) radky.removeLast();
  return radky.join(u'\n');
}
