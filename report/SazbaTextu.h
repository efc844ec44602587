#pragma once
// A memo's text broken into lines and placed in its box with the faces' design widths.
#include <QRectF>
#include <QString>
#include <memory>

#include "report/Sablona.h"
#include "report/Strana.h"

namespace report {

// The lines of a text at a width: glyph runs with x from the line's left end and y from
// the first baseline.
struct RadkyTextu {
  std::vector<BehTextu> behy;
  std::vector<double> sirkyRadku;  // width of each line without its trailing blanks
  std::vector<int> radekBehu;      // the line of each run
  double vyskaRadku = 0;           // baseline to baseline
  double vzestup = 0, sestup = 0;  // of the memo's face, in millimetres
  double velikost = 0;             // the em in millimetres
  int radku = 0;
  QString text;  // what was broken into the lines
  // The height of the lines with the memo's gaps above and below.
  double vyska(const Objekt& objekt) const;
};

class Rez;

// Breaks the text (lines parted by '\n') at the box's inner width when the memo wraps;
// a character the face lacks comes from the stand-in face. rez is the memo's face
// (Pisma::pro of its font), passed in so that a long report looks it up once.
RadkyTextu rozlamText(const QString& text, const Objekt& objekt, double sirkaBoxu, Rez& rez);

// Places the lines in the box by the memo's alignment; clips only where a line leaves it.
std::shared_ptr<TextPrvku> umistiText(RadkyTextu&& radky, const Objekt& objekt, const QRectF& box);

}  // namespace report
