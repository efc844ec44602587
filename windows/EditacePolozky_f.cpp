/*
 * A dialog for one invoice item, edited directly in the current row of the open invoice's item
 * dataset. Each edit box and the VAT rate list is tied to its field by a PoleEditace, and the
 * field name comes from the control's object name. The caller sets Rezim and, for a new item,
 * appends the row before it runs the dialog. showEvent then fills the title, the check box and the
 * visible rows, and starts watching the dataset so that Ok is enabled by the first change. Focus
 * that enters the base or VAT box computes those amounts. accept posts through OtevrenaFaktura,
 * and reject cancels an edit or insert left pending. One event filter handles focus, mouse release
 * and Enter or Ctrl+arrow walking for the boxes.
 */
#include "windows/EditacePolozky_f.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "invoices/PrenesenaDan.h"
#include "settings/Nastaveni.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"
#include "ui/PoleEditace.h"
#include "windows/SeznamPolozek_f.h"

namespace {

QLabel* popisek(const QString& nazev, const QString& text, QWidget* rodic) {
  auto* l = new QLabel(text, rodic);
  l->setObjectName(nazev);
  return l;
}

// Buttons made here never become the dialog's auto-default, so Enter pressed in a field is not
// taken by them; Enter is walked by the event filter instead.
QPushButton* tlacitko(const QString& nazev, const QString& text, const QString& napoveda,
                      QWidget* rodic) {
  auto* t = new QPushButton(text, rodic);
  t->setObjectName(nazev);
  t->setToolTip(napoveda);
  t->setAutoDefault(false);
  return t;
}

}  // namespace

TEditacePolozky::TEditacePolozky(QWidget* vlastnik, OtevrenaFaktura& faktura, KnihaFaktur& kniha,
                                 const TNastaveni& nastaveni)
    : QDialog(vlastnik), faktura_(faktura), kniha_(kniha), nastaveni_(nastaveni) {
  setObjectName("EditacePolozky");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  db::DataSet& polozky = faktura_.polozky();

  auto* mrizka = new QGridLayout;
  int radek = 0;
  // Each call puts its box, its label and an optional side widget in the next grid row, and
  // appends the box to both the tab order and the bound list. The field is the object name without
  // its first five characters, so "DBEd_Kod" binds "Kod". The PoleEditace is parented to the box,
  // and radek is captured by reference so the rows keep counting.
  auto editace = [&](const QString& nazev, QLabel* titulek, QWidget* vedle = nullptr) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nazev);
    mrizka->addWidget(titulek, radek, 0);
    mrizka->addWidget(e, radek, 1);
    if (vedle) mrizka->addWidget(vedle, radek, 2);
    ++radek;
    poradi_ << e;
    vazane_ << e;
    new ui::PoleEditace(e, polozky, nazev.mid(5));
    return e;
  };

  editace("DBEd_Kod", popisek("La_Kod", "Kód", this));
  auto* seznam =
      tlacitko("Tl_SeznamPolozek", "...", "Přenést text z jiné existující faktury", this);
  // Kept out of the focus chain so that the walk goes from field to field; the button is reached
  // by mouse or by its shortcut below.
  seznam->setFocusPolicy(Qt::NoFocus);
  seznam->setFixedWidth(24);
  editace("DBEd_OznaceniDodavky", popisek("La_OznaceniDodavky", "Označení dodávky", this), seznam);
  editace("DBEd_MerJednotka", popisek("La_MerJednotka", "MJ", this));
  // A braced list evaluates its elements left to right, so quantity comes before unit price both
  // in the grid and in poradi_.
  for (QLineEdit* e : {editace("DBEd_PocetMJ", popisek("La_PocetMJ", "Počet MJ", this)),
                       editace("DBEd_CenaMJ", popisek("La_CenaMJ", "Cena MJ", this))}) {
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);  // a click selects the whole text
  }
  editace("DBEd_CenaBezDPH", popisek("La_CenaSA", "Celkem bez DPH", this))
      ->setAlignment(Qt::AlignRight);

  // Editable, with no insertion and no completer, so a typed rate goes to the field exactly as
  // typed. The list offers 0 and the three configured rates.
  auto* sazba = new QComboBox(this);
  sazba->setObjectName("DBCBox_SazbaDPH");
  sazba->setEditable(true);
  sazba->setInsertPolicy(QComboBox::NoInsert);
  sazba->setCompleter(nullptr);
  sazba->addItems({"0", QString::number(nastaveni_.SazbaDPH1),
                   QString::number(nastaveni_.SazbaDPH2), QString::number(nastaveni_.SazbaDPH3)});
  // The list is bound by an explicit field name, because its object name does not follow the
  // "DBEd_" pattern that editace cuts.
  new ui::PoleEditace(sazba, polozky, "SazbaDPH");
  auto* zhora = tlacitko("Tl_VypocetDPHZhora", "DPH zhora", "Výpočet DPH zhora", this);
  zhora->setFocusPolicy(Qt::NoFocus);
  mrizka->addWidget(popisek("La_SazbaDPH", "Sazba DPH", this), radek, 0);
  mrizka->addWidget(sazba, radek, 1);
  mrizka->addWidget(zhora, radek, 2);
  ++radek;
  poradi_ << sazba;
  vazane_ << sazba;
  // Key presses and focus arrive at the combo's inner line edit rather than at the combo itself.
  // The filter goes there too, and the matching in eventFilter and Posun accepts a descendant of a
  // listed control.
  sazba->lineEdit()->installEventFilter(this);

  editace("DBEd_DPH", popisek("La_DPH", "DPH", this))->setAlignment(Qt::AlignRight);
  // Kept as a member so that NastavViditelnost can rewrite the caption for payers and non-payers.
  laCenaCelkem_ = popisek("La_CenaCelkem", "Cena celkem včetně DPH", this);
  editace("DBEd_CenaCelkem", laCenaCelkem_)->setAlignment(Qt::AlignRight);

  pouzeText_ = new QCheckBox("Pouze text bez množství a ceny", this);
  pouzeText_->setObjectName("DBChBox_PouzeText");
  // Without focus the check box is skipped by Tab and by the Enter walk; the mouse or Alt+T
  // reaches it.
  pouzeText_->setFocusPolicy(Qt::NoFocus);
  mrizka->addWidget(pouzeText_, radek++, 1, 1, 2);

  ok_ = new QPushButton("Ok", this);
  ok_->setObjectName("Tl_Ok");
  ok_->setDefault(true);
  auto* storno = new QPushButton("Storno", this);
  storno->setObjectName("Tl_Storno");
  storno->setAutoDefault(false);
  // Ok and Storno end the tab order. Enter from the last visible field therefore lands on Ok, and
  // Posun presses it.
  poradi_ << ok_ << storno;
  auto* tlacitka = new QHBoxLayout;
  tlacitka->addStretch();
  tlacitka->addWidget(ok_);
  tlacitka->addWidget(storno);
  auto* svisle = new QVBoxLayout(this);
  svisle->addLayout(mrizka);
  svisle->addLayout(tlacitka);
  mrizka->setColumnMinimumWidth(1, 320);

  // Every control of the tab order gets the filter. The buttons only meet its focus check, because
  // the key handling requires a bound control.
  for (QWidget* w : poradi_) w->installEventFilter(this);
  // Chained in poradi_ order: code, description, unit, quantity, price, base, rate, VAT, total,
  // then Ok and Storno.
  for (int i = 1; i < poradi_.size(); ++i) setTabOrder(poradi_[i - 1], poradi_[i]);

  // Made once and refilled each time the list button is pressed.
  PMenu_Rok = new QMenu(this);
  PMenu_Rok->setObjectName("PMenu_Rok");

  connect(ok_, &QPushButton::clicked, this, &TEditacePolozky::accept);
  connect(storno, &QPushButton::clicked, this, &TEditacePolozky::reject);
  connect(zhora, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { Tl_VypocetDPHZhoraClick(); }); });
  connect(seznam, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { Tl_SeznamPolozekClick(); }); });
  // The check box has no PoleEditace, so it writes PouzeText itself and then hides or shows the
  // amount rows at once. clicked fires only on the user's own press, so the setChecked calls in
  // showEvent and in the dataset handler do not write the field back.
  connect(pouzeText_, &QCheckBox::clicked, this, [this](bool zaskrtnuto) {
    BezpecnyPrikaz([this, zaskrtnuto] {
      faktura_.polozky().nastav("PouzeText", zaskrtnuto);
      NastavViditelnost(nastaveni_.Platce, zaskrtnuto);
      PovolOk();
    });
  });
  // Ok stays disabled until PovolOk runs, and PovolOk is the only place that enables it.
  ok_->setEnabled(false);

  // The three controls outside the tab order are reachable from the keyboard as well.
  const struct {
    QKeySequence klavesa;
    QAbstractButton* tlacitko;
  } zkratky[] = {{QKeySequence(Qt::ALT | Qt::Key_Z), zhora},
                 {QKeySequence(Qt::ALT | Qt::Key_T), pouzeText_},
                 {QKeySequence(Qt::ALT | Qt::Key_P), seznam}};
  for (const auto& z : zkratky) {
    auto* zkratka = new QShortcut(z.klavesa, this);
    QAbstractButton* tlacitko = z.tlacitko;
    // A shortcut does nothing while its button is hidden (a text-only item, or a non-payer for the
    // VAT button) or disabled, so it cannot act on a control the user cannot see.
    connect(zkratka, &QShortcut::activated, tlacitko, [tlacitko] {
      if (tlacitko->isVisible() && tlacitko->isEnabled()) tlacitko->click();
    });
  }
}

void TEditacePolozky::showEvent(QShowEvent* udalost) {
  QDialog::showEvent(udalost);
  // Spontaneous shows come from the window system, for example when a minimised window is
  // restored. Only the show the program asks for sets up the item, so a restore neither moves the
  // focus nor re-reads the check box.
  if (udalost->spontaneous()) return;
  setWindowTitle(Rezim == Nova ? "Nová položka" : "Oprava položky");
  db::DataSet& polozky = faktura_.polozky();
  pouzeText_->setChecked(polozky.logicke("PouzeText"));
  NastavViditelnost(nastaveni_.Platce, polozky.logicke("PouzeText"));
  // Under reverse charge the core keeps the VAT 0 and the total equal to the base: nothing
  // to type there.
  const bool prenesena = faktura_.prenesenaDan();
  // Both boxes are looked up by object name; they are read-only only while the invoice is under
  // reverse charge, and the tooltip explains why.
  for (const char* nazev : {"DBEd_DPH", "DBEd_CenaCelkem"}) {
    auto* e = findChild<QLineEdit*>(nazev);
    e->setReadOnly(prenesena);
    e->setToolTip(prenesena ? "Přenesená daňová povinnost: " + kDanOdvedeZakaznik + "."
                            : QString());
  }
  // From now on any change of the item, typed or computed, makes Ok worth pressing.
  if (!sledujeZmeny_) {
    // The flag makes the connection once per dialog, even if showEvent runs for more than one
    // non-spontaneous show.
    sledujeZmeny_ = true;
    connect(&polozky, &db::DataSet::dataZmenena, this, [this](const QString& pole) {
      // An empty field name is matched like PouzeText, so the check box is read from the row
      // again; any change, whatever its field, enables Ok.
      if (pole.isEmpty() || pole.compare("PouzeText", Qt::CaseInsensitive) == 0)
        pouzeText_->setChecked(faktura_.polozky().logicke("PouzeText"));
      PovolOk();
    });
  }
  // The focus starts in the description, not in the code above it.
  findChild<QLineEdit*>("DBEd_OznaceniDodavky")->setFocus();
}

// For a text-only item the unit, quantity, unit price and base are hidden. The VAT rows, the VAT
// button and the total show only for a payer and only for an item with amounts. For example, a
// payer's text-only item hides both groups, while a non-payer's item with amounts shows the first
// group and hides the second. The total caption is set either way.
void TEditacePolozky::NastavViditelnost(bool platce, bool pouzeText) {
  for (const char* nazev : {"La_MerJednotka", "DBEd_MerJednotka", "La_PocetMJ", "DBEd_PocetMJ",
                            "La_CenaMJ", "DBEd_CenaMJ", "La_CenaSA", "DBEd_CenaBezDPH"})
    findChild<QWidget*>(nazev)->setVisible(!pouzeText);
  for (const char* nazev : {"La_SazbaDPH", "DBCBox_SazbaDPH", "La_DPH", "DBEd_DPH",
                            "Tl_VypocetDPHZhora", "La_CenaCelkem", "DBEd_CenaCelkem"})
    findChild<QWidget*>(nazev)->setVisible(!pouzeText && platce);
  laCenaCelkem_->setText(platce ? "Cena celkem včetně DPH" : "Cena celkem");
}

void TEditacePolozky::PovolOk() { ok_->setEnabled(true); }

void TEditacePolozky::accept() {
  bool ulozeno = false;
  // Only an item being edited or appended is posted, and the total recounted with it.
  const db::StavDat stav = faktura_.polozky().stav();
  const bool sCastkou = stav == db::StavDat::Editace || stav == db::StavDat::Vkladani;
  // ulozeno becomes true only once UlozPolozku has returned inside BezpecnyPrikaz.
  BezpecnyPrikaz([this, &ulozeno] {
    faktura_.UlozPolozku();
    ulozeno = true;
  });
  // The caller reads this through UlozenoSCastkou and skips its own recount when it is true.
  ulozenoSCastkou_ = ulozeno && sCastkou;
  const db::DataSet& polozky = faktura_.polozky();
  // A refused post keeps the dialog open and moves the focus to the likely gap. A blank
  // description comes first; then, for a payer's item with amounts, an empty rate. If neither
  // applies, the focus stays where it was.
  if (ulozeno) {
    QDialog::accept();
  } else if (polozky.text("OznaceniDodavky").isEmpty()) {
    findChild<QLineEdit*>("DBEd_OznaceniDodavky")->setFocus();
  } else if (nastaveni_.Platce && polozky.jeNull("SazbaDPH") && !polozky.logicke("PouzeText")) {
    findChild<QComboBox*>("DBCBox_SazbaDPH")->setFocus();
  }
}

void TEditacePolozky::reject() {
  const db::StavDat stav = faktura_.polozky().stav();
  // Only a pending edit or insert is cancelled; a row already posted or only browsed is left alone
  // before the dialog closes.
  if (stav == db::StavDat::Editace || stav == db::StavDat::Vkladani) faktura_.polozky().zrus();
  QDialog::reject();
}

void TEditacePolozky::VstupDoZakladu() { faktura_.SpocitejZaklad(); }

void TEditacePolozky::VstupDoDPH() {
  // A false result is reported as a missing base, named by the current caption of its label.
  if (faktura_.SpocitejDPH()) return;
  // The focus goes back first, so that closing the message does not enter the VAT again.
  findChild<QLineEdit*>("DBEd_CenaBezDPH")->setFocus();
  Zprava("Není zadána " + findChild<QLabel*>("La_CenaSA")->text() + ".");
}

void TEditacePolozky::Tl_VypocetDPHZhoraClick() {
  const db::DataSet& polozky = faktura_.polozky();
  // A rate that is null or not above zero stops the computation before any amount is asked for,
  // and the focus goes to the rate list.
  if (polozky.jeNull("SazbaDPH") || polozky.cele("SazbaDPH") <= 0) {
    Informace("Kolonka " + findChild<QLabel*>("La_SazbaDPH")->text() +
              " musí mít vyplněnou sazbu.");
    findChild<QComboBox*>("DBCBox_SazbaDPH")->setFocus();
    return;
  }
  double brutto = 0;
  // Cancelled, the item stays as it was: a gross amount of 0 would wipe the user's figures.
  if (!ZadejCislo(brutto, "Výpočet DPH shora", "Zadejte celkovou částku včetně DPH:")) return;
  // The computation replaces the item's amounts from the gross figure. Ok is then enabled and
  // focused, so Enter posts the item.
  faktura_.SpocitejDPHZhora(brutto);
  PovolOk();
  ok_->setFocus();
}

void TEditacePolozky::Tl_SeznamPolozekClick() {
  const QStringList roky = kniha_.SeznamRoku();
  if (roky.isEmpty()) {
    Zprava("Není platný rok.");
    return;
  }
  // clear() deletes the actions the menu owns, and their connections go with them, so a year never
  // fires twice after the menu is refilled.
  PMenu_Rok->clear();
  // Years are added from the last entry of SeznamRoku to the first. Each lambda copies its year,
  // so the action still knows it after the loop.
  for (auto i = roky.size() - 1; i >= 0; --i) {
    QAction* polozka = PMenu_Rok->addAction(roky[i]);
    polozka->setObjectName("PMenu_Rok_" + roky[i]);
    const QString rok = roky[i];
    connect(polozka, &QAction::triggered, this,
            [this, rok] { BezpecnyPrikaz([this, rok] { PrevezmiPolozku(rok); }); });
  }
  auto* seznam = findChild<QPushButton*>("Tl_SeznamPolozek");
  // The menu pops up at the top-right corner of the list button. Just opening it already enables
  // Ok.
  PMenu_Rok->popup(seznam->mapToGlobal(QPoint(seznam->width(), 0)));
  PovolOk();
}

void TEditacePolozky::PrevezmiPolozku(const QString& rok) {
  // The list dialog receives the connection and the payer flag; the chosen year is set before it
  // runs.
  TSeznamPolozek vyber(this, kniha_.pripojeni(), nastaveni_.Platce);
  vyber.Rok = rok;
  if (Dialogy::spustModalne(vyber) != QDialog::Accepted) return;
  // A negative Id after Ok means no row was picked, which is reported, and nothing is copied.
  if (vyber.VybraneId() < 0) {
    Zprava("Nebyla vybraná položka.");
    return;
  }
  faktura_.PrevezmiPolozku(vyber.VybraneId());
  // The visible rows are computed again, because the copied item may differ in PouzeText from the
  // one that was there.
  NastavViditelnost(nastaveni_.Platce, faktura_.polozky().logicke("PouzeText"));
  PovolOk();
}

void TEditacePolozky::Posun(bool dopredu, bool stisknout) {
  // The focused control is matched in poradi_ either directly or through an ancestor, as for the
  // rate list's inner line edit. When nothing matches, the key does nothing.
  QWidget* fokus = focusWidget();
  int i = -1;
  for (int j = 0; j < poradi_.size(); ++j)
    if (poradi_[j] == fokus || poradi_[j]->isAncestorOf(fokus)) i = j;
  if (i < 0) return;
  // No wrapping round: Ctrl+Left in the first box must not land on Storno and press it.
  for (int j = dopredu ? i + 1 : i - 1; j >= 0 && j < poradi_.size(); j += dopredu ? 1 : -1) {
    // Hidden or disabled controls are skipped. For a text-only item, Enter in the description
    // passes over every hidden amount control and lands on Ok, which stisknout then presses.
    QWidget* dalsi = poradi_[j];
    if (!dalsi->isVisible() || !dalsi->isEnabled()) continue;
    dalsi->setFocus(Qt::TabFocusReason);
    if (auto* t = qobject_cast<QPushButton*>(dalsi); t && stisknout) t->click();
    return;
  }
}

bool TEditacePolozky::eventFilter(QObject* objekt, QEvent* udalost) {
  auto* w = qobject_cast<QWidget*>(objekt);
  // Only focus events that come from Tab, the mouse, shortcuts or the other-reason moves that
  // Posun does not make start a computation; popups and window activation do not.
  if (udalost->type() == QEvent::FocusIn && w) {
    // Only the user's own moves count, not the window coming back from a message.
    const Qt::FocusReason proc = static_cast<QFocusEvent*>(udalost)->reason();
    if (proc == Qt::TabFocusReason || proc == Qt::BacktabFocusReason ||
        proc == Qt::MouseFocusReason || proc == Qt::OtherFocusReason ||
        proc == Qt::ShortcutFocusReason) {
      // Entering the base box computes the base, and entering the VAT box computes the VAT, each
      // inside BezpecnyPrikaz.
      if (w->objectName() == "DBEd_CenaBezDPH") BezpecnyPrikaz([this] { VstupDoZakladu(); });
      if (w->objectName() == "DBEd_DPH") BezpecnyPrikaz([this] { VstupDoDPH(); });
    }
  }
  // The release is used instead of the press. The box's own press handling runs after the filter
  // and places the cursor, which would undo a selection made on the press.
  if (udalost->type() == QEvent::MouseButtonRelease && w &&
      (w->objectName() == "DBEd_PocetMJ" || w->objectName() == "DBEd_CenaMJ")) {
    static_cast<QLineEdit*>(w)->selectAll();
  }
  // Keys are handled only for the bound boxes and the rate list. Plain Enter moves forward and
  // presses a button it lands on, Ctrl+Right moves forward without pressing, and Ctrl+Left moves
  // back. Returning true keeps the key from the box and from the dialog's default button.
  if (udalost->type() == QEvent::KeyPress && w) {
    auto* klavesa = static_cast<QKeyEvent*>(udalost);
    bool vazany = false;
    for (QWidget* v : vazane_)
      if (v == w || v->isAncestorOf(w)) vazany = true;
    const bool enter = klavesa->key() == Qt::Key_Return || klavesa->key() == Qt::Key_Enter;
    const bool ctrl = klavesa->modifiers() & Qt::ControlModifier;
    // Enter with Ctrl is not consumed here and goes on to the default handling.
    if (vazany && enter && !ctrl) {
      Posun(true, true);
      return true;
    }
    if (vazany && ctrl && klavesa->key() == Qt::Key_Right) {
      Posun(true, false);
      return true;
    }
    if (vazany && ctrl && klavesa->key() == Qt::Key_Left) {
      Posun(false, true);
      return true;
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}
