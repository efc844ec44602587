// A memo's text with its "[...]" expressions replaced by their values, with the format tags
// that may close an expression ("#n", "#d", "#b").
#include <QStringList>
#include <optional>

#include "report/Vyraz.h"
#include "report/VyrazHodnoty.h"
#include "report/VyrazTokeny.h"

namespace report {

namespace {

using namespace jazyk;

void preskocUvozene(const QString& text, qsizetype& j) {
  const qsizetype konec = text.indexOf(text.at(j), j + 1);
  j = konec < 0 ? text.size() : konec;
}

// Index of the "]" closing the "[" at `zacatek`: nested brackets count, and brackets inside
// 'texts' or "names" are text. -1 when there is none.
qsizetype konecZavorky(const QString& text, qsizetype zacatek) {
  int hloubka = 0;
  for (qsizetype j = zacatek; j < text.size(); ++j) {
    const QChar c = text.at(j);
    if (c == u'\'' || c == u'"') {
      preskocUvozene(text, j);
      if (j >= text.size()) return -1;
    } else if (c == u'[') {
      ++hloubka;
    } else if (c == u']' && --hloubka == 0) {
      return j;
    }
  }
  return -1;
}

// The format tag that may close an expression: "[<x> #n%2.2f]", "[Date #ddd.mm.yyyy]",
// "[<b> #bNe,Ano]". A "#" right after a name ("Page#") or before a digit ('a'#13) is no tag.
qsizetype znackaFormatu(const QString& obsah) {
  int hloubka = 0;
  for (qsizetype j = 0; j < obsah.size(); ++j) {
    const QChar c = obsah.at(j);
    if (c == u'\'' || c == u'"') {
      preskocUvozene(obsah, j);
    } else if (c == u'(' || c == u'[') {
      ++hloubka;
    } else if (c == u')' || c == u']') {
      --hloubka;
    } else if (c == u'#' && hloubka == 0 && j + 1 < obsah.size() &&
               QStringLiteral("nNdDbB").contains(obsah.at(j + 1)) &&
               (j == 0 || !(pokracujeNazev(obsah.at(j - 1)) || obsah.at(j - 1) == u'#'))) {
      return j;
    }
  }
  return -1;
}

}  // namespace

QString RozvinText(const QString& text, KontextVyrazu& kontext, const FormatZobrazeni& format) {
  QString vysledek;
  qsizetype i = 0;
  for (;;) {
    const qsizetype zacatek = text.indexOf(u'[', i);
    if (zacatek < 0) break;
    vysledek += QStringView(text).mid(i, zacatek - i);
    const qsizetype konec = konecZavorky(text, zacatek);
    if (konec < 0)
      throw ChybaVyrazu(QStringLiteral("Chybí „]“ k „[“ na znaku %1 textu %2.")
                            .arg(QString::number(zacatek + 1), citace(text)));
    QString obsah = text.mid(zacatek + 1, konec - zacatek - 1);
    FormatZobrazeni pouzity = format;
    std::optional<QStringList> logicke;
    const qsizetype znacka = znackaFormatu(obsah);
    if (znacka >= 0) {
      const QChar druh = obsah.at(znacka + 1).toLower();
      const QString vzor = obsah.mid(znacka + 2);
      obsah.truncate(znacka);
      if (druh == u'b') {
        const qsizetype carka = vzor.indexOf(u',');
        if (carka < 0)
          throw ChybaVyrazu(QStringLiteral("Značka „#b“ potřebuje dva texty oddělené čárkou, "
                                           "ne %1.")
                                .arg(citace(vzor)));
        logicke = QStringList{vzor.left(carka), vzor.mid(carka + 1)};
      } else {
        pouzity.druh = druh == u'n' ? FormatZobrazeni::Druh::Cislo : FormatZobrazeni::Druh::Datum;
        pouzity.vzor = vzor;
      }
    }
    const Vyraz vyraz = Vyraz::preloz(obsah);
    const QVariant hodnota = vyraz.vyhodnot(kontext);
    if (logicke) {
      try {
        vysledek += logicke->at(naLogickou(hodnota) ? 1 : 0);
      } catch (const ChybaHodnoty& c) {
        chybaVe(obsah, c.proc, 0);
      }
    } else {
      vysledek += NaText(hodnota, pouzity);
    }
    i = konec + 1;
  }
  vysledek += QStringView(text).mid(i);
  return vysledek;
}

}  // namespace report
