#pragma once
// The expression language of memo texts: "[Var]", "[<Var>]", "[Query."Field"]", "[Page#]",
// "[TotalPages#]", "[Date]", SUM over a band, number and date formats, IIF, comparison,
// arithmetic and text concatenation. No widgets; no code of a template is ever run.
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "common/Chyba.h"

namespace report {

// An expression that does not parse or names what does not exist. The text says which
// expression and why, in Czech; the caller adds the object's name.
class ChybaVyrazu : public Chyba {
 public:
  using Chyba::Chyba;
};

class Vyraz;

// What an expression may ask of the report being prepared.
class KontextVyrazu {
 public:
  virtual ~KontextVyrazu() = default;
  // A report variable by name: letter case aside, the first of that name. No value when
  // there is no such variable.
  virtual std::optional<QVariant> promenna(const QString& jmeno) const = 0;
  // A field of the current row of a dataset ("ADOQuery1", "Pole"). No value when either is
  // unknown; a NULL field is a null QVariant.
  virtual std::optional<QVariant> pole(const QString& dataset, const QString& pole) const = 0;
  // "Page#", "TotalPages#", "Line#", "Date", "Time". No value for any other name.
  virtual std::optional<QVariant> systemova(const QString& jmeno) const = 0;
  // SUM, COUNT, MIN, MAX or AVG of an expression over the rows of a master band
  // ("MasterData1"); pasmo is empty when the expression names none (the band the aggregate
  // stands in decides). Throws ChybaVyrazu for an unknown band.
  virtual QVariant agregace(const QString& funkce, const Vyraz& vyraz, const QString& pasmo) = 0;
};

// A parsed expression; cheap to copy.
class Vyraz {
 public:
  // Throws ChybaVyrazu naming the text and the place of the fault.
  static Vyraz preloz(const QString& text);
  QVariant vyhodnot(KontextVyrazu& kontext) const;
  const QString& text() const { return text_; }

  struct Uzel;  // the parse tree, in report/VyrazStrom.h

 private:
  QString text_;
  std::shared_ptr<const Uzel> koren_;
};

// How a memo shows a value that is not text (a template's DisplayFormat).
struct FormatZobrazeni {
  enum class Druh { Zadny, Cislo, Datum, Text } druh = Druh::Zadny;
  QString vzor;  // "%2.2n", "%2.2m", "%2.2f", "%g", "dd.mm.yyyy", ...
};

// A value written for a reader: Czech decimal comma and thousands separator, dates
// d.M.yyyy, or by the format when one is given.
QString NaText(const QVariant& hodnota, const FormatZobrazeni& format = {});

// A memo's text with every "[...]" replaced by its value (through NaText with the memo's
// format). Brackets that enclose no expression stay as they are only where the template
// quotes them; any fault throws ChybaVyrazu.
QString RozvinText(const QString& text, KontextVyrazu& kontext,
                   const FormatZobrazeni& format = {});

}  // namespace report
