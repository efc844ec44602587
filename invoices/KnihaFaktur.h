#pragma once
// The invoices in the database as a whole: numbering, years and sums. Each question runs on
// a statement of its own, so it never disturbs a dataset that is open at the same time.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace db {
class Pripojeni;
enum class DruhChyby;
}

// The number series of the book: invoices, and corrective tax documents (rows with
// Id_Opravovana set), each numbered per year on its own.
enum class RadaCisel { Faktury, Opravy };

class KnihaFaktur {
 public:
  explicit KnihaFaktur(db::Pripojeni& pripojeni);
  db::Pripojeni& pripojeni() const { return pripojeni_; }

  // The newest number of the year in the series (by Id); "0" when the year has none.
  QString PosledniCisloRoku(int rok, RadaCisel rada = RadaCisel::Faktury);
  // The sequence proposed for the next number of the year in the series: the newest number's
  // last four characters plus one; 1 when the year has none or that tail is not a number.
  int NavrhPoradi(int rok, RadaCisel rada = RadaCisel::Faktury);
  // A number is taken, letter case aside (Czech letters too).
  bool ExistujeCislo(const QString& cislo);
  // Inserts an invoice with today's dates, the due date dobaSplatnosti days on and a total
  // of 0, and returns its Id. 0 when the database refuses it (a duplicate, a too-long text, a
  // full disk), with the engine's Czech message in pricina.
  // druh tells a number another user took meanwhile (DruhChyby::Duplicita) from the rest.
  int VlozFakturu(const QString& cislo, const QString& formaUhrady, const QString& mena,
                   int dobaSplatnosti, QString* pricina = nullptr,
                   db::DruhChyby* druh = nullptr);
  int PosledniIdFaktury();
  // Empty when there is no such invoice.
  QString CisloFaktury(int id);
  // The years that have invoices, oldest first.
  QStringList SeznamRoku();
  int PocetFakturRoku(int rok);
  // The stored items of an invoice.
  int PocetPolozek(int idFaktury);
  // The newest invoice of the year, else the newest of all; 0 when there is none.
  int NejnovejsiFaktura(int rok);
  // The sum of one of the money columns "CenaBezDPH", "DPH", "CenaCelkem" over the items of
  // an invoice, to four decimals; 0 for any other column name.
  double SoucetPolozek(int idFaktury, const QString& sloupec);
  // Counts the invoice's total from its stored items and payment form and stores it, with the
  // header row locked, in a transaction of its own or the caller's: users posting items to
  // one invoice at once each count the others' items. The total stored; none when there is
  // no such invoice or the rounding setting is unknown (the stored total then stays).
  std::optional<double> UlozCastku(int idFaktury, int zaokrouhleni);

 private:
  QVariant jednaHodnota(const QString& sql, const QVariantList& parametry = {});
  db::Pripojeni& pripojeni_;
};
