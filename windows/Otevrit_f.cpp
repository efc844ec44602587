#include "windows/Otevrit_f.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <utility>
#include <vector>

#include "common/Format.h"
#include "invoices/FakturyRoku.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"
#include "ui/VyskaRadku.h"

namespace {

struct Sloupec {
  const char* titulek;
  bool vpravo;
  int sirka;
};

constexpr Sloupec kSloupce[] = {
    {"Číslo", false, 150}, {"Datum", true, 70},     {"Odběratel", false, 220},
    {"Celkem", true, 80},  {"Splatnost", true, 70}, {"Uhrazeno", true, 70},
    {"Měna", false, 50},
};
constexpr int kPocetSloupcu = int(sizeof(kSloupce) / sizeof(kSloupce[0]));

// The widths were set for a smaller font: a date must still show whole.
int sirkaSloupce(const QWidget& okno, int i) {
  const int datum = okno.fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 12;
  return i == 1 || i == 4 ? qMax(kSloupce[i].sirka, datum) : kSloupce[i].sirka;
}

QTreeWidget* seznam(const TOtevrit& okno) {
  return okno.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
}

QPushButton* tlacitkoOk(const TOtevrit& okno) {
  return okno.findChild<QPushButton*>(QStringLiteral("Tl_Ok"));
}

void ListView1Click(TOtevrit& okno) {
  tlacitkoOk(okno)->setEnabled(!seznam(okno)->selectedItems().isEmpty());
}

void Tl_OkClick(TOtevrit& okno) {
  const QList<QTreeWidgetItem*> vybrane = seznam(okno)->selectedItems();
  if (vybrane.isEmpty())
    Informace(QStringLiteral("Není vybrána žádná položka"));
  else
    okno.VybraneId = vybrane.first()->data(0, Qt::UserRole).toInt();
  // Closed with Ok either way; the caller looks at VybraneId.
  okno.accept();
}

// The list's own click signals only come for clicks on a row; the dialog reacts to clicks
// anywhere in it, and a click beside the rows leaves nothing selected.
class MysVSeznamu : public QObject {
 public:
  MysVSeznamu(TOtevrit& okno, QTreeWidget& seznam)
      : QObject(&seznam), okno_(okno), seznam_(seznam) {}

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override {
    const QEvent::Type typ = udalost->type();
    if (typ == QEvent::MouseButtonPress || typ == QEvent::MouseButtonRelease ||
        typ == QEvent::MouseButtonDblClick) {
      auto* mys = static_cast<QMouseEvent*>(udalost);
      if (mys->button() == Qt::LeftButton) {
        QTreeWidgetItem* radek = seznam_.itemAt(mys->position().toPoint());
        if (typ != QEvent::MouseButtonRelease && !radek) seznam_.clearSelection();
        if (typ == QEvent::MouseButtonRelease) ListView1Click(okno_);
        if (typ == QEvent::MouseButtonDblClick) {
          // The second press of a double click chooses the row under it, as any press does.
          if (radek) seznam_.setCurrentItem(radek);
          Tl_OkClick(okno_);
          return true;
        }
      }
    }
    return QObject::eventFilter(objekt, udalost);
  }

 private:
  TOtevrit& okno_;
  QTreeWidget& seznam_;
};

// The list makes its first row current, unmarked, when it gets the focus; the first arrow key
// then marks that row rather than skipping past it.
class KlavesyVSeznamu : public QObject {
 public:
  explicit KlavesyVSeznamu(QTreeWidget& seznam) : QObject(&seznam), seznam_(seznam) {}

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override {
    if (udalost->type() == QEvent::KeyPress && seznam_.selectedItems().isEmpty() &&
        seznam_.topLevelItemCount() > 0) {
      const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
      if (klavesa == Qt::Key_Down || klavesa == Qt::Key_Up) {
        QTreeWidgetItem* radek = seznam_.currentItem();
        if (!radek) radek = seznam_.topLevelItem(0);
        seznam_.setCurrentItem(radek);
        radek->setSelected(true);
        return true;
      }
    }
    return QObject::eventFilter(objekt, udalost);
  }

 private:
  QTreeWidget& seznam_;
};

const QVariant& vpravo() {
  static const QVariant zarovnani =
      QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  return zarovnani;
}

// One invoice of the list: the row as read, its texts made only when the list asks for them,
// which it does for the rows it paints, so a year of thousands is not formatted whole before
// the dialog appears.
class RadekFaktury : public QTreeWidgetItem {
 public:
  explicit RadekFaktury(FakturaRoku faktura)
      : QTreeWidgetItem(UserType), faktura_(std::move(faktura)) {}

  QVariant data(int sloupec, int role) const override {
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        if (sloupec >= 0 && sloupec < kPocetSloupcu) return textSloupce(sloupec);
        break;
      case Qt::TextAlignmentRole:
        if (sloupec >= 0 && sloupec < kPocetSloupcu && kSloupce[sloupec].vpravo) return vpravo();
        break;
      case Qt::ToolTipRole:
        if (sloupec == 3 && faktura_.PoOpravach)
          return "Po opravných dokladech; faktura sama " +
                 FormatPenizeBezOddelovace(faktura_.Celkem);
        break;
      case Qt::UserRole:
        if (sloupec == 0) return faktura_.Id;
        break;
      default:
        break;
    }
    return QTreeWidgetItem::data(sloupec, role);
  }

 private:
  QString textSloupce(int sloupec) const {
    switch (sloupec) {
      case 0:
        return faktura_.Cislo;
      case 1:
        return FormatDatumDvoumistne(faktura_.Vystaveno);
      case 2:
        return faktura_.Odberatel;
      case 3:
        // An original shows what is owed after its corrective documents, which are listed
        // with their own totals: nothing is counted twice.
        return FormatPenizeBezOddelovace(faktura_.PoOpravach ? faktura_.PoOpravach->hodnota()
                                                             : faktura_.Celkem);
      case 4:
        return FormatDatumDvoumistne(faktura_.Splatnost);
      case 5:
        return FormatPenizeBezOddelovace(faktura_.Uhrada);
      default:
        return faktura_.Mena;
    }
  }

  FakturaRoku faktura_;
};

}  // namespace

TOtevrit::TOtevrit(QWidget* vlastnik, db::Pripojeni& pripojeni)
    : QDialog(vlastnik), pripojeni_(pripojeni) {
  setObjectName(QStringLiteral("Otevrit"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  int sirka = 42;  // frame, margins and the vertical scroll bar
  for (int i = 0; i < kPocetSloupcu; ++i) sirka += sirkaSloupce(*this, i);
  setFixedSize(sirka, 400);

  auto* lv = new QTreeWidget(this);
  lv->setObjectName(QStringLiteral("ListView1"));
  lv->setGeometry(8, 8, width() - 16, height() - 57);
  lv->setRootIsDecorated(false);
  lv->setItemsExpandable(false);
  lv->setUniformRowHeights(true);
  lv->setItemDelegate(new ui::RadekSDiakritikou(lv));
  lv->setAllColumnsShowFocus(true);
  lv->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv->setSortingEnabled(false);
  lv->setColumnCount(kPocetSloupcu);
  QHeaderView* hlavicka = lv->header();
  hlavicka->setSectionsClickable(false);
  hlavicka->setSectionsMovable(false);
  hlavicka->setStretchLastSection(false);
  QTreeWidgetItem* titulky = lv->headerItem();
  for (int i = 0; i < kPocetSloupcu; ++i) {
    titulky->setText(i, QString::fromUtf8(kSloupce[i].titulek));
    titulky->setTextAlignment(
        i, (kSloupce[i].vpravo ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    lv->setColumnWidth(i, sirkaSloupce(*this, i));
  }
  // The chosen row stays marked while the buttons have the focus.
  QPalette barvy = lv->palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    barvy.setColor(QPalette::Inactive, role, barvy.color(QPalette::Active, role));
  lv->setPalette(barvy);
  lv->viewport()->installEventFilter(new MysVSeznamu(*this, *lv));
  lv->installEventFilter(new KlavesyVSeznamu(*lv));
  // A row chosen with the arrow keys is a choice as much as a clicked one; Enter then
  // reaches the default button.
  connect(lv, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1Click(*this); });

  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("Tl_Ok"));
  ok->setGeometry(width() - 168, height() - 37, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Tl_OkClick(*this); });
  auto* storno = new QPushButton(QStringLiteral("Storno"), this);
  storno->setObjectName(QStringLiteral("Tl_Storno"));
  storno->setGeometry(width() - 83, height() - 37, 75, 25);
  connect(storno, &QPushButton::clicked, this, &QDialog::reject);

  // Nothing is chosen yet.
  ok->setEnabled(false);
  lv->setFocus();
}

void TOtevrit::NaplnSeznam(int rok, const QString& dalsiPodminka) {
  QTreeWidget* lv = seznam(*this);
  lv->clear();

  // Read whole before the list is touched: an error leaves it empty.
  std::vector<FakturaRoku> faktury = NactiFakturyRoku(pripojeni_, rok, dalsiPodminka);

  // Built apart and added at once, so the list is laid out only once.
  QList<QTreeWidgetItem*> radky;
  radky.reserve(qsizetype(faktury.size()));
  for (FakturaRoku& f : faktury) radky.append(new RadekFaktury(std::move(f)));
  lv->addTopLevelItems(radky);
}

void TOtevrit::showEvent(QShowEvent* udalost) {
  QDialog::showEvent(udalost);
  // Only when the dialog is shown, not when the window manager restores it.
  if (udalost->spontaneous()) return;
  setWindowTitle("Otevřít fakturu, rok " + QString::number(Rok));
  bool naplneno = false;
  BezpecnyPrikaz([this, &naplneno] {
    NaplnSeznam(Rok, DalsiPodminka);
    naplneno = true;
  });
  // A failed query abandons the choice; closing now would stall a modal loop not yet running.
  if (!naplneno) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}
