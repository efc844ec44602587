/*
 * Provides a table model that shows a db::DataSet's rows through a list of grid columns, and
 * MrizkaDat, which keeps a QTableView's current row and the dataset's current row the same in both
 * directions. The model caches the row count in radku_ and resets only when that count changes;
 * otherwise it repaints with dataChanged. The vertical header marks the dataset's current row.
 * MrizkaDat moves the dataset when the user picks a row and moves the view when the model reports
 * a new current row, and nastavuji_ stops the two from feeding each other.
 */
#include "ui/DataSetModel.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "common/Format.h"
#include "db/DataSet.h"
#include "ui/BezpecnyPrikaz.h"

namespace ui {

using db::DataSet;
using db::TypPole;

DataSetModel::DataSetModel(DataSet& data, QObject* rodic)
    : QAbstractTableModel(rodic), data_(&data) {
  // Only a change in the number of rows resets the model: a reset drops the views' current
  // row and selection, and moving between rows must keep them.
  connect(data_, &DataSet::dataZmenena, this, [this](const QString& pole) {
    if (pole.isEmpty()) {
      obnovRadky();
    } else if (data_->aktualniRadek() >= 0 && data_->aktualniRadek() < rowCount()) {
      emit dataChanged(index(data_->aktualniRadek(), 0),
                       index(data_->aktualniRadek(), columnCount() - 1));
    }
  });
  connect(data_, &DataSet::stavZmenen, this, [this] { obnovRadky(); });
  // Counts the rows directly because no view is attached yet, so no signals are needed.
  radku_ = data_->jeOtevreny() ? data_->pocetRadku() : 0;
}

void DataSetModel::obnovRadky() {
  // A missing or closed dataset counts as 0 rows.
  const int radku = data_ && data_->jeOtevreny() ? data_->pocetRadku() : 0;
  if (radku != radku_) {
    beginResetModel();
    radku_ = radku;
    endResetModel();
  } else if (radku_ > 0) {
    // A post, a cancel or a reload of as many rows: the texts may differ, the rows stay.
    emit dataChanged(index(0, 0), index(radku_ - 1, qMax(0, columnCount() - 1)));
    // Refreshes the vertical header so the arrow follows the current row.
    emit headerDataChanged(Qt::Vertical, 0, radku_ - 1);
  }
  // Sent every time, even when nothing changed, so that MrizkaDat selects the row again after a
  // reset has cleared the selection.
  emit aktualniRadekZmenen(data_ && data_->jeOtevreny() ? data_->aktualniRadek() : -1);
}

void DataSetModel::nastavSloupce(std::vector<SloupecMrizky> sloupce) {
  beginResetModel();
  sloupce_ = std::move(sloupce);
  // The row count is taken again inside the same reset.
  radku_ = data_ && data_->jeOtevreny() ? data_->pocetRadku() : 0;
  endResetModel();
  emit aktualniRadekZmenen(data_ && data_->jeOtevreny() ? data_->aktualniRadek() : -1);
}

int DataSetModel::rowCount(const QModelIndex& rodic) const {
  // The table is flat: a valid parent has no children.
  return rodic.isValid() || !data_ ? 0 : radku_;
}

int DataSetModel::columnCount(const QModelIndex& rodic) const {
  return rodic.isValid() ? 0 : int(sloupce_.size());
}

QString DataSetModel::text(int radek, const SloupecMrizky& sloupec) const {
  const int i = data_->indexPole(sloupec.pole);
  // Columns are found by field name, and a name the dataset lacks shows as empty text.
  if (i < 0) return {};
  const QVariant v = data_->hodnotaRadku(radek, i);
  if (v.isNull()) return {};
  switch (data_->pole()[i].typ) {
    case TypPole::Penize:
      // Money is rounded to ten-thousandths before it is formatted.
      return FormatPenize(db::naDesetitisiciny(v.toDouble()));
    case TypPole::Realne:
      return FormatCislo(v.toDouble());
    case TypPole::Datum:
      // Only the first 10 characters are parsed as yyyy-MM-dd, so a time after the date is
      // ignored.
      return FormatDatum(QDate::fromString(v.toString().left(10), "yyyy-MM-dd"));
    default:
      return v.toString();
  }
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!data_ || !index.isValid() || index.column() >= int(sloupce_.size())) return {};
  const SloupecMrizky& s = sloupce_[index.column()];
  if (role == Qt::DisplayRole) return text(index.row(), s);
  // The column's horizontal alignment is combined with vertical centring.
  if (role == Qt::TextAlignmentRole) return int(s.zarovnani | Qt::AlignVCenter);
  return {};
}

QVariant DataSetModel::headerData(int sekce, Qt::Orientation smer, int role) const {
  if (smer == Qt::Vertical) {
    if (role == Qt::DisplayRole)
      return data_ && sekce == data_->aktualniRadek() ? QString("▶") : QString();
    return {};
  }
  if (sekce < 0 || sekce >= int(sloupce_.size())) return {};
  if (role == Qt::DisplayRole) return sloupce_[sekce].titulek;
  if (role == Qt::TextAlignmentRole)
    return int(sloupce_[sekce].zarovnaniTitulku | Qt::AlignVCenter);
  return {};
}

MrizkaDat::MrizkaDat(QTableView* mrizka, DataSet& data)
    : QObject(mrizka), mrizka_(mrizka), data_(&data), model_(new DataSetModel(data, this)) {
  mrizka_->setModel(model_);
  connect(model_, &DataSetModel::aktualniRadekZmenen, this, &MrizkaDat::ukazRadek);
  connect(mrizka_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) {
            // Ignores changes made by ukazRadek itself and rows that are already current.
            if (nastavuji_ || !data_ || !i.isValid() || i.row() == data_->aktualniRadek()) return;
            // Moving posts what the row had pending; if that is refused, the row stays, and
            // so must the grid.
            BezpecnyPrikaz([this, i] { data_->jdiNa(i.row()); });
            // Afterwards the view goes to the dataset's actual row, which is the old row if jdiNa
            // refused the move.
            if (data_) ukazRadek(data_->aktualniRadek());
          });
}

void MrizkaDat::ukazRadek(int radek) {
  // setCurrentIndex emits currentRowChanged, and this guard keeps that signal from calling jdiNa
  // again.
  if (nastavuji_) return;
  nastavuji_ = true;
  QItemSelectionModel* vyber = mrizka_->selectionModel();
  // A row of -1 or one out of range clears the selection.
  if (radek < 0 || radek >= model_->rowCount()) {
    vyber->clear();
  } else if (mrizka_->currentIndex().row() != radek) {
    // Keeps the column the user was in, or 0 when there is none.
    const int sloupec = qMax(0, mrizka_->currentIndex().column());
    vyber->setCurrentIndex(model_->index(radek, sloupec),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  nastavuji_ = false;
}

}  // namespace ui
