#pragma once
// The receivables window: every invoice of every year with what is paid and what is left,
// filtered by state, customer, year and text, with sums per currency, marking several paid
// at once, opening one in the main window, and a small chart of this year's invoicing.
// Modeless: the main window keeps it and shows it again with the filters as they were.
#include <QDialog>
#include <QList>
#include <functional>
#include <vector>

#include "invoices/Pohledavky.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class Pripojeni;
}

class QChartView;

class ModelPohledavek;

class TPohledavky : public QDialog {
  Q_OBJECT
 public:
  explicit TPohledavky(db::Pripojeni& pripojeni, QWidget* rodic = nullptr);
  ~TPohledavky() override;

  // Reads every invoice again (today's state), keeping the filters and the order.
  void Nacti();
  // A database that can only be read: nothing is marked.
  void NastavJenProCteni(bool jenProCteni);

  // The main window opens the invoice; false when it cannot now (an invoice being edited,
  // said there), and the window then stays.
  std::function<bool(int id)> PriOtevreni;
  // The invoices just marked paid, for the main window to show their new values.
  std::function<void(const QList<qint64>& idFaktur)> PoUhrade;

  const Pohledavky& Data() const { return data_; }
  // The rows shown, as indices into Data().radky(), in the table's order.
  const std::vector<int>& Zobrazene() const;

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  void VytvorOkno();
  void NaplnSeznamy();
  FiltrPohledavek Filtr() const;
  void Filtruj();
  void ZobrazSoucty();
  void ZobrazGraf();
  void ZmenaVyberu();
  std::vector<Pohledavka> VybraneNeuhrazene() const;
  void OznacitUhrazene();
  void OtevritFakturu(int radek);

  db::Pripojeni& pripojeni_;
  Pohledavky data_;
  struct {
    int sloupec = 3;  // Splatnost: the longest overdue first
    bool sestupne = false;
    std::vector<int> poradi;  // all rows in this order
  } razeni_;
  bool jenProCteni_ = false;
  ModelPohledavek* model_ = nullptr;
  QTableView* Tab_Pohledavky = nullptr;
  QComboBox* CB_Stav = nullptr;
  QComboBox* CB_Odberatel = nullptr;
  QComboBox* CB_Rok = nullptr;
  QLineEdit* Ed_Hledat = nullptr;
  QLabel* La_Soucty = nullptr;
  QLabel* La_Prehled = nullptr;
  QPushButton* Tl_OznacitUhrazene = nullptr;
  QChartView* Graf = nullptr;
};
