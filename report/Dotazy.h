#pragma once
// A template's query run on the caller's connection: read only, its parameters bound.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {
class Pripojeni;
}

namespace report {

// The rows of a query, all read at once.
struct DataDotazu {
  QStringList sloupce;
  QHash<QString, int> indexy;     // lower-case column name -> column
  std::vector<QVariant> hodnoty;  // row by row
  int radku = 0;

  int sloupec(const QString& jmeno) const;  // -1 when the query has no such column
  const QVariant& hodnota(int radek, int sloupec) const {
    return hodnoty[size_t(radek) * size_t(sloupce.size()) + size_t(sloupec)];
  }
};

// The SQL with each ":Jmeno" outside quotes turned into "?", and the names in order.
struct SqlSParametry {
  QString sql;
  QStringList parametry;
};
SqlSParametry vyjmiParametry(const QString& sql);

// What one query may take, far above any real document: more rows, more memory for its values
// (many columns of long texts), or a longer run, stop it with a Czech message naming the query,
// before it exhausts memory or hangs the program.
struct MezeDotazu {
  qint64 radku = 1000000;
  qint64 milisekund = 30000;
  qint64 bajtu = qint64(1) << 30;
};
// The limits in force; tests lower them to stay quick.
MezeDotazu mezeDotazu();
void nastavMezeDotazu(const MezeDotazu& meze);

// Runs the query (the program's Jet dialect). hodnotaParametru gives the value of a named
// parameter and throws ChybaSestavy when there is none. Anything but a SELECT is refused
// unrun; every fault, and a query beyond mezeDotazu(), throws ChybaSestavy naming the query. Dates,
// money and flags come as QDate/QDateTime, double with four decimals and bool, by the columns'
// declared types.
DataDotazu spustDotaz(db::Pripojeni& pripojeni, const QString& jmenoDotazu, const QString& sql,
                      const std::function<QVariant(const QString&)>& hodnotaParametru);

}  // namespace report
