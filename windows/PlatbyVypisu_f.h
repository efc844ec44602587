#pragma once
// "Platby z bankovních výpisů": the payments of imported statements that wait for the user's
// decision (no invoice found, several fit, a reversal), each assigned to an invoice or set
// aside; after an import, its summary above them.
#include <QDialog>
#include <QSet>
#include <vector>

#include "banka/ImportVypisu.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace db {
class Pripojeni;
}

class TPlatbyVypisu : public QDialog {
 public:
  // souhrn: what the import just made did (empty when the window is opened on its own).
  TPlatbyVypisu(QWidget* vlastnik, db::Pripojeni& pripojeni, const QString& souhrn = {});

  // The invoices whose payment changed here, for the main window to show them again.
  const QSet<qint64>& ZmeneneFaktury() const { return zmenene_; }
  int PocetCekajicich() const { return int(pohyby_.size()); }

 private:
  void Nacti();
  void ZmenaVyberu();
  void Priradit();
  void Ignorovat();
  const banka::ZpracovanyPohyb* Vybrany() const;

  db::Pripojeni& pripojeni_;
  std::vector<banka::ZpracovanyPohyb> pohyby_;
  QSet<qint64> zmenene_;
  QTableWidget* tabulka_ = nullptr;
  QLabel* prazdno_ = nullptr;
  QPushButton* priradit_ = nullptr;
  QPushButton* ignorovat_ = nullptr;
};

// The menu command: asks for a statement's file (GPC/ABO or camt.053), imports it and shows
// the summary with the payments that wait. Errors are said in Czech and change nothing.
// Returns the invoices whose payment changed.
QSet<qint64> ImportujVypisZeSouboru(QWidget* vlastnik, db::Pripojeni& pripojeni);
