#pragma once
// "Otevřít fakturu": lists the invoices of one year and returns the Id of the chosen one.
#include <QDialog>
#include <QString>

namespace db {
class Pripojeni;
}

class TOtevrit : public QDialog {
  Q_OBJECT
 public:
  // pripojeni: the database the list is read from.
  TOtevrit(QWidget* vlastnik, db::Pripojeni& pripojeni);

  int Rok = 0;
  QString DalsiPodminka;  // appended to the year condition, e.g. " AND NOT(Id = 5) "
  int VybraneId = 0;      // 0 until a row is confirmed

  void NaplnSeznam(int rok, const QString& dalsiPodminka);

 protected:
  void showEvent(QShowEvent* udalost) override;  // caption, then the list

 private:
  db::Pripojeni& pripojeni_;
};
