/*
 * A settings dialog that builds its five tabs in code (supplier data, new-invoice defaults, VAT
 * and rounding, print variant, database location), fills them from a TNastaveni record held by
 * reference and from the database section of the settings file, and writes both back on Ok. The
 * constructor makes the controls, then loads values (FormCreate), then connects change signals
 * (PripojZmeny). Because of that order, loading never enables Ok, and any later change does. Each
 * text box is registered in textovaPole_ with its TNastaveni member pointer, and that list drives
 * loading, collecting, character checks and focusing. Ok collects the values into copies, runs the
 * checks in a fixed order, saves the database section and then the record, and only then updates
 * the caller's record. One event filter, installed on the dialog and on every child, turns Enter
 * and Ctrl+arrows into field navigation and plain Up/Down into spin steps.
 */
#include "windows/Konfig_f.h"

#include <QAbstractSlider>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <algorithm>
#include <utility>
#include <variant>

#include "common/Format.h"
#include "common/KontrolniCisla.h"
#include "common/Pomocne.h"
#include "db/Pripojeni.h"
#include "settings/IniSoubor.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"
#include "ui/UpDown.h"

namespace {

// Used both as the window title and as the title of every message box the dialog shows.
const QString kTitulek = QStringLiteral("Nastavení programu");

// The reader keeps at most this much of a value; a longer text would come back cut.
constexpr int kNejdelsiText = 2047;

// Rows of the supplier's tab.
constexpr int kLevyOkraj = 8;
// Edit boxes start at this x. Each label spans from kLevyOkraj to 4 pixels short of it, so 148
// pixels wide.
constexpr int kSloupecEditu = 160;
// Right edge of full-width edit boxes on the supplier tab, before the extra width is added.
constexpr int kPravyOkraj = 416;
// Rows are 21 pixels high and start 25 apart, which leaves a 4 pixel gap between rows.
constexpr int kVyskaRadku = 21;
constexpr int kRozestup = 25;
// Group boxes span the page; an option leaves this much of its group's width.
constexpr int kSirkaSkupiny = 412;
// Subtracted from a group's width both when placing radio buttons and when measuring the widest
// option, so the two stay in step.
constexpr int kOkrajVolby = 20;

// The widest radio text, used both as the measure in NavicNaSirku and as the second option of
// RBox_ZaokrouhlFakturu, so the measured text is the one shown.
QString NejdelsiVolba() {
  return QStringLiteral("Zaokrouhlovat pro formu úhrady H, pro formu úhrady PP nezaokrouhlovat");
}

// The sizes are the original's, made for a narrower 8 point font than most systems have;
// where the longest option would be cut, the dialog grows wider instead.
int NavicNaSirku(const QFont& pismo) {
  // An unparented button is used only to read its size hint in the dialog's font, and it is
  // destroyed on return.
  QRadioButton zkouska(NejdelsiVolba());
  zkouska.setFont(pismo);
  // Example: a hint of 420 pixels against 412 - 20 = 392 available gives 28 extra pixels. A hint
  // that fits gives 0, never a negative width.
  return std::max(0, zkouska.sizeHint().width() - (kSirkaSkupiny - kOkrajVolby));
}

// The capacity the settings table gives a text, else the reader's limit.
int kapacita(QString TNastaveni::*pole) {
  // Looks for the settings entry whose variant holds this very QString member pointer. A matching
  // entry with capacity 0 or less falls through to the reader's limit.
  for (const PolozkaNastaveni& p : kPolozkyNastaveni) {
    const auto* textove = std::get_if<QString TNastaveni::*>(&p.pole);
    if (textove && *textove == pole && p.kapacita > 0) return p.kapacita;
  }
  return kNejdelsiText;
}

// Plain text format, so a label never interprets its text as markup.
QLabel* popiska(const QString& text, const QString& nazev, QWidget* rodic, QRect kde) {
  auto* la = new QLabel(text, rodic);
  la->setObjectName(nazev);
  la->setTextFormat(Qt::PlainText);
  la->setGeometry(kde);
  return la;
}

QGroupBox* ramecek(const QString& titulek, const char* nazev, QWidget* rodic, QRect kde) {
  auto* g = new QGroupBox(titulek, rodic);
  g->setObjectName(QString::fromLatin1(nazev));
  g->setGeometry(kde);
  return g;
}

// Sections count as equal when kind, server, port, database name and user all match. This decides
// whether the section is saved, whether its characters are checked, and whether an empty database
// name is tolerated.
bool StejneDatabaze(const TNastaveniDatabaze& a, const TNastaveniDatabaze& b) {
  return a.druh == b.druh && a.Server == b.Server && a.Port == b.Port && a.Databaze == b.Databaze &&
         a.Uzivatel == b.Uzivatel;
}

// The wait cursor for as long as a blocking call runs, also when it throws.
struct CekaciKurzor {
  // Set in the constructor and restored in the destructor. Copying is deleted so that one set is
  // never restored twice.
  CekaciKurzor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~CekaciKurzor() { QGuiApplication::restoreOverrideCursor(); }
  CekaciKurzor(const CekaciKurzor&) = delete;
  CekaciKurzor& operator=(const CekaciKurzor&) = delete;
};

// Payment forms are ASCII abbreviations ("PP", "H"); any other letter stays as typed.
QString VelkaPismenaAZ(QString text) {
  // Only a to z are shifted by the code distance to A, so "pp" becomes "PP" while "č" stays as
  // typed.
  for (QChar& znak : text)
    if (znak >= u'a' && znak <= u'z') znak = QChar(znak.unicode() - u'a' + u'A');
  return text;
}

}  // namespace

// The record is held by reference and must outlive the dialog. It is assigned only after a
// successful save in Tl_OkClick, so Storno and failed checks leave it untouched.
TKonfig::TKonfig(QWidget* vlastnik, TNastaveni& nastaveni, QString souborNastaveni)
    : QDialog(vlastnik), nastaveni_(nastaveni), soubor_(std::move(souborNastaveni)) {
  setObjectName(QStringLiteral("Konfig"));
  setWindowTitle(kTitulek);
  // Only a title and a close button, at a fixed size.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QFont pismo = font();
  pismo.setPointSize(8);
  // The font is set before NavicNaSirku measures with the same font, so the measure matches what
  // is shown.
  setFont(pismo);
  const int navic = NavicNaSirku(pismo);
  // The height stays fixed at 523. Only the width grows, by the measured extra.
  setFixedSize(450 + navic, 523);
  // Controls must exist before FormCreate fills them, and signals are connected last so the
  // filling does not count as a change.
  VytvorOvladace(navic);
  FormCreate();
  PripojZmeny();
}

// All geometry is absolute. The extra width moves right edges and right-hand columns, never the
// left column.
void TKonfig::VytvorOvladace(int navic) {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(8, 8, 434 + navic, 474);
  // Each page joins the dialog before its controls are made, so that the focus chain
  // follows the order they are made in.
  auto zalozka = [this](const char* nazev, const QString& titulek) {
    auto* stranka = new QWidget(PageControl1);
    stranka->setObjectName(QString::fromLatin1(nazev));
    PageControl1->addTab(stranka, titulek);
    return stranka;
  };
  // Registers the box in textovaPole_ in creation order. That order decides the first box focused
  // in showEvent and which faulty box ZnakyLzeUlozit reports first.
  auto textovePole = [this](QString TNastaveni::*pole, const char* nazev, const QString& popis,
                            QWidget* rodic, QRect kde) {
    auto* ed = new QLineEdit(rodic);
    ed->setObjectName(QString::fromLatin1(nazev));
    // The box holds no more than the stored field can, so a longer stored text is shown cut.
    // FormCreate records what was shown for that reason.
    ed->setMaxLength(kapacita(pole));
    ed->setGeometry(kde);
    textovaPole_.push_back({ed, pole, popis});
    return ed;
  };
  // The number is shown in a read-only 35 pixel box, with the up-down control 16 pixels wide
  // beside it. The value changes only through that control or through the arrow keys handled in
  // eventFilter.
  auto spin = [](const char* nazevEditu, const char* nazevSpinu, int TNastaveni::*pole, int od,
                 int po, QWidget* rodic, QPoint kde) {
    auto* ed = new QLineEdit(rodic);
    ed->setObjectName(QString::fromLatin1(nazevEditu));
    ed->setReadOnly(true);
    ed->setGeometry(kde.x(), kde.y(), 35, kVyskaRadku);
    auto* upDown = new TUpDown(rodic);
    upDown->setObjectName(QString::fromLatin1(nazevSpinu));
    upDown->setGeometry(kde.x() + 35, kde.y(), 16, kVyskaRadku);
    upDown->setRange(od, po);
    return Spin{ed, upDown, pole};
  };
  auto radioSkupina = [](const QString& titulek, const char* nazev, const QStringList& polozky,
                         QWidget* rodic, QRect kde) {
    // The button group is parented to the frame and is destroyed with it.
    RadioSkupina s{ramecek(titulek, nazev, rodic, kde), nullptr};
    s.tlacitka = new QButtonGroup(s.ramecek);
    for (int i = 0; i < polozky.size(); ++i) {
      auto* rb = new QRadioButton(polozky[i], s.ramecek);
      // Object names become the group name plus the index, e.g. "RBox_TypPredlohy_3".
      rb->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(nazev)).arg(i));
      rb->setGeometry(10, 20 + i * 22, kde.width() - kOkrajVolby, 20);
      // Each button's id is its index, so checkedId gives the stored value directly, or -1 when
      // nothing is checked.
      s.tlacitka->addButton(rb, i);
    }
    return s;
  };

  // "Údaje dodavatele": one row per label, in the record's order.
  QWidget* dodavatel = zalozka("TabSheet_Dodavatel", QStringLiteral("Údaje dodavatele"));
  // y is the top of the next row. radek returns its row's top and moves y on by 25, giving rows at
  // 10, 35, 60, and so on. The 17th and last row starts at 410.
  int y = 10;
  auto radek = [&](const char* nazevPopisky, const QString& text) {
    popiska(text, QString::fromLatin1(nazevPopisky), dodavatel,
            QRect(kLevyOkraj, y, kSloupecEditu - kLevyOkraj - 4, kVyskaRadku));
    const int radekY = y;
    y += kRozestup;
    return radekY;
  };
  const int pravyOkraj = kPravyOkraj + navic;
  // A full-width box spans from x 160 to the right edge, 256 pixels with no extra width.
  auto celeSirky = [pravyOkraj](int radekY) {
    return QRect(kSloupecEditu, radekY, pravyOkraj - kSloupecEditu, kVyskaRadku);
  };
  const QString nazevSubjektu = QStringLiteral("Název subjektu");
  textovePole(&TNastaveni::NazevSubjektu, "Ed_NazevSubjektu", nazevSubjektu, dodavatel,
              celeSirky(radek("La_NazevSubjektu", nazevSubjektu)));
  const QString nazev2 = QStringLiteral("Druhý název (provozovna)");
  textovePole(&TNastaveni::Nazev2, "Ed_Nazev2", nazev2, dodavatel,
              celeSirky(radek("La_Nazev2", nazev2)));
  int r = radek("La_Ulice", QStringLiteral("Ulice, číslo"));
  textovePole(&TNastaveni::Ulice, "Ed_Ulice", QStringLiteral("Ulice"), dodavatel,
              QRect(kSloupecEditu, r, 186 + navic, kVyskaRadku));
  textovePole(&TNastaveni::Cislo, "Ed_Cislo", QStringLiteral("Číslo"), dodavatel,
              QRect(350 + navic, r, kPravyOkraj - 350, kVyskaRadku));
  r = radek("La_PSC", QStringLiteral("PSČ, město"));
  textovePole(&TNastaveni::PSC, "Ed_PSC", QStringLiteral("PSČ"), dodavatel,
              QRect(kSloupecEditu, r, 62, kVyskaRadku));
  textovePole(&TNastaveni::Mesto, "Ed_Mesto", QStringLiteral("Město"), dodavatel,
              QRect(226, r, pravyOkraj - 226, kVyskaRadku));
  struct Radek {
    QString TNastaveni::*pole;
    const char* edit;
    const char* popisek;
    const char* text;
  };
  // Each label text also serves as the field's name in warning messages.
  const Radek dalsi[] = {
      {&TNastaveni::Stat, "Ed_Stat", "La_Stat", "Stát"},
      {&TNastaveni::IC, "Ed_IC", "La_IC", "IČO"},
      {&TNastaveni::DIC, "Ed_DIC", "La_DIC", "DIČ"},
      {&TNastaveni::Registrace, "Ed_Registrace", "La_Registrace", "Registrace"},
      {&TNastaveni::Banka, "Ed_Banka", "La_Banka", "Peněžní ústav"},
  };
  for (const auto& d : dalsi) {
    const QString text = QString::fromUtf8(d.text);
    textovePole(d.pole, d.edit, text, dodavatel, celeSirky(radek(d.popisek, text)));
  }
  r = radek("La_CisloUctu", QStringLiteral("Číslo účtu / směrový kód"));
  textovePole(&TNastaveni::CisloUctu, "Ed_CisloUctu", QStringLiteral("Číslo účtu"), dodavatel,
              QRect(kSloupecEditu, r, 140, kVyskaRadku));
  popiska(QStringLiteral("/"), QStringLiteral("La_Lomitko"), dodavatel,
          QRect(kSloupecEditu + 144, r, 8, kVyskaRadku));
  textovePole(&TNastaveni::SmerovyKod, "Ed_SmerovyKod", QStringLiteral("Směrový kód"), dodavatel,
              QRect(kSloupecEditu + 154, r, 44, kVyskaRadku));
  const Radek kontakty[] = {
      {&TNastaveni::IBAN, "Ed_IBAN", "La_IBAN", "IBAN"},
      {&TNastaveni::BIC, "Ed_BIC", "La_BIC", "BIC (SWIFT)"},
      {&TNastaveni::Tel, "Ed_Tel", "La_Tel", "Telefon"},
      {&TNastaveni::Mobil, "Ed_Mobil", "La_Mobil", "Mobil"},
      {&TNastaveni::Email, "Ed_Email", "La_Email", "Email"},
      {&TNastaveni::WWW, "Ed_WWW", "La_WWW", "WWW"},
      {&TNastaveni::Osoba, "Ed_Osoba", "La_Osoba", "Odpovědná osoba"},
  };
  for (const auto& d : kontakty) {
    const QString text = QString::fromUtf8(d.text);
    textovePole(d.pole, d.edit, text, dodavatel, celeSirky(radek(d.popisek, text)));
  }

  // "Prostředí": the defaults of new invoices.
  QWidget* prostredi = zalozka("TabSheet_Prostredi", QStringLiteral("Prostředí"));
  // The explaining text on a line of its own, the box under it.
  const int sirkaSkupiny = kSirkaSkupiny + navic;
  // Inside each group the explaining label sits at y 22 and the input under it at y 46.
  const QRect popisVeSkupine(12, 22, sirkaSkupiny - 24, kVyskaRadku);
  constexpr int kPodPopisem = 46;
  QGroupBox* g = ramecek(QStringLiteral("Prefix k číslu faktury"), "GBox_Prefix", prostredi,
                         QRect(8, 8, sirkaSkupiny, 76));
  popiska(QStringLiteral("Vložený výraz se  připojí před číslo faktury"),
          QStringLiteral("La_Prefix"), g, popisVeSkupine);
  textovePole(&TNastaveni::Prefix, "Ed_Prefix", QStringLiteral("Prefix k číslu faktury"), g,
              QRect(12, kPodPopisem, 90, kVyskaRadku));
  // The corrective tax documents' own series, beside the invoices' one.
  const QString prefixOprav = QStringLiteral("Prefix opravných dokladů");
  popiska(prefixOprav, QStringLiteral("La_PrefixOpravy"), g,
          QRect(116, kPodPopisem, 160, kVyskaRadku));
  textovePole(&TNastaveni::PrefixOpravy, "Ed_PrefixOpravy", prefixOprav, g,
              QRect(280, kPodPopisem, 90, kVyskaRadku));
  g = ramecek(QStringLiteral("Výchozí označení měny"), "GBox_VychoziMena", prostredi,
              QRect(8, 92, sirkaSkupiny, 102));
  popiska(QStringLiteral("Kód měny (např. CZK, EUR, GBP, USD ... )"),
          QStringLiteral("La_VychoziMena"), g, popisVeSkupine);
  textovePole(&TNastaveni::VychoziMena, "Ed_VychoziMena", QStringLiteral("Výchozí označení měny"),
              g, QRect(12, kPodPopisem, 40, kVyskaRadku));
  ChBox_CZK_na_Kc =
      new QCheckBox(QStringLiteral("Pro přehledy a tisk zaměňovat kód měny CZK za zkratku Kč"), g);
  ChBox_CZK_na_Kc->setObjectName(QStringLiteral("ChBox_CZK_na_Kc"));
  // Placed at y 72, under the currency code, inside a group 102 pixels high.
  ChBox_CZK_na_Kc->setGeometry(12, 72, sirkaSkupiny - 20, kVyskaRadku);
  g = ramecek(QStringLiteral("Výchozí forma úhrady"), "GBox_VychoziFormaUhrady", prostredi,
              QRect(8, 202, sirkaSkupiny, 76));
  popiska(QStringLiteral("Zkratka pro formu úhrady( PP - převodem, H - v hotovosti)"),
          QStringLiteral("La_VychoziFormaUhrady"), g, popisVeSkupine);
  textovePole(&TNastaveni::VychoziFormaUhrady, "Ed_VychoziFormaUhrady",
              QStringLiteral("Výchozí forma úhrady"), g, QRect(12, kPodPopisem, 30, kVyskaRadku));
  g = ramecek(QStringLiteral("Výchozí doba splatnosti"), "GBox_VychoziDobaSplatnosti", prostredi,
              QRect(8, 286, sirkaSkupiny, 76));
  popiska(QStringLiteral("Počet dní"), QStringLiteral("La_VychoziDobaSplatnosti"), g,
          popisVeSkupine);
  // Due days run from 0 to 90.
  splatnost_ = spin("Ed_VychoziDobaSplatnosti", "UpDown_VychoziDobaSplatnosti",
                    &TNastaveni::VychoziDobaSplatnosti, 0, 90, g, QPoint(12, kPodPopisem));

  // "DPH a výpočet".
  QWidget* dph = zalozka("TabSheet_DPH", QStringLiteral("DPH a výpočet"));
  g = ramecek(QStringLiteral("Daň z přidané hodnoty"), "GBox_DPH", dph,
              QRect(8, 8, sirkaSkupiny, 214));
  ChBox_Platce = new QCheckBox(QStringLiteral("Plátce DPH"), g);
  ChBox_Platce->setObjectName(QStringLiteral("ChBox_Platce"));
  ChBox_Platce->setGeometry(12, 22, 200, kVyskaRadku);
  const char* const vysvetlivky[] = {"(základní sazba DPH)", "(první snížená sazba DPH)",
                                     "(druhá snížená sazba DPH)"};
  int TNastaveni::*const poleSazeb[] = {&TNastaveni::SazbaDPH1, &TNastaveni::SazbaDPH2,
                                        &TNastaveni::SazbaDPH3};
  // Three rates at y 52, 77 and 102, each with a label, a spin limited to 1 to 99, and an
  // explanation at x 196.
  for (int i = 0; i < 3; ++i) {
    const int ry = 52 + i * kRozestup;
    const QString c = QString::number(i + 1);
    popiskySazeb_[i] = popiska(QStringLiteral("Sazba DPH %1 (v %)").arg(c), "La_SazbaDPH" + c, g,
                               QRect(12, ry, 120, kVyskaRadku));
    const QByteArray edit = "Ed_SazbaDPH" + c.toLatin1();
    const QByteArray upDown = "UpDown_SazbaDPH" + c.toLatin1();
    // The byte arrays live only for this pass. spin turns the names into QStrings before
    // returning, so the pointers are not kept.
    sazby_[i] = spin(edit.constData(), upDown.constData(), poleSazeb[i], 1, 99, g, QPoint(136, ry));
    // Reached by a click, not by Tab.
    sazby_[i].edit->setFocusPolicy(Qt::ClickFocus);
    popiska(QString::fromUtf8(vysvetlivky[i]), "La_SazbaDPH" + c + "Popis", g,
            QRect(196, ry, 200, kVyskaRadku));
  }
  // Sits inside the VAT group, and NastavitPovoleniDPH disables it together with the rates.
  RBox_TypVypoctuDPH = radioSkupina(
      QStringLiteral("Typ výpočtu daně z přidané hodnoty"), "RBox_TypVypoctuDPH",
      {QStringLiteral("Zaokrouhlovat na celou jednotku měny"), QStringLiteral("Nezaokrouhlovat")},
      g, QRect(12, 134, sirkaSkupiny - 24, 70));
  // Placed on the page rather than in the VAT group, so it stays enabled for a non-payer.
  RBox_ZaokrouhlFakturu =
      radioSkupina(QStringLiteral("Konečnou částku za fakturu"), "RBox_ZaokrouhlFakturu",
                   {QStringLiteral("Zaokrouhlovat na celou jednotku měny pro formu úhrady PP i H"),
                    NejdelsiVolba(), QStringLiteral("Nezaokrouhlovat")},
                   dph, QRect(8, 230, sirkaSkupiny, 92));

  // "Tisk".
  QWidget* tisk = zalozka("TabSheet_Tisk", QStringLiteral("Tisk"));
  // Four variants, stored as index 0 to 3.
  RBox_TypPredlohy = radioSkupina(QStringLiteral("Varianta faktury"), "RBox_TypPredlohy",
                                  {QStringLiteral("Standardní"), QStringLiteral("Úsporná"),
                                   QStringLiteral("Elegantní"), QStringLiteral("Uživatelská")},
                                  tisk, QRect(8, 8, 200, 114));

  VytvorZalozkuDatabaze(navic);

  Tl_Ok = new QPushButton(QStringLiteral("Ok"), this);
  Tl_Ok->setObjectName(QStringLiteral("Tl_Ok"));
  Tl_Ok->setGeometry(286 + navic, 490, 75, 25);
  // Default in the Qt sense, but eventFilter takes Enter away before any button sees it, so Enter
  // never presses Ok.
  Tl_Ok->setDefault(true);
  connect(Tl_Ok, &QPushButton::clicked, this, &TKonfig::Tl_OkClick);
  Tl_Storno = new QPushButton(QStringLiteral("Storno"), this);
  Tl_Storno->setObjectName(QStringLiteral("Tl_Storno"));
  Tl_Storno->setGeometry(367 + navic, 490, 75, 25);
  // Rejects without collecting or saving anything.
  connect(Tl_Storno, &QPushButton::clicked, this, &QDialog::reject);

  // The dialog's own keys. They are handled before any control sees them (eventFilter),
  // so Enter never reaches the default button and Ctrl+arrows never move an edit's caret.
  auto akce = [this](const char* nazev, const QList<QKeySequence>& klavesy, bool dopredu) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(nazev));
    a->setShortcuts(klavesy);
    // Active while focus is anywhere inside the dialog. Each action calls Navigace with its
    // direction.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [this, dopredu] { Navigace(dopredu); });
    addAction(a);
    return a;
  };
  Stisk_Enter =
      akce("Stisk_Enter", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, true);
  Akce_StiskVpravo = akce("Akce_StiskVpravo", {QKeySequence(Qt::CTRL | Qt::Key_Right)}, true);
  Akce_StiskVlevo = akce("Akce_StiskVlevo", {QKeySequence(Qt::CTRL | Qt::Key_Left)}, false);
  // Only widgets that exist at this point are filtered, so every control must be made before these
  // lines run.
  installEventFilter(this);
  const QList<QWidget*> ovladace = findChildren<QWidget*>();
  for (QWidget* w : ovladace) w->installEventFilter(this);
}

// Added as the last tab, after the print tab.
void TKonfig::VytvorZalozkuDatabaze(int navic) {
  auto* stranka = new QWidget(PageControl1);
  stranka->setObjectName(QStringLiteral("TabSheet_Databaze"));
  PageControl1->addTab(stranka, QStringLiteral("Databáze"));
  const int sirkaSkupiny = kSirkaSkupiny + navic;

  QGroupBox* umisteni = ramecek(QStringLiteral("Kde jsou faktury uloženy"), "GBox_UmisteniDatabaze",
                                stranka, QRect(8, 8, sirkaSkupiny, 70));
  auto volba = [&](const QString& text, const char* nazev, int y) {
    auto* rb = new QRadioButton(text, umisteni);
    rb->setObjectName(QString::fromLatin1(nazev));
    rb->setGeometry(10, y, sirkaSkupiny - kOkrajVolby, 20);
    return rb;
  };
  // Both buttons share one parent group, and sibling radio buttons are exclusive by default in Qt.
  RB_DatabazeSoubor = volba(QStringLiteral("Místní soubor (Tarvion.mdb ve složce programu)"),
                            "RB_DatabazeSoubor", 20);
  RB_DatabazeServer =
      volba(QStringLiteral("Sdílená databáze na serveru PostgreSQL"), "RB_DatabazeServer", 44);

  GBox_Server = ramecek(QStringLiteral("Server PostgreSQL"), "GBox_Server", stranka,
                        QRect(8, 86, sirkaSkupiny, 344));
  constexpr int kSloupec = 96;
  // With no extra width: 412 - 96 - 12 = 304 pixels.
  const int sirkaEditu = sirkaSkupiny - kSloupec - 12;
  // Rows start at y 24, 49, 74 and 99, and y stands at 124 after the user row.
  int y = 24;
  auto radek = [&](const QString& text, const char* nazevPopisky, const char* nazevEditu,
                   int sirka) {
    auto* ed = new QLineEdit(GBox_Server);
    ed->setObjectName(QString::fromLatin1(nazevEditu));
    ed->setMaxLength(kNejdelsiText);
    ed->setGeometry(kSloupec, y, sirka, kVyskaRadku);
    // The label's & letter jumps to its box.
    QLabel* la = popiska(text, QString::fromLatin1(nazevPopisky), GBox_Server,
                         QRect(12, y, kSloupec - 16, kVyskaRadku));
    la->setBuddy(ed);
    y += kRozestup;
    return ed;
  };
  Ed_Server = radek(QStringLiteral("&Server"), "La_Server", "Ed_Server", sirkaEditu);
  Ed_Server->setPlaceholderText(QStringLiteral("prázdné: server na tomto počítači"));
  Ed_Port = radek(QStringLiteral("&Port"), "La_Port", "Ed_Port", 60);
  Ed_Port->setMaxLength(5);
  // The validator lets incomplete text such as an empty box stand, so PortJePlatny checks the
  // range again before use.
  Ed_Port->setValidator(new QIntValidator(1, 65535, Ed_Port));
  Ed_DatabazeServeru =
      radek(QStringLiteral("&Databáze"), "La_DatabazeServeru", "Ed_DatabazeServeru", sirkaEditu);
  Ed_Uzivatel = radek(QStringLiteral("&Uživatel"), "La_Uzivatel", "Ed_Uzivatel", sirkaEditu);
  Ed_Uzivatel->setPlaceholderText(QStringLiteral("prázdné: jméno uživatele systému"));

  QLabel* heslo =
      popiska(QStringLiteral("Heslo se zde neukládá: program ho čte ze souboru "
                             "~/.pgpass (nebo ze souboru v proměnné PGPASSFILE)."),
              QStringLiteral("La_Heslo"), GBox_Server, QRect(12, y + 2, sirkaSkupiny - 24, 30));
  heslo->setWordWrap(true);
  heslo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  heslo->setForegroundRole(QPalette::PlaceholderText);
  // The note takes 30 pixels at y 126, and y moves on by 40 to 164 for the test button.
  y += 40;

  Tl_VyzkousetPripojeni = new QPushButton(QStringLiteral("&Vyzkoušet připojení"), GBox_Server);
  Tl_VyzkousetPripojeni->setObjectName(QStringLiteral("Tl_VyzkousetPripojeni"));
  // Not auto-default, so focusing it does not make it the dialog's default button in place of Ok.
  Tl_VyzkousetPripojeni->setAutoDefault(false);
  Tl_VyzkousetPripojeni->setGeometry(12, y,
                                     std::max(150, Tl_VyzkousetPripojeni->sizeHint().width()), 25);
  connect(Tl_VyzkousetPripojeni, &QPushButton::clicked, this, &TKonfig::Tl_VyzkousetPripojeniClick);
  // The result label starts at 197 and takes 344 - 197 - 10 = 137 pixels, down to 10 pixels above
  // the group's bottom.
  y += 33;
  La_VysledekPripojeni = popiska(QString(), QStringLiteral("La_VysledekPripojeni"), GBox_Server,
                                 QRect(12, y, sirkaSkupiny - 24, 344 - y - 10));
  La_VysledekPripojeni->setWordWrap(true);
  La_VysledekPripojeni->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The reason can be copied into a question to the administrator.
  La_VysledekPripojeni->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Pointers to the member spins, so lambdas connected in PripojZmeny stay valid for the dialog's
// lifetime.
std::array<TKonfig::Spin*, 4> TKonfig::Spiny() {
  return {&splatnost_, &sazby_[0], &sazby_[1], &sazby_[2]};
}

// Runs before any change signal is connected, so none of this filling enables Ok. Ok is still
// disabled at the end.
void TKonfig::FormCreate() {
  for (TextovePole& t : textovaPole_) {
    t.edit->setText(nastaveni_.*(t.pole));
    // The box may cut a longer stored text.
    t.nacteno = t.edit->text();
  }
  ChBox_CZK_na_Kc->setChecked(nastaveni_.CZK_na_Kc);
  ChBox_Platce->setChecked(nastaveni_.Platce);
  // A stored number outside the spin's bounds is shown as it is, so that an Ok for another
  // setting does not put the nearest bound in its place; the spin itself holds that bound.
  for (Spin* s : Spiny()) {
    // Example: a stored rate of 0 in a 1 to 99 spin leaves the up-down at 1, while the box shows 0
    // and hodnota keeps 0.
    s->hodnota = nastaveni_.*(s->pole);
    s->upDown->setValue(s->hodnota);
    s->edit->setText(QString::number(s->hodnota));
  }
  NastavIndexSkupiny(RBox_TypVypoctuDPH, nastaveni_.TypVypoctuDPH);
  NastavIndexSkupiny(RBox_ZaokrouhlFakturu, nastaveni_.ZaokrouhlFakturu);
  NastavIndexSkupiny(RBox_TypPredlohy, nastaveni_.TypPredlohy);
  NastavitPovoleniDPH();
  // Kept as the baseline that later decides whether the section changed, and as the source of
  // fields without controls.
  nactenaDatabaze_ = NacistNastaveniDatabaze(soubor_);
  (nactenaDatabaze_.druh == TNastaveniDatabaze::Druh::Server ? RB_DatabazeServer
                                                             : RB_DatabazeSoubor)
      ->setChecked(true);
  Ed_Server->setText(nactenaDatabaze_.Server);
  Ed_Port->setText(QString::number(nactenaDatabaze_.Port));
  Ed_DatabazeServeru->setText(nactenaDatabaze_.Databaze);
  Ed_Uzivatel->setText(nactenaDatabaze_.Uzivatel);
  NastavitPovoleniServeru();
  // Always opens on the supplier tab, with Ok disabled until something changes.
  PageControl1->setCurrentIndex(0);
  Tl_Ok->setEnabled(false);
}

// Every change goes to Ed_NazevSubjektuChange, which only enables Ok. Nothing is written until Ok.
void TKonfig::PripojZmeny() {
  for (const TextovePole& t : textovaPole_)
    connect(t.edit, &QLineEdit::textChanged, this, &TKonfig::Ed_NazevSubjektuChange);
  // The VAT controls follow the check box at once, and the change enables Ok.
  connect(ChBox_Platce, &QCheckBox::toggled, this, [this] {
    NastavitPovoleniDPH();
    Ed_NazevSubjektuChange();
  });
  connect(ChBox_CZK_na_Kc, &QCheckBox::toggled, this, &TKonfig::Ed_NazevSubjektuChange);
  for (const RadioSkupina* s : {&RBox_TypVypoctuDPH, &RBox_ZaokrouhlFakturu, &RBox_TypPredlohy})
    connect(s->tlacitka, &QButtonGroup::idToggled, this, [this](int, bool zapnuto) {
      if (zapnuto) Ed_NazevSubjektuChange();
    });
  // Fires on either switch of the pair, since this button flips whichever way the choice goes.
  connect(RB_DatabazeServer, &QRadioButton::toggled, this, [this] {
    NastavitPovoleniServeru();
    La_VysledekPripojeni->clear();
    Ed_NazevSubjektuChange();
  });
  for (QLineEdit* e : {Ed_Server, Ed_Port, Ed_DatabazeServeru, Ed_Uzivatel})
    connect(e, &QLineEdit::textChanged, this, [this] {
      // An earlier result no longer speaks of what is typed.
      La_VysledekPripojeni->clear();
      Ed_NazevSubjektuChange();
    });
  for (Spin* s : Spiny()) {
    // A step changes the number shown even where the spin's value stays at its bound: a
    // stored rate of 0 stepped down shows 1. The position is the new one by now.
    connect(s->upDown, &QAbstractSlider::actionTriggered, this,
            [this, s] { ZobrazNaSpinu(*s, s->upDown->sliderPosition()); });
    // A value set without a step.
    connect(s->upDown, &QAbstractSlider::valueChanged, this,
            [this, s](int hodnota) { ZobrazNaSpinu(*s, hodnota); });
  }
}

// Enables Ok. Nothing disables it again while the dialog is open.
void TKonfig::Ed_NazevSubjektuChange() { Tl_Ok->setEnabled(true); }

// The check for an unchanged value keeps a repeated report from acting twice. A step from 4 to 5
// through actionTriggered sets 5, and the following valueChanged(5) returns at once.
void TKonfig::ZobrazNaSpinu(Spin& spin, int hodnota) {
  if (hodnota == spin.hodnota) return;
  spin.hodnota = hodnota;
  spin.edit->setText(QString::number(hodnota));
  Ed_NazevSubjektuChange();
}

// Only controls are enabled or disabled. Rates and the VAT rounding type are still collected and
// saved for a non-payer.
void TKonfig::NastavitPovoleniDPH() {
  const bool platce = ChBox_Platce->isChecked();
  for (int i = 0; i < 3; ++i) {
    popiskySazeb_[i]->setEnabled(platce);
    sazby_[i].edit->setEnabled(platce);
    sazby_[i].upDown->setEnabled(platce);
  }
  RBox_TypVypoctuDPH.ramecek->setEnabled(platce);
}

void TKonfig::NastavitPovoleniServeru() { GBox_Server->setEnabled(RB_DatabazeServer->isChecked()); }

int TKonfig::IndexSkupiny(const RadioSkupina& skupina) { return skupina.tlacitka->checkedId(); }

// A negative index leaves every button unchecked. An index past the end checks the last button, so
// a stored 7 shows the fourth print variant.
void TKonfig::NastavIndexSkupiny(const RadioSkupina& skupina, int index) {
  const QList<QAbstractButton*> tlacitka = skupina.tlacitka->buttons();
  if (index < 0) {
    // An exclusive group will not let its checked button go.
    skupina.tlacitka->setExclusive(false);
    for (QAbstractButton* b : tlacitka) b->setChecked(false);
    skupina.tlacitka->setExclusive(true);
    return;
  }
  const int posledni = static_cast<int>(tlacitka.size()) - 1;
  skupina.tlacitka->button(std::min(index, posledni))->setChecked(true);
}

TNastaveni TKonfig::NastaveniZOvladacu() const {
  // Starts from a copy of the record, so members without a control keep their values.
  TNastaveni n = nastaveni_;
  for (const TextovePole& t : textovaPole_) {
    // A box left as loaded keeps the stored text exactly, even one it could not show whole.
    const QString text = t.edit->text();
    if (text == t.nacteno) continue;
    if (t.pole == &TNastaveni::VychoziFormaUhrady)
      n.*(t.pole) = VelkaPismenaAZ(BezRidicichZnaku(text)).remove(u' ').left(kapacita(t.pole));
    else  // as the file gives it back: no control characters and no blanks around
      n.*(t.pole) = BezRidicichZnaku(text).trimmed().left(kapacita(t.pole));
  }
  n.CZK_na_Kc = ChBox_CZK_na_Kc->isChecked();
  n.Platce = ChBox_Platce->isChecked();
  // Uses each spin's hodnota rather than the up-down value, so an out-of-range stored number
  // survives an Ok for another setting.
  for (const Spin* s : {&splatnost_, &sazby_[0], &sazby_[1], &sazby_[2]}) n.*(s->pole) = s->hodnota;
  // A group with nothing selected (a stored value below 0) keeps the stored value.
  const std::pair<const RadioSkupina*, int TNastaveni::*> skupiny[] = {
      {&RBox_TypVypoctuDPH, &TNastaveni::TypVypoctuDPH},
      {&RBox_ZaokrouhlFakturu, &TNastaveni::ZaokrouhlFakturu},
      {&RBox_TypPredlohy, &TNastaveni::TypPredlohy}};
  for (const auto& [skupina, pole] : skupiny) {
    const int index = IndexSkupiny(*skupina);
    if (index >= 0) n.*pole = index;
  }
  return n;
}

TNastaveniDatabaze TKonfig::DatabazeZOvladacu() const {
  // Starts from the loaded section. An invalid port leaves the loaded port in place, and
  // DatabazeJeUplna then refuses the Ok for a server.
  TNastaveniDatabaze n = nactenaDatabaze_;
  n.druh = RB_DatabazeServer->isChecked() ? TNastaveniDatabaze::Druh::Server
                                          : TNastaveniDatabaze::Druh::Soubor;
  // As the file gives the texts back: no control characters and no blanks around.
  n.Server = BezRidicichZnaku(Ed_Server->text()).trimmed();
  n.Databaze = BezRidicichZnaku(Ed_DatabazeServeru->text()).trimmed();
  n.Uzivatel = BezRidicichZnaku(Ed_Uzivatel->text()).trimmed();
  if (PortJePlatny()) n.Port = Ed_Port->text().toInt();
  return n;
}

// Examples: "" fails to parse, "0" and "70000" fall outside the range, and "5432" passes.
bool TKonfig::PortJePlatny() const {
  bool cislo = false;
  const int port = Ed_Port->text().toInt(&cislo);
  return cislo && port >= 1 && port <= 65535;
}

// A local file needs nothing more, whatever the server boxes hold.
bool TKonfig::DatabazeJeUplna(const TNastaveniDatabaze& nova) {
  if (nova.druh != TNastaveniDatabaze::Druh::Server) return true;
  // A section stored without a name (libpq then takes the user's) is not the user's doing
  // here and does not hold up the other settings.
  if (nova.Databaze.isEmpty() && !StejneDatabaze(nova, nactenaDatabaze_)) {
    Varovani(kTitulek, QStringLiteral("Vyplňte pole „Databáze“: název databáze na serveru."));
    ZamerPole(Ed_DatabazeServeru);
    return false;
  }
  if (!PortJePlatny()) {
    Varovani(kTitulek, QStringLiteral("Pole „Port“ musí obsahovat číslo od 1 do 65535."));
    ZamerPole(Ed_Port);
    return false;
  }
  return true;
}

void TKonfig::Tl_OkClick() {
  // The checks run in order and stop at the first refusal. Each refusal shows its own message and
  // focuses the box concerned, and the dialog stays open.
  BezpecnyPrikaz([this] {
    const TNastaveni nove = NastaveniZOvladacu();
    const TNastaveniDatabaze databaze = DatabazeZOvladacu();
    // The database is checked first, then characters the file cannot store, then check digits the
    // user may accept anyway, then clashing prefixes.
    if (!DatabazeJeUplna(databaze) || !ZnakyLzeUlozit(nove, databaze) ||
        !KontrolniCislaPotvrzena(nove) || !PrefixyRuzne(nove))
      return;
    // The section goes first: should the rest then fail, the record is still unchanged and
    // the next Ok writes the same section again.
    const bool zmenaDatabaze = !StejneDatabaze(databaze, nactenaDatabaze_);
    if (zmenaDatabaze) UlozitNastaveniDatabaze(soubor_, databaze);
    UlozitNastaveni(soubor_, nove);
    // Only what is in the file reaches the record: after a failed save the program goes on
    // with what it had, and the dialog stays open with what was typed.
    nastaveni_ = nove;
    accept();
    // The running program keeps the database it started with.
    if (zmenaDatabaze)
      InformaceTitulek(kTitulek,
                       QStringLiteral("Změna databáze se projeví po novém spuštění programu."));
  });
}

// The result goes into the label, not into a message box, and stays there until a server box or
// the location choice changes.
void TKonfig::Tl_VyzkousetPripojeniClick() {
  BezpecnyPrikaz([this] {
    if (!PortJePlatny()) {
      La_VysledekPripojeni->setText(
          QStringLiteral("Připojení se nezdařilo: port musí být číslo od 1 do 65535."));
      return;
    }
    // libpq waits for an unreachable host 10 s on each of its addresses; an answer sooner
    // suits a button. The later keyword wins, and the saved string stays as it is.
    const QString adresa =
        RetezecPripojeni(DatabazeZOvladacu()) + QStringLiteral(" connect_timeout=5");
    La_VysledekPripojeni->clear();
    QString vysledek;
    {
      // The cursor is restored when the block ends, before the result text is set.
      const CekaciKurzor kurzor;
      db::Pripojeni pripojeni;
      if (pripojeni.otevriServer(adresa))
        vysledek = QStringLiteral("Připojení je v pořádku: databáze programu Tarvion (verze %1).")
                       .arg(pripojeni.verze());
      else
        vysledek = QStringLiteral("Připojení se nezdařilo: ") + pripojeni.duvodNeotevreni();
      // Closed whether or not opening succeeded.
      pripojeni.zavri();
    }
    La_VysledekPripojeni->setText(vysledek);
  });
}

// The file is read once per check. Text boxes are checked in creation order, and only the first
// one with missing characters is reported.
bool TKonfig::ZnakyLzeUlozit(const TNastaveni& nove, const TNastaveniDatabaze& databaze) {
  // The file is code page 1250 (unless it was saved as UTF-8), where a missing character
  // would be written as '?' and the text lost.
  const IniSoubor soubor = IniSoubor::nacti(soubor_);
  for (const TextovePole& t : textovaPole_) {
    const QString chybi = soubor.chybejiciZnaky(nove.*(t.pole));
    if (chybi.isEmpty()) continue;
    Varovani(kTitulek, QStringLiteral("Pole „%1“ obsahuje znaky, které soubor nastavení neumí "
                                      "uložit: „%2“. Opravte je, prosím.")
                           .arg(t.popis, UryvekVstupu(chybi)));
    ZamerPole(t.edit);
    return false;
  }
  // The reference members bind to fields of databaze, which outlives this array.
  const struct {
    QLineEdit* edit;
    const QString& hodnota;
    const char* popis;
  } poleDatabaze[] = {{Ed_Server, databaze.Server, "Server"},
                      {Ed_DatabazeServeru, databaze.Databaze, "Databáze"},
                      {Ed_Uzivatel, databaze.Uzivatel, "Uživatel"}};
  // Stored texts came from the file, so the file can hold them.
  if (StejneDatabaze(databaze, nactenaDatabaze_)) return true;
  for (const auto& p : poleDatabaze) {
    const QString chybi = soubor.chybejiciZnaky(p.hodnota);
    if (chybi.isEmpty()) continue;
    Varovani(kTitulek, QStringLiteral("Pole „%1“ obsahuje znaky, které soubor nastavení neumí "
                                      "uložit: „%2“. Opravte je, prosím.")
                           .arg(QString::fromUtf8(p.popis), UryvekVstupu(chybi)));
    ZamerPole(p.edit);
    return false;
  }
  return true;
}

// A failed check only asks. Answering yes moves on to the next number, so a wrong number can still
// be saved deliberately.
bool TKonfig::KontrolniCislaPotvrzena(const TNastaveni& nove) {
  const struct {
    QString TNastaveni::*pole;
    Platnost (*kontrola)(const QString&);
    const char* spatnyTvar;
    const char* spatnySoucet;
  } kontroly[] = {
      {&TNastaveni::IC, PlatnostICO, "IČO „%1“ nemá 8 číslic.",
       "IČO „%1“ nemá platný kontrolní součet."},
      {&TNastaveni::CisloUctu, PlatnostCislaUctu,
       "Číslo účtu „%1“ nemá tvar předčíslí-číslo (předčíslí nejvýše 6 číslic, číslo nejvýše 10 "
       "číslic, z toho aspoň dvě nenulové).",
       "Číslo účtu „%1“ nemá platný kontrolní součet."},
      {&TNastaveni::SmerovyKod, PlatnostSmerovehoKodu, "Směrový kód „%1“ nemá 4 číslice.",
       "Směrový kód „%1“ nemá 4 číslice."},
      {&TNastaveni::IBAN, PlatnostIBAN,
       "IBAN „%1“ nemá platný tvar (kód země, dvě kontrolní číslice a 11 až 30 písmen nebo "
       "číslic).",
       "IBAN „%1“ nemá platný kontrolní součet."},
  };
  for (const auto& k : kontroly) {
    const QString& hodnota = nove.*(k.pole);
    // Only a number changed here is asked about, not a stored one on every Ok.
    if (hodnota.isEmpty() || hodnota == nastaveni_.*(k.pole)) continue;
    const Platnost platnost = k.kontrola(hodnota);
    if (platnost == Platnost::Platne) continue;
    // The bank code uses the same text for both outcomes.
    const char* zprava = platnost == Platnost::SpatnyTvar ? k.spatnyTvar : k.spatnySoucet;
    const QString text =
        QString::fromUtf8(zprava).arg(UryvekVstupu(hodnota)) + QStringLiteral(" Přesto uložit?");
    // Any answer other than yes keeps the dialog open, with the box focused.
    if (Dotaz(kTitulek, text, DruhDotazu::AnoNeVarovani) == Dialogy::Ano) continue;
    ZamerPole(EditPole(k.pole));
    return false;
  }
  return true;
}

bool TKonfig::PrefixyRuzne(const TNastaveni& nove) {
  // Asked only when one of them changed here, not about stored ones on every Ok.
  if (nove.Prefix == nastaveni_.Prefix && nove.PrefixOpravy == nastaveni_.PrefixOpravy) return true;
  // The number index ignores the case of letters, and so does this.
  if (nove.PrefixOpravy.compare(nove.Prefix, Qt::CaseInsensitive) != 0) return true;
  Varovani(kTitulek, QStringLiteral("Prefix opravných dokladů musí být jiný než prefix k číslu "
                                    "faktury, jinak by se čísla obou řad střetla."));
  ZamerPole(EditPole(&TNastaveni::PrefixOpravy));
  return false;
}

// Returns null for a member without a registered box, and ZamerPole then does nothing.
QLineEdit* TKonfig::EditPole(QString TNastaveni::*pole) const {
  for (const TextovePole& t : textovaPole_)
    if (t.pole == pole) return t.edit;
  return nullptr;
}

void TKonfig::ZamerPole(QLineEdit* pole) {
  if (!pole) return;
  // Switches to the tab that holds the box, so it can take the focus.
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->widget(i)->isAncestorOf(pole)) PageControl1->setCurrentIndex(i);
  pole->setFocus(Qt::OtherFocusReason);
  pole->selectAll();
}

void TKonfig::showEvent(QShowEvent* udalost) {
  QDialog::showEvent(udalost);
  // Only a show requested by the program, not one caused by the window system, moves the focus to
  // the first registered box, the subject name.
  if (!udalost->spontaneous()) textovaPole_.front().edit->setFocus(Qt::OtherFocusReason);
}

void TKonfig::Navigace(bool dopredu) {
  // Moves on only from a text box. Elsewhere the key was already taken by the filter and does
  // nothing.
  if (qobject_cast<QLineEdit*>(focusWidget())) focusNextPrevChild(dopredu);
}

// Only key presses and shortcut overrides are examined. All other events pass to QDialog.
bool TKonfig::eventFilter(QObject* objekt, QEvent* udalost) {
  const QEvent::Type typ = udalost->type();
  if (typ != QEvent::KeyPress && typ != QEvent::ShortcutOverride)
    return QDialog::eventFilter(objekt, udalost);
  auto* klavesa = static_cast<QKeyEvent*>(udalost);
  // Enter of the number pad comes with the keypad flag.
  const QKeySequence stisk(
      QKeyCombination(klavesa->modifiers() & ~Qt::KeypadModifier, Qt::Key(klavesa->key())));
  for (QAction* a : {Stisk_Enter, Akce_StiskVpravo, Akce_StiskVlevo}) {
    for (const QKeySequence& k : a->shortcuts()) {
      // Only an exact match counts, so Ctrl+Shift+Right is left to the control.
      if (k.matches(stisk) != QKeySequence::ExactMatch) continue;
      // Claimed as a key, so that it comes here as one whether or not the window is active.
      if (typ == QEvent::ShortcutOverride)
        udalost->accept();
      else
        a->trigger();
      return true;
    }
  }
  // The arrow keys step the spin whose number the edit box shows.
  if (typ == QEvent::KeyPress && klavesa->modifiers() == Qt::NoModifier &&
      (klavesa->key() == Qt::Key_Up || klavesa->key() == Qt::Key_Down)) {
    for (const Spin* s : Spiny()) {
      if (objekt != s->edit) continue;
      s->upDown->triggerAction(klavesa->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepAdd
                                                            : QAbstractSlider::SliderSingleStepSub);
      return true;
    }
  }
  return QDialog::eventFilter(objekt, udalost);
}
