#pragma once
// The invoices of one year as the open-invoice list shows them: plain rows read in one pass,
// each original's amount with its corrective documents already added.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/Castka.h"

namespace db {
class Pripojeni;
}

struct FakturaRoku {
  qint64 Id = 0;
  QString Cislo;
  QDate Vystaveno;    // DatumVystaveni; invalid when empty or no "yyyy-mm-dd"
  QString Odberatel;  // Nazev1
  // Castka and Uhrada to ten-thousandths as shown (db::naDesetitisiciny), NULL as 0; one
  // beyond the range of Castka stays as stored.
  double Celkem = 0;
  double Uhrada = 0;
  // An original with corrective documents: its Castka with theirs (SoucetOprav), which is
  // what is owed; nothing for any other invoice.
  std::optional<Castka> PoOpravach;
  QDate Splatnost;  // DatumSplatnosti, as Vystaveno
  QString Mena;     // as stored
};

// The invoices numbered in the year rok (db::kRokCisla) in the order of their Ids.
// dalsiPodminka is SQL appended to the condition (" AND NOT(Id = 5) "), written by the
// program, never by the user. Errors of the database are thrown.
std::vector<FakturaRoku> NactiFakturyRoku(db::Pripojeni& pripojeni, int rok,
                                          const QString& dalsiPodminka = {});
