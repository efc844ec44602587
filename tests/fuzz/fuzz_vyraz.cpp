// libFuzzer target of the expression language: any text parses or is refused with a Czech
// message naming it, evaluates the same twice, and as a memo text expands without a fault
// other than ChybaVyrazu; a text without "[" stays as it is, and any text put in quotes or in
// a variable comes back as it went in. The same bytes serve as number and date formats.
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "report/Vyraz.h"

namespace {

using report::ChybaVyrazu;
using report::FormatZobrazeni;
using report::KontextVyrazu;
using report::NaText;
using report::RozvinText;
using report::Vyraz;

[[noreturn]] void selhani(const char* co) {
  std::fprintf(stderr, "fuzz_vyraz: %s\n", co);
  std::abort();
}

// A report of one row; an aggregate evaluates its argument once, so nested aggregates stay
// linear.
class Kontext : public KontextVyrazu {
 public:
  explicit Kontext(QString vstup) {
    promenne_ = {{"V", std::move(vstup)},
                 {"Castka", "1234,5"},
                 {"Nazev", "O'Brien | syn"},
                 {"Prazdna", ""},
                 {"Datum", "15.3.2017"}};
  }

  std::optional<QVariant> promenna(const QString& jmeno) const override {
    for (const auto& [k, v] : promenne_)
      if (k.compare(jmeno, Qt::CaseInsensitive) == 0) return QVariant(v);
    return std::nullopt;
  }

  std::optional<QVariant> pole(const QString& dataset, const QString& jmeno) const override {
    if (dataset.compare(QLatin1String("ADOQuery1"), Qt::CaseInsensitive) != 0) return std::nullopt;
    if (jmeno.compare(QLatin1String("Cena"), Qt::CaseInsensitive) == 0) return 12.5;
    if (jmeno.compare(QLatin1String("Pocet"), Qt::CaseInsensitive) == 0) return qlonglong(3);
    if (jmeno.compare(QLatin1String("Pozn"), Qt::CaseInsensitive) == 0) return QVariant();
    if (jmeno.compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0) return QDate(2017, 3, 5);
    if (jmeno.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
      return QStringLiteral("a|b'c]");
    return std::nullopt;
  }

  std::optional<QVariant> systemova(const QString& jmeno) const override {
    if (jmeno.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) return 1;
    if (jmeno.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) return 2;
    if (jmeno.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) return 1;
    if (jmeno.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) return QDate(2017, 3, 15);
    if (jmeno.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) return QTime(9, 5);
    return std::nullopt;
  }

  QVariant agregace(const QString&, const Vyraz& vyraz, const QString& pasmo) override {
    if (!pasmo.isEmpty() && pasmo.compare(QLatin1String("MasterData1"), Qt::CaseInsensitive) != 0)
      throw ChybaVyrazu(QStringLiteral("Neznámé pásmo."));
    return vyraz.vyhodnot(*this);
  }

 private:
  std::vector<std::pair<QString, QString>> promenne_;
};

// The value as text, or the fault's message; only ChybaVyrazu may escape the language.
template <typename F>
QString vysledek(F&& f) {
  try {
    return QStringLiteral("= ") + f();
  } catch (const ChybaVyrazu& c) {
    if (c.text().isEmpty()) selhani("a fault without a message");
    return QStringLiteral("! ") + c.text();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  Kontext kontext(text);

  std::optional<Vyraz> vyraz;
  try {
    vyraz = Vyraz::preloz(text);
  } catch (const ChybaVyrazu& c) {
    if (!c.text().contains(QStringLiteral("ve výrazu „")))
      selhani("a parse fault names no expression");
  }
  if (vyraz) {
    if (vyraz->text() != text) selhani("the expression does not keep its text");
    const Vyraz kopie = *vyraz;
    const QString prvni = vysledek([&] { return NaText(vyraz->vyhodnot(kontext)); });
    const QString druhy = vysledek([&] { return NaText(kopie.vyhodnot(kontext)); });
    if (prvni != druhy) selhani("two evaluations differ");
  }

  const QString rozvinuty = vysledek([&] { return RozvinText(text, kontext); });
  if (!text.contains(u'[') && rozvinuty != QStringLiteral("= ") + text)
    selhani("a text without brackets changed");

  QString vUvozovkach = text;
  vUvozovkach.replace(u'\'', QStringLiteral("''"));
  if (vysledek([&] { return RozvinText("['" + vUvozovkach + "']", kontext); }) !=
      QStringLiteral("= ") + text)
    selhani("a quoted text does not come back");
  if (vysledek([&] { return RozvinText(QStringLiteral("[<V>]"), kontext); }) !=
      QStringLiteral("= ") + text)
    selhani("a variable's text does not come back");

  for (const QVariant& h : {QVariant(1234.5), QVariant(qlonglong(-7)), QVariant(text)}) {
    vysledek([&] { return NaText(h, {FormatZobrazeni::Druh::Cislo, text}); });
    vysledek([&] { return NaText(QDate(2017, 3, 5), {FormatZobrazeni::Druh::Datum, text}); });
  }
  vysledek([&] {
    return NaText(text, {FormatZobrazeni::Druh::Datum, QStringLiteral("d. mmmm yyyy")});
  });
  return 0;
}
