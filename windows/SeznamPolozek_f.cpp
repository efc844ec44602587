#include "windows/SeznamPolozek_f.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>

#include "common/Format.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"
#include "ui/VyskaRadku.h"

namespace {

struct Sloupec {
  const char* titulek;
  Qt::Alignment zarovnani;
  int sirka;
};

// The rate column comes last and only for a VAT payer.
constexpr Sloupec kSloupce[] = {
    {"Kód", Qt::AlignLeft, 60},    {"Označení dodávky", Qt::AlignLeft, 340},
    {"MJ", Qt::AlignHCenter, 60},  {"Cena MJ", Qt::AlignRight, 80},
    {"DPH", Qt::AlignHCenter, 40},
};
constexpr int kVsechSloupcu = int(sizeof(kSloupce) / sizeof(kSloupce[0]));
constexpr int kSloupecCeny = 3;
// A slice of reading in the background stops after this, so that keys and painting wait
// for it less than a frame.
constexpr int kDelkaCastiMs = 8;

// The widths were set for a smaller font: a price in the millions must still show whole.
int sirkaSloupce(const QWidget& okno, int i) {
  const int cena = okno.fontMetrics().horizontalAdvance(FormatPenize(9999999.99)) + 12;
  return i == kSloupecCeny ? qMax(kSloupce[i].sirka, cena) : kSloupce[i].sirka;
}

}  // namespace

// The rows are formatted only when the list draws them, so that a year of thousands of
// descriptions is shown, and filtered, without building a row object for each.
class TSeznamPolozek::Model : public QAbstractTableModel {
 public:
  Model(const std::vector<TZaznam>& zaznamy, int sloupcu, QObject* rodic)
      : QAbstractTableModel(rodic), zaznamy_(zaznamy), sloupcu_(sloupcu) {}

  // Shows the records at these positions of the records, in this order.
  void nastav(std::vector<int> radky) {
    beginResetModel();
    radky_ = std::move(radky);
    endResetModel();
  }
  // Appends these positions of the records below the rows shown.
  void pridej(const std::vector<int>& radky) {
    if (radky.empty()) return;
    const int n = int(radky_.size());
    beginInsertRows({}, n, n + int(radky.size()) - 1);
    radky_.insert(radky_.end(), radky.begin(), radky.end());
    endInsertRows();
  }

  int rowCount(const QModelIndex& rodic = {}) const override {
    return rodic.isValid() ? 0 : int(radky_.size());
  }
  int columnCount(const QModelIndex& rodic = {}) const override {
    return rodic.isValid() ? 0 : sloupcu_;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(radky_.size())) return {};
    const TZaznam& z = zaznamy_[std::size_t(radky_[std::size_t(index.row())])];
    if (role == Qt::DisplayRole) return text(z, index.column());
    if (role == Qt::TextAlignmentRole) return zarovnani(index.column());
    if (role == Qt::UserRole) return z.Id;
    return {};
  }

  QVariant headerData(int sekce, Qt::Orientation smer, int role) const override {
    if (smer != Qt::Horizontal || sekce < 0 || sekce >= sloupcu_) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(kSloupce[sekce].titulek);
    if (role == Qt::TextAlignmentRole) return zarovnani(sekce);
    return {};
  }

 private:
  static QString text(const TZaznam& z, int sloupec) {
    switch (sloupec) {
      case 0:
        return z.Kod;
      case 1:
        return z.OznaceniDodavky;
      case 2:
        return z.MerJednotka;
      case 3:
        return FormatPenize(z.CenaMJ);
      case 4:
        return QString::number(z.SazbaDPH);
      default:
        return {};
    }
  }
  // As a plain number: the views of this Qt read the alignment with toInt().
  static QVariant zarovnani(int sloupec) {
    return int(kSloupce[sloupec].zarovnani | Qt::AlignVCenter);
  }

  const std::vector<TZaznam>& zaznamy_;
  const int sloupcu_;
  std::vector<int> radky_;
};

TSeznamPolozek::TSeznamPolozek(QWidget* vlastnik, db::Pripojeni& pripojeni, bool platce)
    : QDialog(vlastnik), pripojeni_(pripojeni), platce_(platce) {
  setObjectName(QStringLiteral("SeznamPolozek"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  int sirka = 42;  // frame, margins and the vertical scroll bar
  for (int i = 0; i < kVsechSloupcu; ++i) sirka += sirkaSloupce(*this, i);
  setFixedSize(sirka, 400);

  const int sloupcu = platce_ ? kVsechSloupcu : kVsechSloupcu - 1;
  model_ = new Model(zaznamy_, sloupcu, this);
  seznam_ = new QTreeView(this);
  seznam_->setObjectName(QStringLiteral("ListView1"));
  seznam_->setGeometry(8, 8, width() - 16, height() - 57);
  seznam_->setRootIsDecorated(false);
  seznam_->setItemsExpandable(false);
  seznam_->setUniformRowHeights(true);
  seznam_->setItemDelegate(new ui::RadekSDiakritikou(seznam_));
  seznam_->setAllColumnsShowFocus(true);
  seznam_->setSelectionBehavior(QAbstractItemView::SelectRows);
  seznam_->setSelectionMode(QAbstractItemView::SingleSelection);
  seznam_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  seznam_->setSortingEnabled(false);
  seznam_->setModel(model_);
  QHeaderView* hlavicka = seznam_->header();
  hlavicka->setSectionsClickable(false);
  hlavicka->setSectionsMovable(false);
  hlavicka->setStretchLastSection(false);
  for (int i = 0; i < sloupcu; ++i) seznam_->setColumnWidth(i, sirkaSloupce(*this, i));
  // The chosen row stays marked while the filter or the buttons have the focus.
  QPalette barvy = seznam_->palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    barvy.setColor(QPalette::Inactive, role, barvy.color(QPalette::Active, role));
  seznam_->setPalette(barvy);
  seznam_->viewport()->installEventFilter(this);
  seznam_->installEventFilter(this);
  // A row reached with the keys is a choice as much as a clicked one (the open-invoice
  // dialog does the same), so a keyboard alone can pick.
  connect(seznam_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!plneni_) ListView1Click();
  });

  const int y = height() - 37;
  pocitadlo_ = new QLabel(this);
  pocitadlo_->setObjectName(QStringLiteral("La_Pocitadlo"));
  pocitadlo_->setGeometry(8, y, 90, 25);
  pocitadlo_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  vyraz_ = new QLineEdit(this);
  vyraz_->setObjectName(QStringLiteral("Ed_Vyraz"));
  vyraz_->setGeometry(104, y + 2, 160, 21);
  // Out of the tab order: a click reaches it.
  vyraz_->setFocusPolicy(Qt::ClickFocus);
  vyraz_->installEventFilter(this);

  filtr_ = new QPushButton(QStringLiteral("Filtr"), this);
  filtr_->setObjectName(QStringLiteral("Tl_Filtr"));
  filtr_->setGeometry(270, y, 75, 25);
  connect(filtr_, &QPushButton::clicked, this, [this] { Tl_FiltrClick(); });

  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  ok_->setObjectName(QStringLiteral("Tl_Ok"));
  ok_->setGeometry(width() - 168, y, 75, 25);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { Tl_OkClick(); });
  auto* storno = new QPushButton(QStringLiteral("Storno"), this);
  storno->setObjectName(QStringLiteral("Tl_Storno"));
  storno->setGeometry(width() - 83, y, 75, 25);
  connect(storno, &QPushButton::clicked, this, &QDialog::reject);

  dalsiCast_ = new QTimer(this);
  dalsiCast_->setSingleShot(true);
  dalsiCast_->setInterval(0);
  connect(dalsiCast_, &QTimer::timeout, this, [this] { CtiDalsi(); });

  setTabOrder(seznam_, filtr_);
  setTabOrder(filtr_, ok_);
  setTabOrder(ok_, storno);

  // Nothing is chosen yet.
  ok_->setEnabled(false);
  seznam_->setFocus();
}

// The list is emptied before the records go: a dialog destroyed while shown is hidden by
// QDialog afterwards, and the list would draw records that are gone.
TSeznamPolozek::~TSeznamPolozek() { VyprazdniSeznam(); }

qint64 TSeznamPolozek::VybraneId() const { return vybraneId_; }

void TSeznamPolozek::showEvent(QShowEvent* udalost) {
  QDialog::showEvent(udalost);
  // Only when the dialog is shown, not when the window manager restores it.
  if (udalost->spontaneous()) return;
  // Here and not at construction: the caller sets Rok in between.
  setWindowTitle(QStringLiteral("Seznam položek, rok ") + Rok);
  // Each showing is a pick of its own.
  vybraneId_ = -1;
  ok_->setEnabled(false);
  filtrPlati_ = false;
  filtr_->setText(QStringLiteral("Filtr"));
  VyprazdniSeznam();
  bool nacteno = false;
  BezpecnyPrikaz([this, &nacteno] {
    // The first span only: the rest is read once the window is painted.
    cteni_ = std::make_unique<CteniZaznamu>(pripojeni_, Rok);
    cteni_->cti(zaznamy_);
    nacteno = true;
  });
  // An empty year too, so that the counter reads "0 z 0".
  ZobrazZaznamy(QString());
  // A failed query abandons the pick; closing now would stall a modal loop not yet running.
  if (!nacteno) {
    cteni_.reset();
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  } else if (cteni_->hotovo()) {
    cteni_.reset();
  } else {
    dalsiCast_->start();
  }
}

void TSeznamPolozek::CtiDalsi() {
  if (!cteni_) return;
  const std::size_t od = zaznamy_.size();
  bool nacteno = false;
  BezpecnyPrikaz([this, &nacteno] {
    QElapsedTimer cas;
    cas.start();
    while (cteni_->cti(zaznamy_) && cas.elapsed() < kDelkaCastiMs) {
    }
    nacteno = true;
  });
  // What was read before an error is shown all the same, until the dialog closes.
  PridejZaznamy(od);
  if (!nacteno) {
    cteni_.reset();
    reject();
  } else if (cteni_->hotovo()) {
    cteni_.reset();
  } else {
    dalsiCast_->start();
  }
}

void TSeznamPolozek::PridejZaznamy(std::size_t od) {
  const FiltrZaznamu filtr(filtrSeznamu_);
  std::vector<int> radky;
  for (std::size_t i = od; i < zaznamy_.size(); ++i)
    if (filtr.odpovida(zaznamy_[i])) radky.push_back(int(i));
  if (radky.empty()) return;
  const bool prazdny = model_->rowCount() == 0;
  plneni_ = true;
  model_->pridej(radky);
  // The first row is marked as when the list is filled at once.
  if (prazdny) seznam_->setCurrentIndex(model_->index(0, 0));
  plneni_ = false;
  UkazPocitadlo();
}

void TSeznamPolozek::done(int vysledek) {
  const QModelIndexList vybrane = seznam_->selectionModel()->selectedRows();
  vybraneId_ = vybrane.isEmpty() ? -1 : vybrane.first().data(Qt::UserRole).toLongLong();
  QDialog::done(vysledek);
  VyprazdniSeznam();
}

void TSeznamPolozek::VyprazdniSeznam() {
  // The list first: it must never show records that are gone.
  dalsiCast_->stop();
  cteni_.reset();
  plneni_ = true;
  model_->nastav({});
  plneni_ = false;
  zaznamy_.clear();
  filtrSeznamu_.clear();
}

void TSeznamPolozek::ZobrazZaznamy(const QString& filtr) {
  filtrSeznamu_ = filtr;
  const FiltrZaznamu filtrZaznamu(filtr);
  std::vector<int> radky;
  radky.reserve(zaznamy_.size());
  for (std::size_t i = 0; i < zaznamy_.size(); ++i)
    if (filtrZaznamu.odpovida(zaznamy_[i])) radky.push_back(int(i));
  plneni_ = true;
  model_->nastav(std::move(radky));
  // The first row is marked, but Ok stays as it was: the user has chosen nothing yet.
  if (model_->rowCount() > 0) seznam_->setCurrentIndex(model_->index(0, 0));
  plneni_ = false;
  UkazPocitadlo();
}

void TSeznamPolozek::UkazPocitadlo() {
  const QModelIndexList vybrane = seznam_->selectionModel()->selectedRows();
  const int pozice = vybrane.isEmpty() ? 0 : vybrane.first().row() + 1;
  pocitadlo_->setText(QString::number(pozice) + QStringLiteral(" z ") +
                      QString::number(model_->rowCount()));
}

void TSeznamPolozek::ListView1Click() {
  ok_->setEnabled(seznam_->selectionModel()->hasSelection());
  UkazPocitadlo();
}

void TSeznamPolozek::Tl_FiltrClick() {
  if (filtrPlati_) {
    ZobrazZaznamy(QString());
    filtrPlati_ = false;
    filtr_->setText(QStringLiteral("Filtr"));
    return;
  }
  const QString vyraz = vyraz_->text().trimmed();
  if (vyraz.isEmpty()) {
    Informace(QStringLiteral("Není zadaný výraz pro filtr."));
    return;
  }
  ZobrazZaznamy(vyraz.toLower());
  filtrPlati_ = true;
  filtr_->setText(QStringLiteral("Zrušit"));
}

void TSeznamPolozek::Tl_OkClick() {
  if (!seznam_->selectionModel()->hasSelection())
    Informace(QStringLiteral("Není vybrána žádná položka"));
  // Closed with Ok either way; the caller learns from the Id -1 that nothing was picked.
  accept();
}

bool TSeznamPolozek::eventFilter(QObject* objekt, QEvent* udalost) {
  const QEvent::Type typ = udalost->type();
  if (objekt == seznam_->viewport() &&
      (typ == QEvent::MouseButtonPress || typ == QEvent::MouseButtonRelease ||
       typ == QEvent::MouseButtonDblClick)) {
    // The list's own click signals only come for clicks on a row; the dialog reacts to
    // clicks anywhere in it, and a click beside the rows leaves nothing selected.
    auto* mys = static_cast<QMouseEvent*>(udalost);
    if (mys->button() == Qt::LeftButton) {
      const QModelIndex radek = seznam_->indexAt(mys->position().toPoint());
      if (typ != QEvent::MouseButtonRelease && !radek.isValid()) seznam_->clearSelection();
      if (typ == QEvent::MouseButtonRelease) ListView1Click();
      if (typ == QEvent::MouseButtonDblClick) {
        // The second press of a double click chooses the row under it, as any press does.
        if (radek.isValid()) seznam_->setCurrentIndex(radek);
        Tl_OkClick();
        return true;
      }
    }
  } else if (typ == QEvent::KeyPress) {
    const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
    if (klavesa == Qt::Key_Return || klavesa == Qt::Key_Enter) {
      // Enter on a marked row picks it, as a double click would, even before Ok is enabled.
      if (objekt == seznam_ && seznam_->selectionModel()->hasSelection()) {
        Tl_OkClick();
        return true;
      }
      // Enter in the filter box runs the filter beside it rather than closing the dialog.
      if (objekt == vyraz_) {
        filtr_->click();
        return true;
      }
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}
