#include "windows/Pohledavky_f.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "common/Format.h"
#include "common/Hodiny.h"
#include "db/Pripojeni.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"
#include "ui/VyskaRadku.h"

namespace {

enum Sloupec {
  kCislo,
  kOdberatel,
  kVystaveno,
  kSplatnost,
  kCelkem,
  kUhrazeno,
  kZbyva,
  kMena,
  kDnu,
  kSloupcu
};

const char* const kNadpisy[kSloupcu] = {"Číslo",     "Odběratel", "Vystaveno",
                                        "Splatnost", "Celkem",    "Uhrazeno",
                                        "Zbývá",     "Měna",      "Po splatnosti (dny)"};

const QColor kCervena(170, 0, 0);
const QColor kSvetleCervena(255, 228, 225);
const QColor kSeda(110, 110, 110);

// "1 fakturu", "3 faktury", "5 faktur".
QString pocetFaktur(int n, bool akuzativ = false) {
  const char* tvar = n == 1             ? (akuzativ ? "fakturu" : "faktura")
                     : n >= 2 && n <= 4 ? "faktury"
                                        : "faktur";
  return QString::number(n) + u' ' + QString::fromUtf8(tvar);
}

}  // namespace

// The shown rows as indices into the rows read: a filter step replaces the indices only.
class ModelPohledavek : public QAbstractTableModel {
 public:
  ModelPohledavek(const Pohledavky& data, QObject* rodic)
      : QAbstractTableModel(rodic), data_(data) {}

  void nastav(std::vector<int> indexy) {
    beginResetModel();
    indexy_ = std::move(indexy);
    endResetModel();
  }
  const std::vector<int>& indexy() const { return indexy_; }
  const Pohledavka& radek(int r) const { return data_.radky()[size_t(indexy_[size_t(r)])]; }

  int rowCount(const QModelIndex& rodic = {}) const override {
    return rodic.isValid() ? 0 : int(indexy_.size());
  }
  int columnCount(const QModelIndex& rodic = {}) const override {
    return rodic.isValid() ? 0 : kSloupcu;
  }
  QVariant headerData(int sekce, Qt::Orientation smer, int role) const override {
    if (smer == Qt::Horizontal && role == Qt::DisplayRole && sekce >= 0 && sekce < kSloupcu)
      return QString::fromUtf8(kNadpisy[sekce]);
    return {};
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Pohledavka& p = radek(index.row());
    const int s = index.column();
    switch (role) {
      case Qt::DisplayRole:
        switch (s) {
          case kCislo:
            return p.Cislo;
          case kOdberatel:
            return p.Odberatel;
          case kVystaveno:
            return FormatDatum(p.Vystaveno);
          case kSplatnost:
            return FormatDatum(p.Splatnost);
          case kCelkem:
            return p.Celkem.text();
          case kUhrazeno:
            return p.Uhrada.text();
          case kZbyva:
            return p.Zbyva.text();
          case kMena:
            return p.Mena;
          case kDnu:
            return p.DnuPoSplatnosti > 0 ? QString::number(p.DnuPoSplatnosti) : QString();
        }
        return {};
      case Qt::TextAlignmentRole:
        if (s == kCelkem || s == kUhrazeno || s == kZbyva || s == kDnu)
          return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      case Qt::ForegroundRole:
        if (p.Stav == StavPohledavky::PoSplatnosti) return kCervena;
        if (p.Stav == StavPohledavky::Uhrazeno) return kSeda;
        return {};
      case Qt::BackgroundRole:
        if (p.Stav == StavPohledavky::PoSplatnosti) return kSvetleCervena;
        return {};
      case Qt::ToolTipRole:
        if (p.Stav == StavPohledavky::Uhrazeno && p.Uhrazeno.isValid())
          return "Uhrazeno " + FormatDatum(p.Uhrazeno);
        if (p.Stav == StavPohledavky::PoSplatnosti)
          return QString("Po splatnosti %1 dní").arg(p.DnuPoSplatnosti);
        return {};
    }
    return {};
  }
  // The order is the view's, kept by the window: the header only says which column.
  void sort(int sloupec, Qt::SortOrder smer) override {
    if (razeni_) razeni_(sloupec, smer == Qt::DescendingOrder);
  }
  std::function<void(int, bool)> razeni_;

 private:
  const Pohledavky& data_;
  std::vector<int> indexy_;
};

namespace {

Razeni razeniSloupce(int sloupec) {
  static const Razeni r[kSloupcu] = {Razeni::Cislo,     Razeni::Odberatel, Razeni::Vystaveno,
                                     Razeni::Splatnost, Razeni::Celkem,    Razeni::Uhrazeno,
                                     Razeni::Zbyva,     Razeni::Mena,      Razeni::DnuPoSplatnosti};
  return sloupec >= 0 && sloupec < kSloupcu ? r[sloupec] : Razeni::Splatnost;
}

// A label with a mnemonic for the control after it.
QLabel* popisek(const QString& text, QWidget* pro, QWidget* rodic) {
  auto* l = new QLabel(text, rodic);
  l->setBuddy(pro);
  return l;
}

}  // namespace

TPohledavky::TPohledavky(db::Pripojeni& pripojeni, QWidget* rodic)
    : QDialog(rodic), pripojeni_(pripojeni) {
  setObjectName("Pohledavky");
  setWindowTitle("Pohledávky");
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  VytvorOkno();
}

TPohledavky::~TPohledavky() = default;

void TPohledavky::VytvorOkno() {
  auto* svisle = new QVBoxLayout(this);

  // Filters.
  auto* filtry = new QHBoxLayout;
  CB_Stav = new QComboBox(this);
  CB_Stav->setObjectName("CB_Stav");
  CB_Stav->addItems({"Vše", "Neuhrazené", "Po splatnosti", "Uhrazené"});
  CB_Stav->setCurrentIndex(int(FiltrStavu::Neuhrazene));
  CB_Odberatel = new QComboBox(this);
  CB_Odberatel->setObjectName("CB_Odberatel");
  CB_Odberatel->setMinimumContentsLength(24);
  CB_Odberatel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CB_Rok = new QComboBox(this);
  CB_Rok->setObjectName("CB_Rok");
  CB_Rok->setMinimumContentsLength(8);
  Ed_Hledat = new QLineEdit(this);
  Ed_Hledat->setObjectName("Ed_Hledat");
  Ed_Hledat->setPlaceholderText("číslo nebo odběratel");
  Ed_Hledat->setClearButtonEnabled(true);
  Ed_Hledat->setToolTip("Filtruje už při psaní; Enter přejde do tabulky.");
  filtry->addWidget(popisek("&Stav:", CB_Stav, this));
  filtry->addWidget(CB_Stav);
  filtry->addSpacing(8);
  filtry->addWidget(popisek("&Odběratel:", CB_Odberatel, this));
  filtry->addWidget(CB_Odberatel, 2);
  filtry->addSpacing(8);
  filtry->addWidget(popisek("&Rok:", CB_Rok, this));
  filtry->addWidget(CB_Rok);
  filtry->addSpacing(8);
  filtry->addWidget(popisek("&Hledat:", Ed_Hledat, this));
  filtry->addWidget(Ed_Hledat, 2);
  svisle->addLayout(filtry);

  // The table: uniform rows and fixed widths, so 100,000 rows cost nothing to lay out.
  model_ = new ModelPohledavek(data_, this);
  Tab_Pohledavky = new QTableView(this);
  Tab_Pohledavky->setObjectName("Tab_Pohledavky");
  Tab_Pohledavky->setModel(model_);
  Tab_Pohledavky->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tab_Pohledavky->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Tab_Pohledavky->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tab_Pohledavky->setTabKeyNavigation(false);
  Tab_Pohledavky->setWordWrap(false);
  Tab_Pohledavky->setAlternatingRowColors(false);
  Tab_Pohledavky->verticalHeader()->hide();
  Tab_Pohledavky->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  const QFontMetrics fm = Tab_Pohledavky->fontMetrics();
  Tab_Pohledavky->verticalHeader()->setDefaultSectionSize(
      qMax(fm.height() + 6, ui::VyskaRadku(fm)));
  QHeaderView* hlava = Tab_Pohledavky->horizontalHeader();
  hlava->setSectionResizeMode(QHeaderView::Interactive);
  hlava->setStretchLastSection(false);
  const int okraj = 16;
  const int datum = fm.horizontalAdvance("28.12.2024") + okraj;
  const int penize = fm.horizontalAdvance("99 999 999,99") + okraj;
  const int sirky[kSloupcu] = {fm.horizontalAdvance("FA20240000000") + okraj,
                               fm.horizontalAdvance(QString(28, u'M')),
                               datum,
                               datum,
                               penize,
                               penize,
                               penize,
                               fm.horizontalAdvance("Měna") + okraj,
                               fm.horizontalAdvance("Po splatnosti (dny)") + okraj};
  for (int s = 0; s < kSloupcu; ++s) hlava->resizeSection(s, sirky[s]);
  hlava->setSectionResizeMode(kOdberatel, QHeaderView::Stretch);
  hlava->setSortIndicator(kSplatnost, Qt::AscendingOrder);
  hlava->setSortIndicatorShown(true);
  hlava->setSectionsClickable(true);
  model_->razeni_ = [this](int sloupec, bool sestupne) {
    if (razeni_.sloupec == sloupec && razeni_.sestupne == sestupne) return;
    razeni_.sloupec = sloupec;
    razeni_.sestupne = sestupne;
    razeni_.poradi = data_.poradi(razeniSloupce(sloupec), sestupne);
    BezpecnyPrikaz([this] { Filtruj(); });
  };
  connect(hlava, &QHeaderView::sortIndicatorChanged, this,
          [this](int sloupec, Qt::SortOrder smer) { model_->sort(sloupec, smer); });
  int sirkaTabulky = 0;
  for (int s : sirky) sirkaTabulky += s;
  Tab_Pohledavky->setMinimumWidth(qMin(sirkaTabulky + 24, 1100));
  Tab_Pohledavky->installEventFilter(this);
  svisle->addWidget(Tab_Pohledavky, 1);

  // Sums and commands.
  auto* spodek = new QHBoxLayout;
  La_Soucty = new QLabel(this);
  La_Soucty->setObjectName("La_Soucty");
  La_Soucty->setTextFormat(Qt::PlainText);
  La_Soucty->setTextInteractionFlags(Qt::TextSelectableByMouse);
  spodek->addWidget(La_Soucty, 1);
  Tl_OznacitUhrazene = new QPushButton("Označit jako uhrazené", this);
  Tl_OznacitUhrazene->setObjectName("Tl_OznacitUhrazene");
  Tl_OznacitUhrazene->setToolTip(
      "Označí vybrané neuhrazené faktury jako uhrazené k zadanému dni (Ctrl+U)");
  auto* zavrit = new QPushButton("Zavřít", this);
  zavrit->setObjectName("Tl_Zavrit");
  zavrit->setToolTip("Zavře okno (Esc)");
  // Enter belongs to the table (opens the invoice), never to a button.
  for (QPushButton* t : {Tl_OznacitUhrazene, zavrit}) {
    t->setAutoDefault(false);
    t->setDefault(false);
  }
  spodek->addWidget(Tl_OznacitUhrazene, 0, Qt::AlignTop);
  spodek->addWidget(zavrit, 0, Qt::AlignTop);
  svisle->addLayout(spodek);

  // The chart of this year's invoicing against last year's, and what is owed.
  auto* panel = new QHBoxLayout;
  Graf = new QChartView(this);
  Graf->setObjectName("Graf");
  Graf->setRenderHint(QPainter::Antialiasing);
  Graf->setMinimumSize(480, 190);
  Graf->setMaximumHeight(210);
  Graf->setFocusPolicy(Qt::NoFocus);
  panel->addWidget(Graf, 3);
  La_Prehled = new QLabel(this);
  La_Prehled->setObjectName("La_Prehled");
  La_Prehled->setTextFormat(Qt::PlainText);
  La_Prehled->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  La_Prehled->setMargin(6);
  panel->addWidget(La_Prehled, 1);
  svisle->addLayout(panel);

  setTabOrder(CB_Stav, CB_Odberatel);
  setTabOrder(CB_Odberatel, CB_Rok);
  setTabOrder(CB_Rok, Ed_Hledat);
  setTabOrder(Ed_Hledat, Tab_Pohledavky);
  setTabOrder(Tab_Pohledavky, Tl_OznacitUhrazene);
  setTabOrder(Tl_OznacitUhrazene, zavrit);

  auto filtruj = [this] { BezpecnyPrikaz([this] { Filtruj(); }); };
  connect(CB_Stav, &QComboBox::currentIndexChanged, this, filtruj);
  connect(CB_Odberatel, &QComboBox::currentIndexChanged, this, filtruj);
  connect(CB_Rok, &QComboBox::currentIndexChanged, this, filtruj);
  connect(Ed_Hledat, &QLineEdit::textChanged, this, filtruj);
  connect(Ed_Hledat, &QLineEdit::returnPressed, Tab_Pohledavky,
          [this] { Tab_Pohledavky->setFocus(Qt::TabFocusReason); });
  connect(Tab_Pohledavky->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ZmenaVyberu(); });
  connect(Tab_Pohledavky, &QTableView::doubleClicked, this,
          [this](const QModelIndex& i) { BezpecnyPrikaz([this, i] { OtevritFakturu(i.row()); }); });
  connect(Tl_OznacitUhrazene, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { OznacitUhrazene(); }); });
  // The key runs the command at once (a button's own shortcut clicks it only after its
  // animation).
  auto* oznacit = new QAction(this);
  oznacit->setObjectName("Akce_OznacitUhrazene");
  oznacit->setShortcut(QKeySequence("Ctrl+U"));
  oznacit->setShortcutContext(Qt::WindowShortcut);
  addAction(oznacit);
  connect(oznacit, &QAction::triggered, this, [this] {
    if (Tl_OznacitUhrazene->isEnabled()) BezpecnyPrikaz([this] { OznacitUhrazene(); });
  });
  connect(zavrit, &QPushButton::clicked, this, &QDialog::reject);
  resize(qMax(sizeHint().width(), 1000), 680);
}

const std::vector<int>& TPohledavky::Zobrazene() const { return model_->indexy(); }

void TPohledavky::NastavJenProCteni(bool jenProCteni) {
  jenProCteni_ = jenProCteni;
  ZmenaVyberu();
}

void TPohledavky::Nacti() {
  data_.nacti(pripojeni_);
  razeni_.poradi = data_.poradi(razeniSloupce(razeni_.sloupec), razeni_.sestupne);
  NaplnSeznamy();
  Filtruj();
  ZobrazGraf();
}

void TPohledavky::NaplnSeznamy() {
  // The choice stays when it is still there.
  const QSignalBlocker b1(CB_Odberatel), b2(CB_Rok);
  const QString odberatel = CB_Odberatel->currentIndex() > 0 ? CB_Odberatel->currentText() : "";
  const QString rok = CB_Rok->currentIndex() > 0 ? CB_Rok->currentText() : "";
  CB_Odberatel->clear();
  CB_Odberatel->addItem("Všichni");
  CB_Odberatel->addItems(data_.odberatele());
  CB_Odberatel->setCurrentIndex(qMax(0, CB_Odberatel->findText(odberatel, Qt::MatchExactly)));
  if (odberatel.isEmpty()) CB_Odberatel->setCurrentIndex(0);
  CB_Rok->clear();
  CB_Rok->addItem("Všechny");
  CB_Rok->addItems(data_.roky());
  CB_Rok->setCurrentIndex(rok.isEmpty() ? 0 : qMax(0, CB_Rok->findText(rok, Qt::MatchExactly)));
}

FiltrPohledavek TPohledavky::Filtr() const {
  FiltrPohledavek f;
  f.stav = FiltrStavu(qBound(0, CB_Stav->currentIndex(), 3));
  if (CB_Odberatel->currentIndex() > 0) f.odberatel = CB_Odberatel->currentText();
  if (CB_Rok->currentIndex() > 0) f.rok = CB_Rok->currentText();
  f.text = Ed_Hledat->text();
  return f;
}

void TPohledavky::Filtruj() {
  if (razeni_.poradi.size() != data_.radky().size())
    razeni_.poradi = data_.poradi(razeniSloupce(razeni_.sloupec), razeni_.sestupne);
  model_->nastav(data_.filtruj(Filtr(), razeni_.poradi));
  ZobrazSoucty();
  ZmenaVyberu();
}

void TPohledavky::ZobrazSoucty() {
  const std::vector<SoucetMeny> soucty = SoucetPodleMen(data_.radky(), model_->indexy());
  QStringList radky;
  radky << "Zobrazeno: " + pocetFaktur(int(model_->indexy().size()));
  for (const SoucetMeny& s : soucty)
    radky << QString("%1:  celkem %2   uhrazeno %3   zbývá %4")
                 .arg(s.mena, s.celkem.text(), s.uhrazeno.text(), s.zbyva.text());
  La_Soucty->setText(radky.join(u'\n'));
}

void TPohledavky::ZobrazGraf() {
  const int rok = Hodiny::dnes().year();
  const PrehledPohledavek p = Prehled(data_.radky(), rok);
  auto* letos = new QBarSet(QString::number(rok));
  auto* loni = new QBarSet(QString::number(rok - 1));
  double nejvic = 0;
  for (size_t m = 0; m < 12; ++m) {
    *loni << p.loni[m].hodnota();
    *letos << p.letos[m].hodnota();
    nejvic = std::max({nejvic, p.loni[m].hodnota(), p.letos[m].hodnota()});
  }
  letos->setColor(QColor(31, 119, 180));
  loni->setColor(QColor(180, 180, 180));
  auto* rada = new QBarSeries;
  rada->append(loni);
  rada->append(letos);
  auto* graf = new QChart;
  graf->addSeries(rada);
  graf->setTitle("Fakturováno podle měsíců (" + p.mena + ")");
  QFont pismo = font();
  pismo.setPointSizeF(pismo.pointSizeF() * 0.85);
  graf->setTitleFont(pismo);
  auto* mesice = new QBarCategoryAxis;
  mesice->append({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  mesice->setLabelsFont(pismo);
  graf->addAxis(mesice, Qt::AlignBottom);
  rada->attachAxis(mesice);
  auto* castky = new QValueAxis;
  castky->setRange(0, nejvic > 0 ? nejvic * 1.05 : 1);
  castky->setLabelFormat("%.0f");
  castky->setLabelsFont(pismo);
  castky->setTickCount(3);
  graf->addAxis(castky, Qt::AlignLeft);
  rada->attachAxis(castky);
  graf->legend()->setAlignment(Qt::AlignRight);
  graf->legend()->setFont(pismo);
  graf->setMargins(QMargins(2, 2, 2, 2));
  graf->setBackgroundRoundness(0);
  QChart* stary = Graf->chart();
  Graf->setChart(graf);
  delete stary;

  La_Prehled->setText(QString("Neuhrazeno (%1):\n%2, %3\n\nPo splatnosti:\n%4, %5")
                          .arg(p.mena, p.neuhrazeno.text(), pocetFaktur(p.neuhrazenych),
                               p.poSplatnosti.text(), pocetFaktur(p.poSplatnostiPocet)));
}

std::vector<Pohledavka> TPohledavky::VybraneNeuhrazene() const {
  std::vector<Pohledavka> vybrane;
  const QModelIndexList radky = Tab_Pohledavky->selectionModel()->selectedRows();
  vybrane.reserve(size_t(radky.size()));
  for (const QModelIndex& i : radky) {
    const Pohledavka& p = model_->radek(i.row());
    if (p.Zbyva > Castka()) vybrane.push_back(p);
  }
  return vybrane;
}

void TPohledavky::ZmenaVyberu() {
  if (!Tab_Pohledavky->selectionModel()) return;
  bool neuhrazena = false;
  if (!jenProCteni_) {
    for (const QModelIndex& i : Tab_Pohledavky->selectionModel()->selectedRows())
      if (model_->radek(i.row()).Zbyva > Castka()) {
        neuhrazena = true;
        break;
      }
  }
  Tl_OznacitUhrazene->setEnabled(neuhrazena);
}

void TPohledavky::OznacitUhrazene() {
  const std::vector<Pohledavka> vybrane = VybraneNeuhrazene();
  if (vybrane.empty() || jenProCteni_) return;
  QDate datum = Hodiny::dnes();
  if (!ZadejDatum(datum, "Datum úhrady", true)) return;
  std::vector<int> vse(vybrane.size());
  for (int i = 0; i < int(vse.size()); ++i) vse[size_t(i)] = i;
  QStringList castky;
  for (const SoucetMeny& s : SoucetPodleMen(vybrane, vse)) castky << s.zbyva.text() + " " + s.mena;
  const QString otazka =
      QString("Označit %1 jako uhrazené ke dni %2?\nDoplatí se %3.")
          .arg(pocetFaktur(int(vybrane.size()), true), FormatDatum(datum), castky.join(", "));
  if (DotazAnoNe("Označit jako uhrazené", otazka) != Dialogy::Ano) return;
  try {
    OznacUhrazene(pripojeni_, vybrane, datum);
  } catch (const db::ChybaDatabaze& chyba) {
    if (chyba.druh() != db::DruhChyby::Zmenena) throw;
    Zprava(chyba.text());
    Nacti();
    return;
  }
  QList<qint64> id;
  for (const Pohledavka& p : vybrane) id << p.Id;
  Nacti();
  if (PoUhrade) PoUhrade(id);
}

void TPohledavky::OtevritFakturu(int radek) {
  if (radek < 0 || radek >= model_->rowCount()) return;
  const int id = int(model_->radek(radek).Id);
  if (PriOtevreni && PriOtevreni(id)) hide();
}

bool TPohledavky::eventFilter(QObject* objekt, QEvent* udalost) {
  if (objekt == Tab_Pohledavky && udalost->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(udalost);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        k->modifiers() == Qt::NoModifier) {
      const QModelIndex i = Tab_Pohledavky->currentIndex();
      if (i.isValid()) BezpecnyPrikaz([this, i] { OtevritFakturu(i.row()); });
      return true;
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}
