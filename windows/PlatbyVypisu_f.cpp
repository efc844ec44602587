#include "windows/PlatbyVypisu_f.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "banka/SouhrnImportu.h"
#include "banka/Vypis.h"
#include "common/Chyba.h"
#include "common/Format.h"
#include "db/Pripojeni.h"
#include "invoices/Pohledavky.h"
#include "ui/Dialogy.h"

namespace {

const QString kTitulek = QStringLiteral("Platby z bankovních výpisů");

// The folder of the last statement, offered again while the program runs.
QString& posledniSlozka() {
  static QString slozka = QDir::homePath();
  return slozka;
}

// The open invoices a waiting payment may pay: in its currency, something left to pay; those
// the import found fitting first. The user filters by typing a part of the number or name.
class TVyberFaktury : public QDialog {
 public:
  TVyberFaktury(QWidget* vlastnik, const std::vector<Pohledavka>& faktury,
                const banka::ZpracovanyPohyb& platba)
      : QDialog(vlastnik) {
    setObjectName(QStringLiteral("VyberFakturyKPlatbe"));
    setWindowTitle(QStringLiteral("Přiřadit platbu k faktuře"));
    auto* svisle = new QVBoxLayout(this);
    auto* popis = new QLabel(QStringLiteral("Platba: ") + banka::PopisPohybu(platba), this);
    popis->setWordWrap(true);
    svisle->addWidget(popis);
    auto* hledatPopisek = new QLabel(QStringLiteral("&Hledat (číslo nebo odběratel):"), this);
    hledat_ = new QLineEdit(this);
    hledat_->setObjectName(QStringLiteral("Ed_HledatFakturu"));
    hledatPopisek->setBuddy(hledat_);
    svisle->addWidget(hledatPopisek);
    svisle->addWidget(hledat_);
    seznam_ = new QListWidget(this);
    seznam_->setObjectName(QStringLiteral("LB_Faktury"));
    svisle->addWidget(seznam_);
    auto* tlacitka = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    tlacitka->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Přiřadit"));
    tlacitka->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    svisle->addWidget(tlacitka);
    connect(tlacitka, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(seznam_, &QListWidget::itemActivated, this, &QDialog::accept);

    for (const int i : FakturyKPlatbe(faktury, platba.pohyb.mena, platba.kandidati)) {
      const Pohledavka& f = faktury[size_t(i)];
      auto* radek = new QListWidgetItem(
          QStringLiteral("%1   %2   zbývá %3 %4")
              .arg(f.Cislo, f.Odberatel.isEmpty() ? QStringLiteral("—") : f.Odberatel,
                   f.Zbyva.text(), f.Mena),
          seznam_);
      radek->setData(Qt::UserRole, f.Id);
      radek->setData(Qt::UserRole + 1, f.Hledany);
    }
    if (seznam_->count() > 0) seznam_->setCurrentRow(0);
    connect(hledat_, &QLineEdit::textChanged, this, [this](const QString& text) {
      const QString hledany = text.trimmed().toCaseFolded();
      int prvni = -1;
      for (int i = 0; i < seznam_->count(); ++i) {
        QListWidgetItem* r = seznam_->item(i);
        const bool vidi = r->data(Qt::UserRole + 1).toString().contains(hledany);
        r->setHidden(!vidi);
        if (vidi && prvni < 0) prvni = i;
      }
      if (prvni >= 0) seznam_->setCurrentRow(prvni);
    });
    hledat_->installEventFilter(this);
    resize(560, 380);
  }

  // The invoice chosen; 0 for none.
  qint64 Vybrana() const {
    const QListWidgetItem* r = seznam_->currentItem();
    return r && !r->isHidden() ? r->data(Qt::UserRole).toLongLong() : 0;
  }

 protected:
  // Up and down in the search field move in the list, as in the program's other pickers.
  bool eventFilter(QObject* objekt, QEvent* udalost) override {
    if (objekt == hledat_ && udalost->type() == QEvent::KeyPress) {
      const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
      if (klavesa == Qt::Key_Down || klavesa == Qt::Key_Up || klavesa == Qt::Key_PageDown ||
          klavesa == Qt::Key_PageUp) {
        QApplication::sendEvent(seznam_, udalost);
        return true;
      }
    }
    return QDialog::eventFilter(objekt, udalost);
  }

 private:
  QLineEdit* hledat_;
  QListWidget* seznam_;
};

}  // namespace

TPlatbyVypisu::TPlatbyVypisu(QWidget* vlastnik, db::Pripojeni& pripojeni, const QString& souhrn)
    : QDialog(vlastnik), pripojeni_(pripojeni) {
  setObjectName(QStringLiteral("PlatbyVypisu"));
  setWindowTitle(kTitulek);
  auto* svisle = new QVBoxLayout(this);
  if (!souhrn.isEmpty()) {
    auto* la = new QLabel(souhrn, this);
    la->setObjectName(QStringLiteral("La_Souhrn"));
    la->setWordWrap(true);
    la->setTextInteractionFlags(Qt::TextSelectableByMouse);
    svisle->addWidget(la);
  }
  auto* popisek = new QLabel(QStringLiteral("&Platby, které čekají na rozhodnutí:"), this);
  svisle->addWidget(popisek);
  tabulka_ = new QTableWidget(0, 7, this);
  tabulka_->setObjectName(QStringLiteral("Tab_Pohyby"));
  tabulka_->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Částka"),
                                       QStringLiteral("Měna"), QStringLiteral("VS"),
                                       QStringLiteral("Protistrana"), QStringLiteral("Zpráva"),
                                       QStringLiteral("Stav")});
  tabulka_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabulka_->setSelectionMode(QAbstractItemView::SingleSelection);
  tabulka_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabulka_->verticalHeader()->hide();
  tabulka_->horizontalHeader()->setStretchLastSection(true);
  popisek->setBuddy(tabulka_);
  svisle->addWidget(tabulka_);
  prazdno_ = new QLabel(QStringLiteral("Žádná platba nečeká na rozhodnutí."), this);
  prazdno_->setObjectName(QStringLiteral("La_Prazdno"));
  svisle->addWidget(prazdno_);

  auto* tlacitka = new QHBoxLayout;
  priradit_ = new QPushButton(QStringLiteral("Př&iřadit k faktuře…"), this);
  priradit_->setObjectName(QStringLiteral("Tl_Priradit"));
  ignorovat_ = new QPushButton(QStringLiteral("I&gnorovat"), this);
  ignorovat_->setObjectName(QStringLiteral("Tl_Ignorovat"));
  auto* zavrit = new QPushButton(QStringLiteral("&Zavřít"), this);
  zavrit->setObjectName(QStringLiteral("Tl_Zavrit"));
  tlacitka->addWidget(priradit_);
  tlacitka->addWidget(ignorovat_);
  tlacitka->addStretch();
  tlacitka->addWidget(zavrit);
  svisle->addLayout(tlacitka);
  connect(priradit_, &QPushButton::clicked, this, [this] { Priradit(); });
  connect(ignorovat_, &QPushButton::clicked, this, [this] { Ignorovat(); });
  connect(zavrit, &QPushButton::clicked, this, &QDialog::accept);
  // Enter on a row assigns it, the likeliest wish.
  connect(tabulka_, &QTableWidget::activated, this, [this] { Priradit(); });
  connect(tabulka_, &QTableWidget::itemSelectionChanged, this, [this] { ZmenaVyberu(); });
  resize(900, 420);
  Nacti();
}

void TPlatbyVypisu::Nacti() {
  const int radek = tabulka_->currentRow();
  pohyby_ = banka::PohybyKRozhodnuti(pripojeni_);
  tabulka_->setRowCount(int(pohyby_.size()));
  for (int r = 0; r < int(pohyby_.size()); ++r) {
    const banka::ZpracovanyPohyb& z = pohyby_[size_t(r)];
    const QString protistrana =
        QStringList{z.pohyb.nazevProtiuctu.trimmed(), z.pohyb.protiucet.trimmed()}.join(u' ');
    const QStringList bunky{FormatDatum(z.pohyb.datum), z.pohyb.castka.text(), z.pohyb.mena,
                            z.pohyb.variabilniSymbol, protistrana.trimmed(),
                            z.pohyb.zprava.trimmed(), banka::NazevStavu(z)};
    for (int s = 0; s < bunky.size(); ++s) {
      auto* b = new QTableWidgetItem(bunky[s]);
      if (s == 1) b->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      tabulka_->setItem(r, s, b);
    }
  }
  tabulka_->resizeColumnsToContents();
  tabulka_->setVisible(!pohyby_.empty());
  prazdno_->setVisible(pohyby_.empty());
  if (!pohyby_.empty()) tabulka_->selectRow(qBound(0, radek, int(pohyby_.size()) - 1));
  ZmenaVyberu();
}

const banka::ZpracovanyPohyb* TPlatbyVypisu::Vybrany() const {
  const int r = tabulka_->currentRow();
  return r >= 0 && r < int(pohyby_.size()) && tabulka_->selectionModel()->hasSelection()
             ? &pohyby_[size_t(r)]
             : nullptr;
}

void TPlatbyVypisu::ZmenaVyberu() {
  const banka::ZpracovanyPohyb* z = Vybrany();
  // A reversal or money going out pays no invoice.
  priradit_->setEnabled(z && !z->pohyb.storno && z->pohyb.castka > Castka());
  ignorovat_->setEnabled(z != nullptr);
}

void TPlatbyVypisu::Priradit() {
  const banka::ZpracovanyPohyb* z = Vybrany();
  if (!z || !priradit_->isEnabled()) return;
  Pohledavky pohledavky;
  pohledavky.nacti(pripojeni_);
  TVyberFaktury vyber(this, pohledavky.radky(), *z);
  if (Dialogy::spustModalne(vyber) != QDialog::Accepted || vyber.Vybrana() == 0) return;
  try {
    const banka::ZpracovanyPohyb hotovo = banka::PriradPohyb(pripojeni_, z->id, vyber.Vybrana());
    zmenene_.insert(hotovo.idFaktury);
    const QString radek = banka::RadekPohybu(hotovo).trimmed();
    Informace(radek.isEmpty() ? QStringLiteral("Platba uhradila fakturu %1.").arg(hotovo.cisloFaktury)
                              : QStringLiteral("Platba přiřazena: ") + radek);
  } catch (const Chyba& chyba) {
    Varovani(kTitulek, chyba.text());
  }
  Nacti();
}

void TPlatbyVypisu::Ignorovat() {
  const banka::ZpracovanyPohyb* z = Vybrany();
  if (!z) return;
  if (DotazAnoNe(kTitulek, QStringLiteral("Opravdu chcete platbu ponechat bez faktury?\n") +
                               banka::PopisPohybu(*z)) != Dialogy::Ano)
    return;
  try {
    banka::IgnorujPohyb(pripojeni_, z->id);
  } catch (const Chyba& chyba) {
    Varovani(kTitulek, chyba.text());
  }
  Nacti();
}

QSet<qint64> ImportujVypisZeSouboru(QWidget* vlastnik, db::Pripojeni& pripojeni) {
  QFileDialog dialog(vlastnik, QStringLiteral("Importovat bankovní výpis"));
  dialog.setObjectName(QStringLiteral("Dlg_ImportVypisu"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOptions(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({QStringLiteral("Bankovní výpisy (*.gpc *.abo *.xml *.txt)"),
                         QStringLiteral("Všechny soubory (*)")});
  dialog.setDirectory(posledniSlozka());
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return {};
  const QString soubor = dialog.selectedFiles().value(0);
  if (soubor.isEmpty()) return {};
  posledniSlozka() = QFileInfo(soubor).absolutePath();

  QFile f(soubor);
  if (!f.open(QIODevice::ReadOnly)) {
    Varovani(kTitulek, QStringLiteral("Soubor „%1“ nelze přečíst: %2")
                           .arg(QDir::toNativeSeparators(soubor), f.errorString()));
    return {};
  }
  const QByteArray data = f.readAll();
  f.close();
  QString souhrn;
  QSet<qint64> zmenene;
  try {
    const banka::Vypis vypis = banka::PrectiVypis(data);
    const banka::VysledekImportu v =
        banka::ImportujVypis(pripojeni, vypis, QFileInfo(soubor).fileName());
    souhrn = banka::SouhrnImportu(vypis, v);
    for (const banka::ZpracovanyPohyb& z : v.pohyby)
      if (z.idFaktury > 0) zmenene.insert(z.idFaktury);
  } catch (const Chyba& chyba) {
    Varovani(kTitulek, QStringLiteral("Výpis „%1“ nebyl načten: %2")
                           .arg(QFileInfo(soubor).fileName(), chyba.text()));
    return {};
  }
  TPlatbyVypisu okno(vlastnik, pripojeni, souhrn);
  Dialogy::spustModalne(okno);
  return zmenene + okno.ZmeneneFaktury();
}
