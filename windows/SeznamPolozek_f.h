#pragma once
// "Seznam položek": the items used on the invoices of one year, one row per description,
// with a filter; returns the Id of the picked item.
#include <QDialog>
#include <QString>

namespace db {
class Pripojeni;
}

class TSeznamPolozek : public QDialog {
  Q_OBJECT
 public:
  // platce: a VAT payer sees the rate column.
  TSeznamPolozek(QWidget* vlastnik, db::Pripojeni& pripojeni, bool platce);

  QString Rok;  // set before the dialog is shown
  // The Id of the selected row once the dialog has ended; -1 when none is selected.
  qint64 VybraneId() const;

 protected:
  void showEvent(QShowEvent* udalost) override;

 private:
  db::Pripojeni& pripojeni_;
  bool platce_;
  qint64 vybraneId_ = -1;
};
