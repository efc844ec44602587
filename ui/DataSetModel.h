#pragma once
// A read-only table model over a dataset, for grids: one column per configured field; and the
// binding that keeps a grid's current row and the dataset's current row one and the same.
#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QTableView;

namespace db {
class DataSet;
}

namespace ui {

struct SloupecMrizky {
  QString pole;
  QString titulek;
  Qt::Alignment zarovnaniTitulku = Qt::AlignLeft;
  Qt::Alignment zarovnani = Qt::AlignLeft;
  int sirka = 64;
};

class DataSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // A model that outlives its dataset shows nothing.
  explicit DataSetModel(db::DataSet& data, QObject* rodic = nullptr);

  void nastavSloupce(std::vector<SloupecMrizky> sloupce);
  const std::vector<SloupecMrizky>& sloupce() const { return sloupce_; }

  int rowCount(const QModelIndex& rodic = {}) const override;
  int columnCount(const QModelIndex& rodic = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int sekce, Qt::Orientation smer, int role) const override;

 signals:
  // The dataset's current row after the rows were shown again (-1 when none).
  void aktualniRadekZmenen(int radek);

 private:
  void obnovRadky();
  QString text(int radek, const SloupecMrizky& sloupec) const;
  QPointer<db::DataSet> data_;
  std::vector<SloupecMrizky> sloupce_;
  int radku_ = 0;  // as the views know it; changes only inside a reset
};

// Ties a grid to a dataset through a DataSetModel it owns: a row made current in the grid (by
// key or click) becomes the dataset's current row, and the grid follows every move, append,
// delete and reload of the dataset. Owned by the grid.
class MrizkaDat : public QObject {
  Q_OBJECT
 public:
  MrizkaDat(QTableView* mrizka, db::DataSet& data);
  DataSetModel* model() const { return model_; }

 private:
  void ukazRadek(int radek);
  QTableView* mrizka_;
  QPointer<db::DataSet> data_;
  DataSetModel* model_;
  bool nastavuji_ = false;
};

}  // namespace ui
