#pragma once
// The parse tree of an expression: what the parser builds and the evaluator walks. Internal
// to the report engine.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "report/Vyraz.h"

namespace report {

struct Vyraz::Uzel {
  enum class Druh {
    Konstanta,
    Nazev,     // a variable, then a system name
    Pole,      // jmeno = dataset, jmeno2 = field
    Zaporne,   // unary minus
    Kladne,    // unary plus
    Negace,    // not
    Retez,     // operands joined by operators of one precedence level, left to right
    Funkce,    // funkce = Fce, deti = arguments
    Agregace,  // jmeno = SUM..., jmeno2 = band, argument
    Seznam,    // Format's [a, b, ...]
  };
  enum class Op {
    Nebo,
    Xor,
    A,
    Rovno,
    Ruzne,
    Mensi,
    Vetsi,
    MensiRovno,
    VetsiRovno,
    Plus,
    Minus,
    Krat,
    Deleno,
    Div,
    Mod
  };
  enum class Fce {
    Iif,
    FormatFloat,
    Format,
    FormatDateTime,
    Copy,
    Pos,
    Length,
    UpperCase,
    LowerCase,
    Trim,
    Round,
    Trunc,
    Int,
    Frac,
    Abs,
    StrToFloat,
    StrToInt,
    IntToStr,
    FloatToStr,
    DateToStr,
    StrToDate
  };

  Druh druh = Druh::Konstanta;
  qsizetype pozice = 0;  // where the node starts in the text, for messages
  QVariant hodnota;
  QString jmeno, jmeno2;
  Fce funkce = Fce::Iif;
  std::vector<std::shared_ptr<const Uzel>> deti;
  std::vector<Op> operatory;  // Retez: operatory[i] stands between deti[i] and deti[i + 1]
  std::vector<qsizetype> poziceOperatoru;
  Vyraz argument;  // Agregace: what the context sums

  static Vyraz zUzlu(QString text, std::shared_ptr<const Uzel> koren) {
    Vyraz v;
    v.text_ = std::move(text);
    v.koren_ = std::move(koren);
    return v;
  }
};

namespace jazyk {

using Uzel = Vyraz::Uzel;
using Ptr = std::shared_ptr<const Uzel>;

// The tree of an expression; throws ChybaVyrazu naming the text and the place of the fault.
Ptr PrelozStrom(const QString& text);

// The value of a tree parsed from `text` (which the messages quote).
QVariant VyhodnotStrom(const Uzel& koren, const QString& text, KontextVyrazu& kontext);

}  // namespace jazyk

}  // namespace report
