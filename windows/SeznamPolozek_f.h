#pragma once
// "Seznam položek": the items used on the invoices of one year, one row per description,
// with a filter; returns the Id of the picked item.
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "invoices/SeznamPolozek.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;

namespace db {
class Pripojeni;
}

class TSeznamPolozek : public QDialog {
  Q_OBJECT
 public:
  // platce: a VAT payer sees the rate column.
  TSeznamPolozek(QWidget* vlastnik, db::Pripojeni& pripojeni, bool platce);
  ~TSeznamPolozek() override;

  QString Rok;  // set before the dialog is shown
  // The Id of the selected row once the dialog has ended; -1 when none is selected.
  qint64 VybraneId() const;

 protected:
  void showEvent(QShowEvent* udalost) override;

 private:
  class Model;

  // The list from the records: all of them, or those the filter lets through.
  void ZobrazZaznamy(const QString& filtr);
  // Reads on while the dialog is open, a slice at a time, so that the list scrolls and the
  // keys work while a large year is still being read.
  void CtiDalsi();
  // The records from position od on, those the filter lets through, below the list.
  void PridejZaznamy(std::size_t od);
  void Tl_FiltrClick();
  void Tl_OkClick();
  void ListView1Click();
  void UkazPocitadlo();
  void VyprazdniSeznam();
  bool eventFilter(QObject* objekt, QEvent* udalost) override;
  void done(int vysledek) override;

  db::Pripojeni& pripojeni_;
  bool platce_;
  qint64 vybraneId_ = -1;
  std::vector<TZaznam> zaznamy_;         // from show to close
  std::unique_ptr<CteniZaznamu> cteni_;  // while the year is being read
  QTimer* dalsiCast_ = nullptr;
  QString filtrSeznamu_;     // the filter the list shows, empty for none
  bool filtrPlati_ = false;  // Tl_Filtr stands at "Zrušit"
  bool plneni_ = false;      // the list is being rebuilt: not the user's choice
  Model* model_ = nullptr;
  QTreeView* seznam_ = nullptr;
  QLabel* pocitadlo_ = nullptr;
  QLineEdit* vyraz_ = nullptr;
  QPushButton* filtr_ = nullptr;
  QPushButton* ok_ = nullptr;
};
