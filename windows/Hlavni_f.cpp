/*
 * The main window. It builds its commands as QActions, each run through BezpecnyPrikaz, then the
 * toolbar, two pages bound to the open invoice, and the menus. FormCreate locks the program
 * folder, loads the settings and connects to a server or a local database. DokonciOtevreni binds
 * the header controls to the open invoice through PoleEditace. ZobrazFakturu is the one path for
 * opening or closing an invoice and asks about unsaved changes first, and ZmenaStavuFaktury
 * enables the save, cancel, print and export commands from the dataset state. Item commands run
 * TEditacePolozky modally and then recount the total. An application-wide event filter adds the
 * year label click, a lone Alt, field keys and the precedence of command shortcuts.
 */
#include "windows/Hlavni_f.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/Format.h"
#include "common/Hodiny.h"
#include "common/Pomocne.h"
#include "common/SlozkaDat.h"
#include "db/DataSet.h"
#include "db/Databaze.h"
#include "db/DatabazeServeru.h"
#include "db/SloupceFaktury.h"
#include "documents/PozadavekSestavy.h"
#include "documents/PrijmovyDoklad.h"
#include "documents/SablonySpravce.h"
#include "documents/Upominka.h"
#include "documents/VariantyDokladu.h"
#include "invoices/OpravneDoklady.h"
#include "invoices/Penize.h"
#include "report/Pozadavek.h"
#include "settings/NastaveniDatabaze.h"
#include "tiskmod/Tiskmod.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogy.h"
#include "ui/MaleTlacitko.h"
#include "ui/OknoOProgramu.h"
#include "ui/PoleEditace.h"
#include "ui/VyskaRadku.h"
#include "windows/DuvodOpravy_f.h"
#include "windows/EditacePolozky_f.h"
#include "windows/ExportISDOC_f.h"
#include "windows/Konfig_f.h"
#include "windows/KurzFaktury_f.h"
#include "windows/NovaFaktura_f.h"
#include "windows/Otevrit_f.h"
#include "windows/PlatbyVypisu_f.h"
#include "windows/Pohledavky_f.h"
#include "windows/PrenesenaDan_f.h"
#include "windows/ZalohaDatabaze_f.h"

namespace {

const QColor kNavy(0, 0, 128);
const QString kKalendarKlavesou = QStringLiteral("F4 nebo Alt+↓: vyvolá kalendář");
const QColor kMaroon(128, 0, 0);

// Only the one role is changed, on a copy of the widget's current palette; every other role keeps
// its value.
void obarvi(QWidget* w, const QColor& barva, QPalette::ColorRole role = QPalette::WindowText) {
  QPalette p = w->palette();
  p.setColor(role, barva);
  w->setPalette(p);
}

// The label starts empty. Its text is set later, by a PoleEditace binding or by code that
// refreshes it.
QLabel* tucnyPopisek(const QString& nazev, QWidget* rodic) {
  auto* l = new QLabel(rodic);
  l->setObjectName(nazev);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A button that follows its command: caption (unless given its own), hint and enabled state.
QPushButton* tlacitkoAkce(QAction* akce, QWidget* rodic, const QString& nazev,
                          const QString& vlastniTitulek = {}) {
  auto* t = new QPushButton(rodic);
  t->setObjectName(nazev);
  // sladit runs once now and again on every changed signal of the action, so disabling a command
  // (read-only mode, a state change) greys the button as well. The click triggers the action, so
  // the button, the menu and the shortcut share one handler.
  auto sladit = [t, akce, vlastniTitulek] {
    // Without the menu's mnemonic, which the button would take from the menu bar.
    t->setText(vlastniTitulek.isEmpty() ? akce->iconText() : vlastniTitulek);
    t->setToolTip(akce->toolTip());
    t->setStatusTip(akce->statusTip());
    t->setEnabled(akce->isEnabled());
  };
  sladit();
  QObject::connect(akce, &QAction::changed, t, sladit);
  QObject::connect(t, &QPushButton::clicked, akce, &QAction::trigger);
  return t;
}

// "1 položku", "3 položky", "5 položek".
QString PocetPolozek(int pocet) {
  // Czech plural: 1 takes "položku", 2 to 4 take "položky", and every other count, including 0 and
  // 12, takes "položek". For example, 12 gives "12 položek".
  const char* tvar = pocet == 1 ? "položku" : (pocet >= 2 && pocet <= 4 ? "položky" : "položek");
  return QString::number(pocet) + " " + QString::fromUtf8(tvar);
}

}  // namespace

// Faktury and Otevrena are given Spojeni (Otevrena also Nastaveni) before FormCreate opens the
// connection. The order of the builders matters: the toolbar buttons and the menus take actions
// that VytvorAkce must have made first.
THlavni::THlavni(const QString& slozkaProgramu, QWidget* rodic)
    : QMainWindow(rodic), Faktury(Spojeni), Otevrena(Spojeni, Nastaveni) {
  setObjectName("Hlavni");
  // A trailing separator is added so that later paths are plain concatenations, such as
  // SlozkaProgramu + "Ses".
  SlozkaProgramu = QDir::cleanPath(slozkaProgramu) + QDir::separator();
  VytvorAkce();
  VytvorOkno();
  VytvorMenu();
  // Watches the year label and, for the command keys, every control of the window.
  qApp->installEventFilter(this);
  // This comes last because it fills controls built above, such as La_AktualniObdobi and
  // vazaneOvladace_.
  FormCreate();
}

THlavni::~THlavni() {
  // The filter is removed first, so the application stops passing events to a window that is being
  // destroyed. FormClose runs here as well, so the invoice and the connection are closed even
  // without a close event.
  qApp->removeEventFilter(this);
  FormClose();
}

QAction* THlavni::akce(const QString& nazev, const QString& titulek, const QString& napoveda,
                       const QString& kategorie, const QKeySequence& zkratka,
                       std::function<void()> provedeni) {
  // Each action is added to the window, so its shortcut works anywhere in it (WindowShortcut) and
  // eventFilter finds it in actions(). The category is kept as a dynamic property.
  auto* a = new QAction(titulek, this);
  a->setObjectName(nazev);
  a->setToolTip(napoveda);
  a->setStatusTip(napoveda);
  a->setProperty("kategorie", kategorie);
  if (!zkratka.isEmpty()) a->setShortcut(zkratka);
  a->setShortcutContext(Qt::WindowShortcut);
  // An empty handler leaves the action unconnected; the navigation actions below all pass one.
  if (provedeni) connect(a, &QAction::triggered, this, [provedeni] { BezpecnyPrikaz(provedeni); });
  addAction(a);
  return a;
}

void THlavni::VytvorAkce() {
  // h marks the main commands and p the item commands, stored on each action as its category.
  const QString h = "Hlavni";
  const QString p = "Polozky";
  Akce_NovaFaktura = akce("Akce_NovaFaktura", "&Nová", "Založení nové faktury", h,
                          QKeySequence("Ctrl+N"), [this] { Akce_NovaFakturaExecute(); });
  Akce_OtevritFakturu = akce("Akce_OtevritFakturu", "&Otevřít", "Otevřít fakturu", h,
                             QKeySequence("Ctrl+O"), [this] { Akce_OtevritFakturuExecute(); });
  Akce_ZavritFakturu = akce("Akce_ZavritFakturu", "&Zavřít", "Zavřít fakturu", h, {},
                            [this] { ZobrazFakturu(-1, false); });
  Akce_UlozitFakturu = akce("Akce_UlozitFakturu", "Uložit", "Uložit změny", h,
                            QKeySequence("Ctrl+S"), [this] { Akce_UlozitFakturuExecute(); });
  Akce_Storno =
      akce("Akce_Storno", "Storno", "Stornovat změny", h, {}, [this] { Akce_StornoExecute(); });
  Akce_NovaPolozka = akce("Akce_NovaPolozka", "Nová položka", "Nová položka faktury", p,
                          QKeySequence(Qt::Key_Insert), [this] { Akce_NovaPolozkaExecute(); });
  Akce_EditacePolozky =
      akce("Akce_EditacePolozky", "Editace", "Editace vybrané položky", p,
           QKeySequence(Qt::SHIFT | Qt::Key_Insert), [this] { Akce_EditacePolozkyExecute(); });
  Akce_SmazaniPolozky =
      akce("Akce_SmazaniPolozky", "Smazat", "Smazání vybrané položky", p,
           QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] { Akce_SmazaniPolozkyExecute(); });
  // Ctrl+P prints variant code 1 with the configured template type; the other codes come from
  // PMenu_Tisk.
  Akce_TiskFaktury = akce("Akce_TiskFaktury", "Tisk", "Tisk", h, QKeySequence("Ctrl+P"),
                          [this] { TiskDokladu(1, Nastaveni.TypPredlohy); });
  Akce_TiskPrijmovehoDokladu =
      akce("Akce_TiskPrijmovehoDokladu", "Příj. doklad", "Tisk příjmového dokladu", h, {},
           [this] { Akce_TiskPrijmovehoDokladuExecute(); });
  // The export takes the open invoice's Id when triggered. ZmenaStavuFaktury enables it only while
  // browsing, so the stored invoice is the one written.
  Akce_ExportISDOC =
      akce("Akce_ExportISDOC", "&Export ISDOC…", "Uložit fakturu jako elektronickou fakturu ISDOC",
           h, {}, [this] { ExportISDOC(this, Spojeni, Nastaveni, Otevrena.id()); });
  Akce_OpravnyDoklad = akce("Akce_OpravnyDoklad", "Opravný daňový &doklad…",
                            "Vytvořit opravný daňový doklad k otevřené faktuře", h,
                            QKeySequence("Ctrl+Shift+O"), [this] { Akce_OpravnyDokladExecute(); });
  Akce_ZalohovatDatabazi = akce("Akce_ZalohovatDatabazi", "Zá&lohovat databázi…",
                                "Uložit kopii databáze do zvoleného souboru", h, {},
                                [this] { ZalohujDatabazi(this, Spojeni); });
  Akce_Pohledavky = akce("Akce_Pohledavky", "Po&hledávky…",
                         "Pohledávky: co je uhrazeno a co zbývá, ze všech roků", h,
                         QKeySequence(Qt::Key_F7), [this] { Akce_PohledavkyExecute(); });
  Akce_ImportVypisu = akce("Akce_ImportVypisu", "Importovat bankovní &výpis…",
                           "Načíst bankovní výpis (GPC/ABO, camt.053) a označit zaplacené faktury",
                           h, {}, [this] { Akce_ImportVypisuExecute(); });
  Akce_PlatbyVypisu = akce("Akce_PlatbyVypisu", "Nespárované &platby…",
                           "Platby z bankovních výpisů, které čekají na přiřazení k faktuře", h, {},
                           [this] { Akce_PlatbyVypisuExecute(); });
  Akce_TiskUpominky = akce("Akce_TiskUpominky", "Upomínka", "Tisk upomínky k faktuře po splatnosti",
                           h, {}, [this] { Akce_TiskUpominkyExecute(); });
  Akce_Prehledy = akce("Akce_Prehledy", "Pře&hledy", "Přehledy - generátor sestav", h, {},
                       [this] { Akce_PrehledyExecute(); });
  Akce_SpravceSestav = akce("Akce_SpravceSestav", "&Správce sestav",
                            "Správce sestav - náhled, úpravy a nové sestavy", h, {},
                            [this] { Akce_SpravceSestavExecute(); });
  Akce_NastaveniRoku = akce("Akce_NastaveniRoku", "Nastavení &roku", "Nastavení roku", h, {},
                            [this] { Akce_NastaveniRokuExecute(); });
  Akce_Konfig = akce("Akce_Konfig", "Nastavení &programu", "Nastavení programu", h, {},
                     [this] { Akce_KonfigExecute(); });
  const QString kontrola = "Kontrola keoficientů pro výpočet DPH zhora";
  Akce_KontrolaKoefDPH = akce("Akce_KontrolaKoefDPH", "&" + kontrola, kontrola, h, {},
                              [this] { Akce_KontrolaKoefDPHExecute(); });
  // There is no web site: the guides ship with the program (its bundled files), so the
  // captions do not promise anything on-line.
  auto prirucka = [this](const char* soubor) {
    // The path is built when triggered, from SlozkyProcesu().dodane. The captured file name is a
    // string literal, so the lambda can keep its pointer.
    return [soubor] { OtevriDokument(SlozkyProcesu().dodane + "/Dokumentace/" + soubor, {}); };
  };
  const QString napoveda = "Podrobná nápověda";
  Akce_Napoveda =
      akce("Akce_Napoveda", "Podrobná &nápověda", napoveda, h, {}, prirucka("Napoveda.html"));
  const QString domu = "Tarvion - domovská stránka";
  // F1 opens this guide, not Akce_Napoveda.
  Akce_WebDomu = akce("Akce_WebDomu", "Tarvion - &domovská stránka", domu, h,
                      QKeySequence(Qt::Key_F1), prirucka("Tarvion.html"));
  const QString fr = "Dokumentace k tiskovému modulu";
  Akce_WebFR =
      akce("Akce_WebFR", "Dokumentace k &tiskovému modulu", fr, h, {}, prirucka("Sablony.html"));
  Akce_OProgramu = akce("Akce_OProgramu", "&O programu", "O programu", h, {},
                        [this] { Akce_OProgramuExecute(); });
  // Konec closes the window, so closeEvent's question about unsaved changes still applies.
  Akce_Konec = akce("Akce_Konec", "&Konec", "Ukončení programu", h, {}, [this] { close(); });
  const QString nav = "FormularNavigace";
  // The three navigation actions have no caption and sit in no menu; they exist for their keys.
  // Return, Enter and Ctrl+Right step forward, and Ctrl+Left steps back, through Navigation.
  Akce_StiskEnter = akce("Akce_StiskEnter", {}, {}, nav, QKeySequence(Qt::Key_Return),
                         [this] { Navigace(true); });
  // setShortcuts replaces the single Return, so the keypad Enter does the same.
  Akce_StiskEnter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  Akce_StiskVpravo = akce("Akce_StiskVpravo", {}, {}, nav, QKeySequence(Qt::CTRL | Qt::Key_Right),
                          [this] { Navigace(true); });
  Akce_StiskVlevo = akce("Akce_StiskVlevo", {}, {}, nav, QKeySequence(Qt::CTRL | Qt::Key_Left),
                         [this] { Navigace(false); });
}

void THlavni::VytvorOkno() {
  setWindowTitle("Tarvion");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* stred = new QWidget(this);
  setCentralWidget(stred);
  auto* svisle = new QVBoxLayout(stred);
  svisle->setContentsMargins(0, 0, 0, 0);
  svisle->setSpacing(0);

  auto* panel = new QFrame(stred);
  panel->setObjectName("Panel_Nastroje");
  // A fixed height keeps the toolbar from growing when the pages hide and the stretch below takes
  // the room.
  panel->setFixedHeight(41);
  auto* nastroje = new QHBoxLayout(panel);
  nastroje->setContentsMargins(6, 4, 6, 4);
  nastroje->addWidget(tlacitkoAkce(Akce_NovaFaktura, panel, "Tl_NovaFaktura"));
  nastroje->addWidget(tlacitkoAkce(Akce_OtevritFakturu, panel, "Tl_OtevritFakturu"));
  nastroje->addWidget(tlacitkoAkce(Akce_ZavritFakturu, panel, "Tl_ZavritFakturu"));
  nastroje->addSpacing(16);
  La_AktualniObdobi = tucnyPopisek("La_AktualniObdobi", panel);
  obarvi(La_AktualniObdobi, QColor(0, 137, 194));
  // The cursor shows that the label can be clicked. The click itself is caught in eventFilter,
  // because a QLabel has no click signal.
  La_AktualniObdobi->setCursor(Qt::PointingHandCursor);
  nastroje->addWidget(La_AktualniObdobi);
  nastroje->addStretch(1);
  nastroje->addWidget(tlacitkoAkce(Akce_Prehledy, panel, "Tl_Prehledy"));
  // The button takes a shorter caption of its own than the menu entry.
  nastroje->addWidget(tlacitkoAkce(Akce_Konfig, panel, "Tl_Konfig", "Nastavení"));
  nastroje->addWidget(tlacitkoAkce(Akce_Konec, panel, "Tl_Konec"));
  svisle->addWidget(panel);

  auto* cara = new QFrame(stred);
  cara->setFrameShape(QFrame::HLine);
  cara->setFrameShadow(QFrame::Sunken);
  svisle->addWidget(cara);

  // Page 0 holds the header and page 1 the items. Navigace acts only on index 0, and ZakazUpravy
  // disables the buttons of widget(0).
  PageControl1 = new QTabWidget(stred);
  PageControl1->setObjectName("PageControl1");
  auto* tab1 = new QWidget;
  tab1->setObjectName("TabSheet1");
  auto* tab2 = new QWidget;
  tab2->setObjectName("TabSheet2");
  PageControl1->addTab(tab1, "Vstupní údaje");
  PageControl1->addTab(tab2, "Položky");
  VytvorStranuHlavicky(tab1);
  VytvorStranuPolozek(tab2);
  svisle->addWidget(PageControl1, 1);
  svisle->addStretch(0);  // holds the toolbar at the top while no invoice is open
  // statusBar() creates the bar on its first call, giving the actions' status tips a place to
  // show.
  statusBar();

  // Our fonts are larger than the ones the layout was drawn for: keep at least its size.
  setMinimumSize(780, 630);
  // The window is the larger of the minimum and the layout's hint, and it is centred on the
  // screen's free area when it has a screen.
  resize(minimumSize().expandedTo(sizeHint()));
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void THlavni::VytvorStranuHlavicky(QWidget* strana) {
  // Every edit box made here joins vazaneOvladace_ in creation order. That order drives binding in
  // NavazOvladace, read-only mode, the Enter walk and the tab order. The object name must be
  // "DBEd_" followed by the field.
  auto editace = [this](const QString& nazev, QWidget* rodic, bool jenCteni = false) {
    auto* e = new QLineEdit(rodic);
    e->setObjectName(nazev);
    e->setReadOnly(jenCteni);
    vazaneOvladace_ << e;
    return e;
  };
  auto radek = [](QGridLayout* m, int r, int sloupec, const QString& popisek, QWidget* ovladac,
                  QWidget* tlacitko = nullptr) {
    m->addWidget(new QLabel(popisek), r, sloupec);
    m->addWidget(ovladac, r, sloupec + 1);
    if (tlacitko) m->addWidget(tlacitko, r, sloupec + 2);
  };
  const QString kalendar = "Vyvolá kalendář";

  auto* svisle = new QVBoxLayout(strana);

  // Invoice data.
  auto* gVstup = new QGroupBox("Vstupní údaje", strana);
  gVstup->setObjectName("GBox_VstupniUdaje");
  auto* mVstup = new QGridLayout(gVstup);
  auto* cislo = editace("DBEd_Cislo", gVstup, true);
  // Read-only and focusable only by click, so Tab passes over the number; it is greyed to look
  // fixed.
  cislo->setFocusPolicy(Qt::ClickFocus);
  obarvi(cislo, QColor(220, 220, 220), QPalette::Base);
  Tl_VybratVzorFaktury = ui::MaleTlacitko("Tl_VybratVzorFaktury", "...",
                                          "Vybrat vzor podle existující faktury", gVstup);
  // Tag 1 is the invoice pattern and tag 2 the customer. VybratVzor and VyberVzor read the tag to
  // decide what the copy takes and whether items are replaced.
  Tl_VybratVzorFaktury->setProperty("tag", 1);
  radek(mVstup, 0, 0, "Číslo faktury", cislo, Tl_VybratVzorFaktury);
  radek(mVstup, 1, 0, "Variabilni symbol", editace("DBEd_VariabilniSymbol", gVstup));
  radek(mVstup, 2, 0, "Objednávka", editace("DBEd_Objednavka", gVstup));
  radek(mVstup, 3, 0, "Příjemce", editace("DBEd_Prijemce", gVstup));
  radek(mVstup, 4, 0, "Místo vyskladnění", editace("DBEd_Vyskladneni", gVstup));
  auto* forma = new QComboBox(gVstup);
  forma->setObjectName("DBCBoxFormaUhrady");
  forma->setEditable(true);
  forma->addItems({"PP", "H"});
  forma->setInsertPolicy(QComboBox::NoInsert);
  forma->setCompleter(nullptr);  // what is typed is stored, not silently completed
  vazaneOvladace_ << forma;
  radek(mVstup, 0, 3, "Forma úhrady", forma);
  // The date boxes are read-only, so dates change only through the calendar (its button, or F4 or
  // Alt+Down in KlavesaPole).
  const char* datumy[3][2] = {{"DBEd_DatumPlneni", "Datum plnění"},
                              {"DBEd_DatumVystaveni", "Datum vystavení"},
                              {"DBEd_DatumSplatnosti", "Datum splatnosti"}};
  for (int i = 0; i < 3; ++i) {
    auto* t = ui::MaleTlacitko(QString("Tl_Datum%1").arg(i + 1), "...", kalendar, gVstup);
    // i is captured by value. Buttons 1 to 3 match the first three entries of the table in
    // TlacitkoData, and button 4 belongs to the payment date below.
    connect(t, &QPushButton::clicked, this,
            [this, i] { BezpecnyPrikaz([this, i] { TlacitkoData(i + 1); }); });
    auto* pole = editace(datumy[i][0], gVstup, true);
    pole->setToolTip(kKalendarKlavesou);
    radek(mVstup, i + 1, 3, datumy[i][1], pole, t);
  }
  radek(mVstup, 4, 3, "Měna", editace("DBEd_Mena", gVstup));
  VytvorKurzAPrenesenouDan(gVstup, mVstup);
  svisle->addWidget(gVstup);
  svisle->addWidget(VytvorPanelOprav(strana));

  // Customer.
  auto* gOdberatel = new QGroupBox("Odběratel", strana);
  gOdberatel->setObjectName("GBox_Odberatel");
  auto* mOdb = new QGridLayout(gOdberatel);
  Tl_VybratOdberatele =
      ui::MaleTlacitko("Tl_VybratOdberatele", "...",
                       "Přenést údaje odběratele z jiné existující faktury", gOdberatel);
  Tl_VybratOdberatele->setProperty("tag", 2);
  // The customer's columns that have a caption, in the table's order: the code with its
  // button, then three rows below it and the rest in the second column.
  int dalsiPole = 1;
  // Customer columns with a caption are placed in db::SloupceFaktury order. KodOdberatele takes
  // row 0 with its button. The others count from 1: counts 1 to 3 fill rows 1 to 3 of column 0,
  // then count 4 goes to row 0 of column 3 and count 7 to row 3 of it.
  for (const db::Sloupec& s : db::SloupceFaktury()) {
    if (s.skupina != db::SkupinaSloupce::Odberatel || !s.popisek) continue;
    auto* pole = editace("DBEd_" + s.nazev(), gOdberatel);
    const QString popisek = QString::fromUtf8(s.popisek);
    if (s.nazev() == "KodOdberatele") {
      pole->setToolTip("F4 nebo Alt+↓: přenést údaje odběratele z jiné existující faktury");
      radek(mOdb, 0, 0, popisek, pole, Tl_VybratOdberatele);
      continue;
    }
    const bool prvniSloupec = dalsiPole < 4;
    radek(mOdb, prvniSloupec ? dalsiPole : dalsiPole - 4, prvniSloupec ? 0 : 3, popisek, pole);
    ++dalsiPole;
  }
  svisle->addWidget(gOdberatel);
  for (auto* t : {Tl_VybratVzorFaktury, Tl_VybratOdberatele}) {
    // The tag is read from the button's property when it is clicked.
    connect(t, &QPushButton::clicked, this,
            [this, t] { BezpecnyPrikaz([this, t] { VybratVzor(t->property("tag").toInt()); }); });
  }

  auto* gKomentare = new QGroupBox("Komentáře připojené k faktuře", strana);
  gKomentare->setObjectName("GBox_Komentare");
  auto* mKom = new QGridLayout(gKomentare);
  radek(mKom, 0, 0, "Komentář 1", editace("DBEd_Komentar1", gKomentare));
  radek(mKom, 1, 0, "Komentář 2", editace("DBEd_Komentar2", gKomentare));
  svisle->addWidget(gKomentare);

  auto* uhrady = new QHBoxLayout;
  auto* gDatumUhrady = new QGroupBox("Datum úhrady", strana);
  gDatumUhrady->setObjectName("GBox_DatumUhrady");
  auto* mDU = new QHBoxLayout(gDatumUhrady);
  auto* datumUhrady = editace("DBEd_DatumUhrady", gDatumUhrady, true);
  datumUhrady->setToolTip(kKalendarKlavesou + "\nDelete: zruší datum úhrady");
  mDU->addWidget(datumUhrady);
  auto* tDatum4 = ui::MaleTlacitko("Tl_Datum4", "...", kalendar, gDatumUhrady);
  connect(tDatum4, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { TlacitkoData(4); }); });
  // The "x" clears the payment date by writing a null value through VymazPole; the date box itself
  // accepts no typing.
  auto* tDatum4Del = ui::MaleTlacitko("Tl_Datum4Del", "x", "Zruší datum úhrady", gDatumUhrady);
  connect(tDatum4Del, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { VymazPole("DatumUhrady"); }); });
  mDU->addWidget(tDatum4);
  mDU->addWidget(tDatum4Del);
  auto* gUhrada = new QGroupBox("Úhrada ", strana);
  gUhrada->setObjectName("GBox_Uhrada");
  auto* mU = new QHBoxLayout(gUhrada);
  auto* uhrada = editace("DBEd_Uhrada", gUhrada);
  uhrada->setAlignment(Qt::AlignRight);
  mU->addWidget(uhrada);
  auto* tUhradaDel = ui::MaleTlacitko("Tl_UhradaDel", "x", "Zruší částku úhrady úhrady", gUhrada);
  connect(tUhradaDel, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { VymazPole("Uhrada"); }); });
  mU->addWidget(tUhradaDel);
  uhrady->addWidget(gDatumUhrady);
  uhrady->addWidget(gUhrada);
  svisle->addLayout(uhrady);
  svisle->addStretch(1);

  auto* spodek = new QHBoxLayout;
  La_Rezim = new QLabel(strana);
  La_Rezim->setObjectName("La_Rezim");
  spodek->addWidget(La_Rezim);
  spodek->addStretch(1);
  // These labels show the invoice amount and currency. They are bound to the header in
  // NavazOvladace, not here.
  auto* castka = tucnyPopisek("DB_Castka", strana);
  castka->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  obarvi(castka, kMaroon);
  auto* mena = tucnyPopisek("DB_Mena", strana);
  obarvi(mena, kMaroon);
  spodek->addWidget(castka);
  spodek->addWidget(mena);
  spodek->addSpacing(16);
  spodek->addWidget(tlacitkoAkce(Akce_UlozitFakturu, strana, "Tl_UlozitFakturu"));
  spodek->addWidget(tlacitkoAkce(Akce_Storno, strana, "Tl_Storno"));
  spodek->addWidget(tlacitkoAkce(Akce_TiskFaktury, strana, "Tl_TiskFaktury"));
  // The "..." button beside print opens the menu of document variants; it takes no focus.
  Tl_PMenuTisk = new QPushButton("...", strana);
  Tl_PMenuTisk->setObjectName("Tl_PMenuTisk");
  Tl_PMenuTisk->setFocusPolicy(Qt::NoFocus);
  Tl_PMenuTisk->setFixedWidth(24);
  spodek->addWidget(Tl_PMenuTisk);
  spodek->addWidget(tlacitkoAkce(Akce_TiskPrijmovehoDokladu, strana, "Tl_TiskPrijmovehoDokladu"));
  svisle->addLayout(spodek);

  PMenu_Tisk = new QMenu(this);
  PMenu_Tisk->setObjectName("PMenu_Tisk");
  // Each entry's code goes into its data and its object name, zero-padded to two digits (code 6
  // gives PMenuTisk_Faktura06). The handler reads the code back from the action and passes it to
  // TiskDokladu.
  const std::pair<const char*, int> varianty[] = {{"Základní faktura", 1}, {"Proforma faktura", 2},
                                                  {"Daňový doklad", 3},    {"Dobropis", 4},
                                                  {"Dodací list", 6},      {"Cenová nabídka", 10}};
  for (const auto& [titulek, tag] : varianty) {
    QAction* polozka = PMenu_Tisk->addAction(titulek);
    polozka->setObjectName(QString("PMenuTisk_Faktura%1").arg(tag, 2, 10, QChar(u'0')));
    polozka->setData(tag);
    connect(polozka, &QAction::triggered, this, [this, polozka] {
      BezpecnyPrikaz(
          [this, polozka] { TiskDokladu(polozka->data().toInt(), Nastaveni.TypPredlohy); });
    });
  }
  PMenu_Tisk->addSeparator();
  PMenu_Tisk->addAction(Akce_TiskUpominky);
  connect(Tl_PMenuTisk, &QPushButton::clicked, this, [this] {
    PMenu_Tisk->popup(Tl_PMenuTisk->mapToGlobal(QPoint(0, Tl_PMenuTisk->height())));
  });

  // One year menu serves both pattern buttons; NaplnitMenuRoku refills it on each use.
  PMenu_Rok = new QMenu(this);
  PMenu_Rok->setObjectName("PMenu_Rok");

  // Tab order follows the fields as they are read, across the group boxes.
  for (int i = 1; i < vazaneOvladace_.size(); ++i)
    setTabOrder(vazaneOvladace_[i - 1], vazaneOvladace_[i]);
}

void THlavni::VytvorStranuPolozek(QWidget* strana) {
  auto* svisle = new QVBoxLayout(strana);
  auto* horni = new QHBoxLayout;
  horni->addWidget(tlacitkoAkce(Akce_NovaPolozka, strana, "Tl_NovaPolozka"));
  horni->addWidget(tlacitkoAkce(Akce_EditacePolozky, strana, "Tl_EditacePolozky"));
  horni->addWidget(tlacitkoAkce(Akce_SmazaniPolozky, strana, "Tl_SmazaniPolozky"));
  horni->addStretch(1);
  svisle->addLayout(horni);

  DBGrid1 = new QTableView(strana);
  DBGrid1->setObjectName("DBGrid1");
  // The grid's model comes from ui::MrizkaDat built on the open invoice's items; the columns are
  // set per invoice in NastavSloupcePolozek.
  modelPolozek_ = (new ui::MrizkaDat(DBGrid1, Otevrena.polozky()))->model();
  // The cells cannot be edited, so items change only through the item dialog.
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the grid (its cells are read-only), and Ctrl+Tab turns the page.
  DBGrid1->setTabKeyNavigation(false);
  DBGrid1->horizontalHeader()->setSectionsClickable(false);
  // Rows are the larger of the font height plus 6 and VyskaRadku, so accented capitals are not
  // clipped.
  DBGrid1->verticalHeader()->setDefaultSectionSize(
      qMax(DBGrid1->fontMetrics().height() + 6, ui::VyskaRadku(DBGrid1->fontMetrics())));
  // The press of a double click has made its row current already; the editor opens on it.
  connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    // A double click on a row other than the current one is ignored. An invalid index, such as
    // empty space below the rows, still opens the editor on the current item.
    if (i.isValid() && i.row() != Otevrena.polozky().aktualniRadek()) return;
    Akce_EditacePolozky->trigger();
  });
  svisle->addWidget(DBGrid1, 1);

  auto* souhrn = new QFrame(strana);
  souhrn->setObjectName("Panel_Souhrn");
  auto* m = new QGridLayout(souhrn);
  // Column heads sit in columns 2 to 5. Row 1 is the current item and row 2 the totals, with
  // captions in column 0.
  const char* hlavicky[] = {"Základ", "Sazba DPH", "DPH", "Úhrnem"};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(hlavicky[i], souhrn);
    l->setObjectName(QString("La_Hlavicka%1").arg(i + 1));
    l->setAlignment(Qt::AlignRight);
    m->addWidget(l, 0, i + 2);
  }
  m->addWidget(new QLabel("Aktuální položka", souhrn), 1, 0);
  m->addWidget(new QLabel("Celkem", souhrn), 2, 0);
  // Row 1, columns 1 to 5: the item's number, base, rate, VAT and total.
  const char* aktualni[] = {"La_Poradi", "La_APCelkem", "La_APSazbaDPH", "La_APDPH",
                            "La_CelkemRadek"};
  for (int i = 0; i < 5; ++i) {
    auto* l = tucnyPopisek(aktualni[i], souhrn);
    l->setAlignment(Qt::AlignRight);
    obarvi(l, kNavy);
    m->addWidget(l, 1, i + 1);
  }
  const char* celkem[] = {"La_CelkemPolozek", "La_SACelkem", "La_SADPH", "La_CelkemFaktura"};
  // The totals skip column 3, the rate. They are the count, base, VAT and total, with the currency
  // in column 6.
  const int sloupce[] = {1, 2, 4, 5};
  for (int i = 0; i < 4; ++i) {
    auto* l = tucnyPopisek(celkem[i], souhrn);
    l->setAlignment(Qt::AlignRight);
    obarvi(l, kMaroon);
    m->addWidget(l, 2, sloupce[i]);
  }
  auto* mena2 = tucnyPopisek("DB_Mena2", souhrn);
  obarvi(mena2, kMaroon);
  m->addWidget(mena2, 2, 6);
  // Stretch goes to column 7, so the figures stay together at the left.
  m->setColumnStretch(7, 1);
  // Figures apart and under their heads: the count beside the base read as one number.
  QFont tucne = mena2->font();
  // The width is measured with the bold font, as the figures are bold labels: "9999999,99" plus 8
  // pixels.
  const int castka = QFontMetrics(tucne).horizontalAdvance("9999999,99") + 8;
  m->setHorizontalSpacing(18);
  for (int sloupec : {2, 3, 4, 5}) m->setColumnMinimumWidth(sloupec, castka);
  svisle->addWidget(souhrn);
}

void THlavni::VytvorMenu() {
  QMenuBar* mb = menuBar();
  mb->setObjectName("MainMenu1");
  // The menus hold the same actions as the buttons, so one enable call updates both.
  QMenu* faktury = mb->addMenu("&Faktury");
  faktury->setObjectName("HMenu_Faktury");
  faktury->addActions(
      {Akce_NovaFaktura, Akce_OtevritFakturu, Akce_ZavritFakturu, Akce_OpravnyDoklad});
  faktury->addSeparator();
  faktury->addActions({Akce_Pohledavky, Akce_ImportVypisu, Akce_PlatbyVypisu, Akce_ExportISDOC,
                       Akce_ZalohovatDatabazi});
  faktury->addSeparator();
  faktury->addAction(Akce_Konec);
  QMenu* nastroje = mb->addMenu("&Nástroje");
  nastroje->setObjectName("HMenu_Nastroje");
  nastroje->addActions({Akce_Prehledy, Akce_SpravceSestav});
  nastroje->addSeparator();
  nastroje->addActions({Akce_NastaveniRoku, Akce_Konfig});
  nastroje->addSeparator();
  nastroje->addAction(Akce_KontrolaKoefDPH);
  QMenu* napoveda = mb->addMenu("Nápo&věda");
  napoveda->setObjectName("HMenu_Napoveda");
  napoveda->addActions({Akce_Napoveda, Akce_WebDomu, Akce_WebFR});
  napoveda->addSeparator();
  napoveda->addAction(Akce_OProgramu);
  // F10, or Alt pressed and released alone (eventFilter), opens the first menu; the arrows go
  // on from there.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, [this] { OtevriMenu(); });
}

void THlavni::OtevriMenu() {
  QMenu* faktury = findChild<QMenu*>("HMenu_Faktury");
  // Setting the bar's active action opens that menu. The first entry is then highlighted so that
  // the arrows and Enter work at once; value(0) gives null on an empty menu and nothing is
  // highlighted.
  menuBar()->setActiveAction(faktury->menuAction());
  if (QAction* prvni = faktury->actions().value(0)) faktury->setActiveAction(prvni);
}

void THlavni::FormCreate() {
  QApplication::setApplicationName("Tarvion");
  setWindowTitle("Tarvion");

  // Two copies over one folder would overwrite each other's changes unseen.
  if (zamek_.zamkni(QFile::encodeName(SlozkaProgramu).constData()) ==
      ZamekSlozky::Vysledek::JinaKopie) {
    Varovani({}, "Program Tarvion již běží nad složkou \"" +
                     QDir::toNativeSeparators(SlozkaProgramu) +
                     "\". Pracujte v již spuštěném programu.\nTato kopie bude ukončena.");
    // maSkoncit_ is set on each start-up path treated as fatal: the lock, a server connection and
    // the local database. A missing Ses folder does not set it.
    maSkoncit_ = true;
    return;
  }

  const QString ses = SlozkaProgramu + "Ses";
  // mkpath is tried once, and the folder is checked again, so failure is judged by what exists on
  // disk.
  if (!QFileInfo(ses).isDir()) QDir().mkpath(ses);
  if (!QFileInfo(ses).isDir()) {
    // The window still opens, without settings and database; its commands then report
    // that the database is not connected.
    Informace(
        "Nebyl nalezen adresář Ses a pokus o jeho založení selhal.\n"
        "Chybu napravíte přeinstalací programu.");
    // With -1 the pages hide and the invoice commands follow. nacteno_ stays false, and no
    // controls are bound.
    ZobrazFakturu(-1, false);
    return;
  }

  // The general settings and the database location are both read from the same ini file in the
  // program folder.
  Nastaveni = NacistNastaveni(SlozkaProgramu + "Tarvion.ini");
  La_AktualniObdobi->setText("Období " + QString::number(Nastaveni.AktualniRok));

  // An office shares one database on a server; the folder keeps the settings and its lock.
  const TNastaveniDatabaze mistoDat = NacistNastaveniDatabaze(SlozkaProgramu + "Tarvion.ini");
  if (mistoDat.druh == TNastaveniDatabaze::Druh::Server) {
    if (!db::PripojitServer(Spojeni, RetezecPripojeni(mistoDat))) {
      // The settings are fixed where the user sets them; the program ends either way, as the
      // database is chosen at start-up.
      if (Dotaz(QString(),
                "Selhalo připojení k databázi na serveru. Aplikace bude ukončena.\n" +
                    Spojeni.duvodNeotevreni() +
                    "\nChcete nyní upravit nastavení databáze (Nastavení programu, záložka "
                    "Databáze)?",
                DruhDotazu::AnoNeVarovani) == Dialogy::Ano) {
        // The settings dialog is opened on its database tab, found by object names. If either name
        // is missing it opens on its default page; the program ends afterwards either way.
        TKonfig dialog(this, Nastaveni, SlozkaProgramu + "Tarvion.ini");
        if (auto* zalozky = dialog.findChild<QTabWidget*>("PageControl1"))
          if (auto* databaze = dialog.findChild<QWidget*>("TabSheet_Databaze"))
            zalozky->setCurrentWidget(databaze);
        Dialogy::spustModalne(dialog);
      }
      maSkoncit_ = true;
      return;
    }
    // Read-only comes from the connection. The warning is shown, and DokonciOtevreni then disables
    // editing.
    jenProCteni_ = Spojeni.jenProCteni();
    if (jenProCteni_)
      Varovani({},
               "Do databáze na serveru nelze zapisovat (uživatel ji smí jen číst).\n"
               "Faktury lze prohlížet a tisknout, ale ne zakládat ani měnit.");
    DokonciOtevreni();
    return;
  }

  const QString databaze = SlozkaProgramu + "Tarvion.mdb";
  db::UklidPoZalozeni(databaze);
  // A missing file is created once and checked again; a file that is still missing is fatal.
  if (!QFileInfo::exists(databaze)) db::ZalozitDatabazi(databaze);
  if (!QFileInfo::exists(databaze)) {
    Varovani({}, "Nebyl nalezen soubor databáze \"" + QDir::toNativeSeparators(databaze) +
                     "\" a pokus o jeho nové založení selhal.\nAplikace bude ukončena.");
    maSkoncit_ = true;
    return;
  }
  // For a busy database or a version problem, the message adds duvodNeotevreni. Other failures
  // show only the short message.
  if (!db::PripojitDatabazi(Spojeni, databaze)) {
    // Busy is no broken database: the user is told to close the other program first. A file
    // of a newer program, or one whose upgrade failed, is ours too: the reason says what to do.
    Varovani({}, Spojeni.bylaZaneprazdnena() || Spojeni.vadilaVerze()
                     ? "Selhalo připojení k databázi. Aplikace bude ukončena.\n" +
                           Spojeni.duvodNeotevreni()
                     : QString("Selhalo připojení k databázi. Aplikace bude ukončena."));
    maSkoncit_ = true;
    return;
  }

  jenProCteni_ = Spojeni.jenProCteni();
  if (jenProCteni_)
    Varovani({}, "Do databáze \"" + QDir::toNativeSeparators(databaze) +
                     "\" nelze zapisovat (soubor nebo složka je jen pro čtení).\n"
                     "Faktury lze prohlížet a tisknout, ale ne zakládat ani měnit.");
  DokonciOtevreni();
}

void THlavni::DokonciOtevreni() {
  // The three VAT coefficients are computed here and again after the settings dialog's Ok.
  KoefDPH1 = KoeficientDPH(Nastaveni.SazbaDPH1);
  KoefDPH2 = KoeficientDPH(Nastaveni.SazbaDPH2);
  KoefDPH3 = KoeficientDPH(Nastaveni.SazbaDPH3);
  // Binding comes before ZakazUpravy, and nacteno_ is set before the first ZobrazFakturu, which
  // closes any invoice and refreshes the commands.
  NavazOvladace();
  if (jenProCteni_) ZakazUpravy();
  nacteno_ = true;
  ZobrazFakturu(-1, false);
}

void THlavni::NavazOvladace() {
  for (QWidget* w : vazaneOvladace_) {
    if (w->property("vlastniVazba").toBool()) continue;  // bound by its own panel
    // The field is the object name without its first five characters. The payment-form combo has
    // no underscore after its prefix ("DBCBoxFormaUhrady".mid(5) would give "xFormaUhrady"), so it
    // is named explicitly.
    const QString pole =
        w->objectName() == "DBCBoxFormaUhrady" ? "FormaUhrady" : w->objectName().mid(5);
    new ui::PoleEditace(w, Otevrena.hlavicka(), pole);
  }
  // The amount and currency labels are bound too; DB_Mena2 on the item page shows the same
  // currency.
  new ui::PoleEditace(findChild<QLabel*>("DB_Castka"), Otevrena.hlavicka(), "Castka");
  new ui::PoleEditace(findChild<QLabel*>("DB_Mena"), Otevrena.hlavicka(), "Mena");
  new ui::PoleEditace(findChild<QLabel*>("DB_Mena2"), Otevrena.hlavicka(), "Mena");

  // Every change of the dataset state updates the mode label and the enabled commands.
  connect(&Otevrena, &OtevrenaFaktura::stavZmenen, this, [this] { ZmenaStavuFaktury(); });
  // A field typed into the current item changes nothing stored: the sums stay.
  connect(&Otevrena, &OtevrenaFaktura::polozkyZmeneny, this,
          [this](const QString& pole) { ZmenaPolozek(pole.isEmpty()); });
  // A recount (items, reverse charge) changes what is owed after the corrections.
  connect(&Otevrena, &OtevrenaFaktura::hlavickaZmenena, this, [this](const QString& pole) {
    if (pole.isEmpty() || pole.compare(QLatin1String("Castka"), Qt::CaseInsensitive) == 0)
      ZobrazOpravy();
  });
}

void THlavni::ZakazUpravy() {
  kurz_->ZakazUpravy();
  prenesenaDan_->ZakazUpravy();
  // Line edits become read-only, so their text can still be selected and copied. Every other bound
  // control, such as the payment-form combo, is disabled.
  for (QWidget* w : vazaneOvladace_) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
      e->setReadOnly(true);
    else
      w->setEnabled(false);
  }
  // The calendar, clear and pattern buttons of the header all change it.
  for (QPushButton* t : PageControl1->widget(0)->findChildren<QPushButton*>()) t->setEnabled(false);
  // These stay disabled: ZobrazFakturu re-enables new only outside read-only mode, and the item
  // commands check jenProCteni_ themselves as well.
  for (QAction* a : {Akce_NovaFaktura, Akce_NovaPolozka, Akce_EditacePolozky, Akce_SmazaniPolozky})
    a->setEnabled(false);
}

bool THlavni::FormCloseQuery() {
  // Nothing unsaved means the window may close without a question.
  if (!Otevrena.maNeulozeneZmeny()) return true;
  const int odpoved = Dotaz("Pozor!",
                            "Faktura je v režimu editace. Pokud byly hodnoty záznamu změněny, "
                            "požadujete jejich uložení?",
                            DruhDotazu::AnoNeZrusit);
  // Ano saves. If the save throws, ulozeno stays false and the window stays open. Ne cancels the
  // changes, and any other answer keeps the window.
  if (odpoved == Dialogy::Ano) {
    bool ulozeno = false;
    BezpecnyPrikaz([&] {
      Akce_UlozitFakturuExecute();
      ulozeno = true;
    });
    return ulozeno;
  }
  if (odpoved == Dialogy::Ne) {
    Akce_StornoExecute();
    return true;
  }
  return false;
}

void THlavni::FormClose() {
  Otevrena.zavri();
  Spojeni.zavri();
}

void THlavni::closeEvent(QCloseEvent* udalost) {
  // A refused query keeps the window open by ignoring the event; otherwise everything is closed
  // before the event is accepted.
  if (!FormCloseQuery()) {
    udalost->ignore();
    return;
  }
  FormClose();
  udalost->accept();
}

// An invoice counts as shown while the pages are not hidden. ZobrazFakturu hides them again when a
// load fails.
bool THlavni::JeOtevrenaFaktura() const { return !PageControl1->isHidden(); }

void THlavni::Navigace(bool dopredu) {
  // Acts only on the header page, and only when the focus is inside this window in a bound
  // control, where it moves along the tab chain. Elsewhere the key is taken by the action and
  // nothing moves.
  if (PageControl1->currentIndex() != 0) return;
  QWidget* fokus = QApplication::focusWidget();
  if (!fokus || !isAncestorOf(fokus)) return;
  bool vazany = false;
  for (QWidget* w : vazaneOvladace_)
    if (w == fokus || w->isAncestorOf(fokus)) vazany = true;
  if (vazany) focusNextPrevChild(dopredu);
}

bool THlavni::eventFilter(QObject* objekt, QEvent* udalost) {
  // A release on the year label opens the year setting. Returning true keeps the label from
  // handling it further.
  if (objekt == La_AktualniObdobi && udalost->type() == QEvent::MouseButtonRelease) {
    BezpecnyPrikaz([this] { Akce_NastaveniRokuExecute(); });
    return true;
  }
  switch (udalost->type()) {
    // A key taken as a shortcut (Alt+V) comes as an override, never as a press.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      // altSam_ becomes true only when the key is Alt itself, pressed in this window. Any other
      // key, including an Alt combination, clears it.
      auto* w = qobject_cast<QWidget*>(objekt);
      altSam_ = static_cast<QKeyEvent*>(udalost)->key() == Qt::Key_Alt && w &&
                (w == this || isAncestorOf(w));
      break;
    }
    case QEvent::KeyRelease:
      // Alt released with nothing in between opens the first menu instead of leaving the bar's own
      // Alt handling to act.
      if (altSam_ && static_cast<QKeyEvent*>(udalost)->key() == Qt::Key_Alt) {
        altSam_ = false;
        OtevriMenu();
        return true;
      }
      break;
    // A mouse press or leaving the window cancels a pending lone Alt.
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
      altSam_ = false;
      break;
    default:
      break;
  }
  // Field keys come before the shortcut check. F4 or Delete in a header field therefore does its
  // job first.
  if (udalost->type() == QEvent::KeyPress && objekt->isWidgetType() &&
      isAncestorOf(static_cast<QWidget*>(objekt)) &&
      KlavesaPole(objekt->objectName(), *static_cast<QKeyEvent*>(udalost)))
    return true;
  // The window's command keys win over what an edit box or grid would do with them
  // (overwrite mode, paste, cut, word moves).
  if (udalost->type() == QEvent::ShortcutOverride) {
    auto* w = qobject_cast<QWidget*>(objekt);
    if (w && (w == this || isAncestorOf(w))) {
      auto* klavesa = static_cast<QKeyEvent*>(udalost);
      // The pressed combination is compared with every shortcut of each enabled action. A disabled
      // action's key is left to the widget.
      const QKeySequence stisk(klavesa->keyCombination());
      for (QAction* a : actions()) {
        if (!a->isEnabled()) continue;
        for (const QKeySequence& z : a->shortcuts()) {
          if (z.matches(stisk) == QKeySequence::ExactMatch) {
            // Ignoring the override tells Qt that the widget does not claim the key, so it goes on
            // to the window's shortcut.
            udalost->ignore();
            return true;
          }
        }
      }
    }
  }
  return QMainWindow::eventFilter(objekt, udalost);
}

// What the "..." and "x" buttons beside a header field do, from the field: F4 or Alt+Down
// opens the calendar (or the customer's pattern menu), Delete empties the payment date.
bool THlavni::KlavesaPole(const QString& pole, const QKeyEvent& klavesa) {
  // Nothing happens in read-only mode or with no invoice; the key then goes to the box as usual.
  if (jenProCteni_ || !Otevrena.jeOtevrena()) return false;
  // The keypad flag is dropped so that F4 and Alt+Down count when they come from the keypad too.
  const Qt::KeyboardModifiers m = klavesa.modifiers() & ~Qt::KeypadModifier;
  const bool otevrit = (klavesa.key() == Qt::Key_F4 && m == Qt::NoModifier) ||
                       (klavesa.key() == Qt::Key_Down && m == Qt::AltModifier);
  static const char* const data[] = {"DBEd_DatumPlneni", "DBEd_DatumVystaveni",
                                     "DBEd_DatumSplatnosti", "DBEd_DatumUhrady"};
  for (int i = 0; i < 4; ++i) {
    if (pole != data[i]) continue;
    if (otevrit) {
      BezpecnyPrikaz([this, i] { TlacitkoData(i + 1); });
      return true;
    }
    // Delete clears only the payment date, entry 3 of the table. Any other key in a date box is
    // left to it, and the rate panel is not asked.
    if (i == 3 && klavesa.key() == Qt::Key_Delete && m == Qt::NoModifier) {
      BezpecnyPrikaz([this] { VymazPole("DatumUhrady"); });
      return true;
    }
    return false;
  }
  if (pole == "DBEd_KodOdberatele" && otevrit) {
    BezpecnyPrikaz([this] { VybratVzor(2); });
    return true;
  }
  // Keys in other fields go to the currency-rate panel, which returns whether it took them.
  return kurz_->Klavesa(pole, klavesa);
}

// The rate of a foreign currency beside "Měna", reverse charge in the rows below; their
// controls join the header's Enter walk and tab order after the currency.
void THlavni::VytvorKurzAPrenesenouDan(QWidget* skupina, QGridLayout* mrizka) {
  kurz_ = new TKurzFaktury(skupina, Otevrena, Nastaveni);
  // The rate sits beside the currency and reverse charge in the rows below, both in the invoice
  // data grid.
  kurz_->Umisti(mrizka, 5, 3);
  prenesenaDan_ = new TPrenesenaDan(skupina, Otevrena, Nastaveni);
  prenesenaDan_->Umisti(mrizka, 5, 0, 3);
  // Appended right after the currency, before the reason box of VytvorPanelOprav and the customer
  // fields, so this is their place in the Enter walk and the tab order.
  vazaneOvladace_ << kurz_->Ovladace() << prenesenaDan_->Ovladace();
}

// --- Printing ---

QString THlavni::PozadavekSestavy(const QString& cisloDokladu, const QString& sestavaSoubor,
                                  const QString& nadpis, int idFaktury) const {
  // The leading :: calls the free function of the same name, not this member.
  return ::PozadavekSestavy(Nastaveni, cisloDokladu, sestavaSoubor, nadpis, idFaktury);
}

void THlavni::SpustitSestavu(const QString& soubor, const QString& pozadavek,
                             const QString& dotaz) {
  // The template is looked for in the Ses folder first, so a missing file is reported by name
  // before the print module is called.
  if (!QFileInfo::exists(SlozkaProgramu + "Ses/" + soubor)) {
    InformaceTitulek("Upozornění",
                     "Sestavu nelze spustit, nebyl nalezen soubor předlohy \"" + soubor + "\".");
    return;
  }
  // The strings are passed as UTF-16 pointers into the QStrings, which outlive the call.
  SestavaADO(this, u"", reinterpret_cast<const char16_t*>(soubor.utf16()),
             reinterpret_cast<const char16_t*>(pozadavek.utf16()),
             reinterpret_cast<const char16_t*>(dotaz.utf16()), -1, db::doModulu(Spojeni));
}

void THlavni::TiskDokladu(int kod, int variantaPredlohy) {
  // Printing reads stored data, so an invoice with unsaved changes prints nothing. An unknown
  // variant, an empty optional, also returns quietly.
  if (!Otevrena.jeOtevrena() || Otevrena.maNeulozeneZmeny()) return;
  const auto varianta =
      VariantaDokladuFaktury(kod, Nastaveni.Platce, variantaPredlohy, Otevrena.hlavicka());
  if (!varianta) return;
  SpustitSestavu(varianta->soubor,
                 PozadavekDokladu(Nastaveni, Spojeni, *varianta, Otevrena.hlavicka()), QString());
}

void THlavni::Akce_TiskPrijmovehoDokladuExecute() {
  if (!Otevrena.jeOtevrena() || Otevrena.maNeulozeneZmeny()) return;
  // The receipt is printed only for a cash payment form.
  if (!JePlatbaVHotovosti(Otevrena.hlavicka().text("FormaUhrady"))) {
    Zprava("Zadaná forma úhrady neodpovídá platbě v hotovosti.");
    return;
  }
  SpustitSestavu("PrijmovyDoklad.fr3", PozadavekPrijmovehoDokladu(Nastaveni, Otevrena.hlavicka()),
                 QString());
}

void THlavni::Akce_OProgramuExecute() {
  char16_t* oznaceni = nullptr;
  // The module hands over a string it allocated. The string is copied into a QString and then
  // returned through UvolniRetezecDLL.
  OznaceniVerzeDLL(&oznaceni);
  const QString modul = "Tiskmod  " + QString::fromUtf16(oznaceni);
  UvolniRetezecDLL(oznaceni);
  OknoOProgramu(CtiVerziProgramu(), "2023-01-19", modul, SlozkaProgramu);
}

void THlavni::Akce_PrehledyExecute() {
  SpustitSestavu("Prehled01.fr3", PozadavekSestavy({}, "Prehled01", "Přehled faktur", -1), {});
}

// The manager lists every template of "Ses"; editing is allowed as in the print window. The
// bundled templates get their print commands' requests over the year's newest invoice.
void THlavni::Akce_SpravceSestavExecute() {
  QString pozadavek = PozadavekSestavy({}, "Správce sestav", "Správce sestav", -1);
  // The requests of the bundled templates are appended to the manager's own request, built over
  // the newest invoice of the current year.
  for (const SablonaSPozadavkem& s : PozadavkyDodanychSablon(
           Nastaveni, Spojeni, Faktury.NejnovejsiFaktura(Nastaveni.AktualniRok)))
    PridejPozadavekSablony(pozadavek, s.soubor, s.pozadavek);
  SestavaUNI(this, u"", reinterpret_cast<const char16_t*>(pozadavek.utf16()), -1, 0,
             db::doModulu(Spojeni));
}

void THlavni::Akce_PohledavkyExecute() {
  // The receivables window is made once and kept; later calls only set read-only, reload and raise
  // it.
  if (!pohledavky_) {
    pohledavky_ = new TPohledavky(Spojeni, this);
    // Refused while the open invoice has unsaved changes. Success is reported only when the
    // requested invoice is actually open afterwards.
    pohledavky_->PriOtevreni = [this](int id) {
      if (Otevrena.maNeulozeneZmeny()) {
        Zprava(
            "Otevřená faktura se právě upravuje. Nejdříve ji uložte nebo stornujte, "
            "potom otevřete jinou.");
        return false;
      }
      ZobrazFakturu(id, true);
      activateWindow();
      raise();
      return Otevrena.jeOtevrena() && Otevrena.id() == id;
    };
    // An invoice shown here, not being edited, is read again with its new payment.
    pohledavky_->PoUhrade = [this](const QList<qint64>& id) {
      if (JeOtevrenaFaktura() && Otevrena.jeOtevrena() && id.contains(Otevrena.id()) &&
          !Otevrena.maNeulozeneZmeny())
        ZobrazFakturu(Otevrena.id(), true);
    };
  }
  // Read-only mode is passed on each call, before the reload.
  pohledavky_->NastavJenProCteni(jenProCteni_);
  pohledavky_->Nacti();
  pohledavky_->show();
  pohledavky_->raise();
  pohledavky_->activateWindow();
}

void THlavni::Akce_ImportVypisuExecute() {
  if (jenProCteni_) {
    Zprava("Do databáze nelze zapisovat, výpis nelze načíst.");
    return;
  }
  // ImportujVypisZeSouboru returns the invoices whose payment changed, and PoZmeneUhrad refreshes
  // from that set.
  PoZmeneUhrad(ImportujVypisZeSouboru(this, Spojeni));
}

void THlavni::Akce_PlatbyVypisuExecute() {
  TPlatbyVypisu okno(this, Spojeni);
  if (jenProCteni_) {
    // In read-only mode the assign and ignore buttons are hidden, so the window only lists.
    okno.findChild<QPushButton*>("Tl_Priradit")->hide();
    okno.findChild<QPushButton*>("Tl_Ignorovat")->hide();
  }
  Dialogy::spustModalne(okno);
  // The changed invoices are read after the modal run, whether it ended with Ok or not.
  PoZmeneUhrad(okno.ZmeneneFaktury());
}

void THlavni::PoZmeneUhrad(const QSet<qint64>& faktury) {
  // An empty set changes nothing on screen.
  if (faktury.isEmpty()) return;
  // The invoice shown, not being edited, is read again with its new payment; so is the list
  // of receivables when it is open.
  if (JeOtevrenaFaktura() && Otevrena.jeOtevrena() && faktury.contains(Otevrena.id()) &&
      !Otevrena.maNeulozeneZmeny())
    ZobrazFakturu(Otevrena.id(), true);
  if (pohledavky_ && pohledavky_->isVisible()) pohledavky_->Nacti();
}

void THlavni::Akce_TiskUpominkyExecute() {
  if (!Otevrena.jeOtevrena() || Otevrena.maNeulozeneZmeny()) return;
  // One date serves the check, the printed request and the record, so they agree even across
  // midnight.
  const QDate dnes = Hodiny::dnes();
  QString proc;
  if (!LzeUpominat(Otevrena.hlavicka(), dnes, &proc)) {
    Zprava(proc);
    return;
  }
  // The Id is taken before printing, for the record and the reload.
  const int id = Otevrena.id();
  SpustitSestavu("Upominka.fr3", PozadavekUpominky(Nastaveni, Spojeni, Otevrena.hlavicka(), dnes),
                 QString());
  // The day is noted when the reminder was made, as the next one says when the last was.
  if (!jenProCteni_) {
    ZaznamenejUpominku(Spojeni, id, dnes);
    ZobrazFakturu(id, true);
  }
}

void THlavni::Akce_KonfigExecute() {
  TKonfig dialog(this, Nastaveni, SlozkaProgramu + "Tarvion.ini");
  // The coefficients follow the rates in Nastaveni after Ok; a cancelled dialog leaves them as
  // they were.
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return;
  KoefDPH1 = KoeficientDPH(Nastaveni.SazbaDPH1);
  KoefDPH2 = KoeficientDPH(Nastaveni.SazbaDPH2);
  KoefDPH3 = KoeficientDPH(Nastaveni.SazbaDPH3);
}

void THlavni::Akce_KontrolaKoefDPHExecute() {
  // Each row shows the rate and its coefficient with up to 15 significant digits and a decimal
  // comma, so 0.25 appears as "0,25". The rows are joined with CR LF.
  auto radek = [](int sazba, double koef) {
    return "DPH " + QString::number(sazba) + "%   " +
           QString::number(koef, 'g', 15).replace(u'.', u',');
  };
  ZobrazText("Koeficienty DPH pro jednotlivé sazby",
             radek(Nastaveni.SazbaDPH1, KoefDPH1) + "\r\n" + radek(Nastaveni.SazbaDPH2, KoefDPH2) +
                 "\r\n" + radek(Nastaveni.SazbaDPH3, KoefDPH3),
             false);
}

// --- Invoices: new, open, close, save, cancel ---

void THlavni::Akce_NovaFakturaExecute() {
  // The loop runs the dialog again only when the user kept the proposed number and it turned out
  // taken. For example, proposal 15 is accepted unchanged, but NavrhPoradi now gives 16, so the
  // dialog reopens with 16. A typed number that exists, or a proposal that does not move, ends
  // with the message.
  const int rok = Nastaveni.AktualniRok;
  int poradi = Faktury.NavrhPoradi(rok);
  for (;;) {
    TNovaFaktura dialog(this, Nastaveni.Prefix, rok, poradi);
    // The proposal is read before the dialog runs, so afterwards it can be told whether the user
    // changed the number.
    const QString navrh = dialog.CisloCele();
    const int vysledek = Dialogy::spustModalne(dialog);
    const QString cislo = dialog.CisloCele();
    if (vysledek != QDialog::Accepted) return;

    // Another user of a shared database may take the proposed number meanwhile: the next
    // free one is proposed again, which is no error for this user to read.
    auto navrhniZnovu = [&] {
      const int dalsi = Faktury.NavrhPoradi(rok);
      if (cislo != navrh || dalsi == poradi) return false;
      poradi = dalsi;
      return true;
    };
    if (Faktury.ExistujeCislo(cislo)) {
      if (navrhniZnovu()) continue;
      Zprava("Faktura s číslem " + cislo + " již existuje. Zadejte jiné číslo.");
      return;
    }
    if (DotazAnoNe("Založení nové faktury", "Opravdu chcete založit novou fakturu s číslem: " +
                                                cislo + " ?") != Dialogy::Ano)
      return;
    QString pricina;
    db::DruhChyby druh = db::DruhChyby::Jina;
    // A zero Id is a failure. druh sets a duplicate apart, which may be another user taking the
    // number after the check.
    if (const int id =
            Faktury.VlozFakturu(cislo, Nastaveni.VychoziFormaUhrady, Nastaveni.VychoziMena,
                                Nastaveni.VychoziDobaSplatnosti, &pricina, &druh)) {
      ZobrazFakturu(id, true);
      return;
    }
    if (druh == db::DruhChyby::Duplicita && navrhniZnovu()) continue;
    Zprava("Fakturu s číslem " + cislo + " se nepodařilo založit!\n" + pricina);
    return;
  }
}

void THlavni::ZobrazFakturu(int id, bool zobrazit) {
  if (Otevrena.maNeulozeneZmeny()) {
    const int odpoved = Dotaz("Pozor!",
                              "Formulář je v režimu editace. Pokud byly hodnoty záznamu změněny, "
                              "požadujete jejich uložení?",
                              DruhDotazu::AnoNeZrusit);
    if (odpoved == Dialogy::Ano)
      Akce_UlozitFakturuExecute();  // a failed post stops here, the invoice stays open
    else if (odpoved == Dialogy::Ne)
      Akce_StornoExecute();
    else
      return;
  }

  // The pages show or hide first. New, open, year and settings are disabled while an invoice is
  // shown, and new stays disabled in read-only mode.
  PageControl1->setVisible(zobrazit);
  PageControl1->setEnabled(zobrazit);
  for (QAction* a : {Akce_NovaFaktura, Akce_OtevritFakturu, Akce_NastaveniRoku, Akce_Konfig})
    a->setEnabled(!zobrazit && !(a == Akce_NovaFaktura && jenProCteni_));
  Akce_ZavritFakturu->setEnabled(zobrazit);

  if (zobrazit) {
    // A failed load calls this again with false, which closes everything, and then tells the user.
    if (!Otevrena.nacti(id)) {
      // Removed behind the program's back: nothing to show, and editing an empty header
      // would only add a row without a number.
      ZobrazFakturu(-1, false);
      Zprava(QString("Faktura s Id %1 nebyla v databázi nalezena.").arg(id));
      return;
    }
    setWindowTitle("Tarvion - " + Otevrena.hlavicka().text("Cislo"));
    NastavSloupcePolozek();
    PageControl1->setCurrentIndex(0);
    // The focus starts in the variable symbol, as the number itself is read-only.
    if (auto* vs = findChild<QLineEdit*>("DBEd_VariabilniSymbol")) vs->setFocus();
  } else {
    setWindowTitle("Tarvion");
    Otevrena.zavri();
  }
  // Both paths refresh the correction panel and the commands.
  ZobrazOpravy();
  ZmenaStavuFaktury();
}

void THlavni::ZmenaStavuFaktury() {
  const db::StavDat stav = Otevrena.stav();
  switch (stav) {
    case db::StavDat::Prohlizeni:
      La_Rezim->setText("[Prohlížení]");
      break;
    case db::StavDat::Editace:
      La_Rezim->setText("[Editace]");
      break;
    case db::StavDat::Vkladani:
      La_Rezim->setText("[Vkládání]");
      break;
    // An inactive dataset leaves the mode label as it was.
    case db::StavDat::Neaktivni:
      break;
  }
  const bool upravy = Otevrena.maNeulozeneZmeny();
  Akce_UlozitFakturu->setEnabled(upravy);
  Akce_Storno->setEnabled(upravy);
  // Printing, the receipt, reminders and export need the browsing state; editing, inserting and
  // inactive states disable them.
  const bool tisk = stav == db::StavDat::Prohlizeni;
  Akce_TiskFaktury->setEnabled(tisk);
  Tl_PMenuTisk->setEnabled(tisk);
  Akce_TiskPrijmovehoDokladu->setEnabled(tisk);
  Akce_TiskUpominky->setEnabled(tisk);
  // The export reads the stored invoice, so it waits for the save like printing does.
  Akce_ExportISDOC->setEnabled(tisk);
  Akce_OpravnyDoklad->setEnabled(tisk && !jenProCteni_);
}

void THlavni::Akce_UlozitFakturuExecute() {
  try {
    // Only a conflict with another user's change is handled here. Any other database error goes on
    // to the caller's BezpecnyPrikaz.
    Otevrena.uloz();
  } catch (const db::ChybaDatabaze& chyba) {
    if (chyba.druh() != db::DruhChyby::Zmenena) throw;
    ZmenaJinymUzivatelem(chyba.text());
  }
}

void THlavni::ZmenaJinymUzivatelem(const QString& zprava) {
  // What the user typed is listed to compare with what the other one stored.
  QStringList napsano;
  // Each pending header change is named by its column caption when the column has one, otherwise
  // by the field name; a null value shows as "(prázdné)". The list is built before zrus drops the
  // changes.
  for (const auto& [pole, hodnota] : Otevrena.hlavicka().zmeny()) {
    QString popis = pole;
    for (const db::Sloupec& s : db::SloupceFaktury())
      if (s.nazev() == pole && s.popisek) popis = QString::fromUtf8(s.popisek);
    napsano << "  " + popis + ": " + (hodnota.isNull() ? QString("(prázdné)") : hodnota.toString());
  }
  // The Id is read before zrus, to reopen the same invoice afterwards.
  const int id = Otevrena.id();
  Otevrena.zrus();
  Zprava(zprava + "\nFaktura je znovu načtena tak, jak je uložena." +
         (napsano.isEmpty() ? QString() : "\nVaše neuložené hodnoty:\n" + napsano.join("\n")));
  ZobrazFakturu(id, true);
}

// --- Items ---

void THlavni::Akce_NovaPolozkaExecute() {
  if (!Otevrena.jeOtevrena() || jenProCteni_) return;
  TEditacePolozky editor(this, Otevrena, Faktury, Nastaveni);
  editor.Rezim = TEditacePolozky::Nova;
  // The new row is appended before the dialog opens, so the dialog's bound controls edit it.
  Otevrena.polozky().pridej();
  // However the editor ended without Ok, what it left unposted goes.
  const bool ok = Dialogy::spustModalne(editor) == QDialog::Accepted;
  if (!ok) Otevrena.polozky().zrus();
  // Ok that posted the item has recounted the total with it already.
  if (!ok || !editor.UlozenoSCastkou()) Otevrena.PrepocitejCastku();
}

void THlavni::Akce_EditacePolozkyExecute() {
  const db::DataSet& polozky = Otevrena.polozky();
  // A current row is required; a negative row means an empty grid.
  if (!Otevrena.jeOtevrena() || jenProCteni_ || polozky.aktualniRadek() < 0) return;
  TEditacePolozky editor(this, Otevrena, Faktury, Nastaveni);
  editor.Rezim = TEditacePolozky::Oprava;
  const bool ok = Dialogy::spustModalne(editor) == QDialog::Accepted;
  if (!ok) Otevrena.polozky().zrus();
  if (!ok || !editor.UlozenoSCastkou()) Otevrena.PrepocitejCastku();
}

void THlavni::Akce_SmazaniPolozkyExecute() {
  const db::DataSet& polozky = Otevrena.polozky();
  // An Id below 1 means an item not yet stored, so there is nothing to delete.
  if (!Otevrena.jeOtevrena() || jenProCteni_ || polozky.aktualniRadek() < 0 ||
      polozky.cele("Id") < 1)
    return;
  // Named, so that the user sees which item goes before saying yes.
  const QString otazka = QString("Opravdu chcete odstranit aktuální záznam?\nPoložka %1: „%2“")
                             .arg(polozky.cisloZaznamu())
                             .arg(UryvekVstupu(polozky.text("OznaceniDodavky"), 60));
  if (Dotaz("Varování", otazka, DruhDotazu::AnoNeVarovani) == Dialogy::Ano)
    Otevrena.SmazPolozku();  // the total with it
  else
    Otevrena.PrepocitejCastku();  // posts what was typed into the header, as every item command
  // The focus returns to the grid whatever the answer was.
  DBGrid1->setFocus();
}

void THlavni::Akce_StornoExecute() { Otevrena.zrus(); }

void THlavni::Akce_OtevritFakturuExecute() {
  const int rok = Nastaveni.AktualniRok;
  // Checked first, so the open dialog is never shown empty for the year.
  if (Faktury.PocetFakturRoku(rok) == 0) {
    Zprava("V aktuálním roce " + QString::number(rok) + " není nalezena ani jedna faktura.");
    return;
  }
  TOtevrit dialog(this, Spojeni);
  dialog.Rok = rok;
  const bool ok = Dialogy::spustModalne(dialog) == QDialog::Accepted;
  const int id = dialog.VybraneId;
  // An Id of 0 means nothing was chosen.
  if (ok && id != 0) ZobrazFakturu(id, true);
}

// --- The header's date and clear buttons, and the copy from an earlier invoice ---

void THlavni::TlacitkoData(int cislo) {
  static const char* const pole[] = {"DatumPlneni", "DatumVystaveni", "DatumSplatnosti",
                                     "DatumUhrady"};
  // Numbers outside 1 to 4 are ignored; 1 to 4 select an entry of the table above.
  if (cislo < 1 || cislo > 4 || !Otevrena.jeOtevrena()) return;
  const QString jmeno = pole[cislo - 1];
  const db::DataSet& hlavicka = Otevrena.hlavicka();
  const bool prazdne = hlavicka.jeNull(jmeno);
  // An empty field proposes today.
  QDate datum = prazdne ? Hodiny::dnes() : hlavicka.datum(jmeno);
  // On an empty field the proposed day is no value yet: confirming it stores it.
  if (!ZadejDatum(datum, "Datum", prazdne)) return;
  Otevrena.nastav(jmeno, datum);
}

// A null QVariant empties the field in the header.
void THlavni::VymazPole(const QString& pole) { Otevrena.nastav(pole, QVariant()); }

void THlavni::VybratVzor(int tag) {
  if (!Otevrena.jeOtevrena()) return;
  // Stops when there is no year. Each year entry carries the tag, for VyberVzor.
  if (!NaplnitMenuRoku(PMenu_Rok, tag, [this](QAction* a) { VyberVzor(a); })) return;
  // Beside the pressed button, where the eye already is.
  QPushButton* tlacitko = tag == 2 ? Tl_VybratOdberatele : Tl_VybratVzorFaktury;
  PMenu_Rok->popup(tlacitko->mapToGlobal(QPoint(tlacitko->width(), 0)));
  // The first year is highlighted so that the keyboard can go on at once.
  PMenu_Rok->setActiveAction(PMenu_Rok->actions().value(0));
}

void THlavni::VyberVzor(QAction* polozka) {
  // The year comes from the entry's caption and the tag from its data.
  const int rok = polozka->text().toInt();
  const int tag = polozka->data().toInt();
  TOtevrit dialog(this, Spojeni);
  dialog.Rok = rok;
  // The list leaves out the open invoice itself, so it cannot be its own pattern.
  dialog.DalsiPodminka = " AND NOT(Id = " + QString::number(Otevrena.id()) + ") ";
  const bool ok = Dialogy::spustModalne(dialog) == QDialog::Accepted;
  const int idVzoru = dialog.VybraneId;
  const QString cislo = Faktury.CisloFaktury(idVzoru);
  // Cancel, no selection, or an Id without a number ends quietly.
  if (!ok || cislo.isEmpty() || idVzoru == 0) return;
  // The items typed so far would go without a word otherwise.
  const int polozek = Faktury.PocetPolozek(Otevrena.id());
  // Only the invoice pattern, tag 1, replaces the items, so only it asks when the invoice already
  // has some. With 3 items the question says "3 položky".
  if (tag == 1 && polozek > 0 &&
      Dotaz(
          "Varování",
          "Faktura už má " + PocetPolozek(polozek) + ". Nahradit je položkami vzoru " + cislo + "?",
          DruhDotazu::AnoNeVarovani) != Dialogy::Ano)
    return;
  if (!Otevrena.PrevezmiVzor(idVzoru, tag == 1)) {
    Varovani("Chyba",
             "Při mazání původních záznamů faktury nastala neočekávaná chyba. Vložení údajů z "
             "vybrané faktury nelze dokončit.");
  }
}

// --- The accounting year ---

void THlavni::Akce_NastaveniRokuExecute() {
  if (JeOtevrenaFaktura()) {
    Zprava("Nelze měnit období pokud je otevřena faktura.");
    return;
  }
  uint16_t rok = static_cast<uint16_t>(Nastaveni.AktualniRok);
  // Years below 2015 are raised to 2015 before asking, the picker's minimum.
  if (rok < 2015) rok = 2015;
  if (!ZadejRok(rok, 2015, "Nastavte rok")) return;
  // The year holds for this run even if the file cannot take it.
  Nastaveni.AktualniRok = rok;
  La_AktualniObdobi->setText("Období " + QString::number(rok));
  // The year is shown and used before it is written to the settings file.
  UlozitAktualniRok(SlozkaProgramu + "Tarvion.ini", rok);
}

bool THlavni::NaplnitMenuRoku(QMenu* menu, int tag,
                              const std::function<void(QAction*)>& priKliknuti) {
  // An empty list is reported once here, for every caller.
  const QStringList roky = Faktury.SeznamRoku();
  if (roky.isEmpty()) {
    Zprava("Není platný rok.");
    return false;
  }
  // clear() deletes the actions the menu owns and their connections, so an earlier year entry
  // never fires again.
  menu->clear();
  for (auto i = roky.size() - 1; i >= 0; --i) {
    QAction* polozka = menu->addAction(roky[i]);
    polozka->setObjectName("PMenu_Rok_" + roky[i]);
    // Each action carries the tag and passes itself to priKliknuti, which reads the year from its
    // caption.
    polozka->setData(tag);
    connect(polozka, &QAction::triggered, this,
            [priKliknuti, polozka] { BezpecnyPrikaz([&] { priKliknuti(polozka); }); });
  }
  return true;
}

// --- The item page: grid columns and the summary panel ---

void THlavni::NastavSloupcePolozek() {
  // The VAT columns exist only for a payer. Without them the description gets 430 instead of 240,
  // and the base is titled as the total.
  const bool platce = Nastaveni.Platce;
  const auto vlevo = Qt::AlignLeft;
  const auto stred = Qt::AlignHCenter;
  const auto vpravo = Qt::AlignRight;
  std::vector<ui::SloupecMrizky> sloupce{
      {"Kod", "Kód", vlevo, vlevo, 45},
      {"OznaceniDodavky", "Označení dodávky", vlevo, vlevo, platce ? 240 : 430},
      {"MerJednotka", "MJ", stred, stred, 45},
      {"PocetMJ", "Počet MJ", stred, vpravo, 50},
      {"CenaMJ", "Cena MJ", stred, vpravo, 70},
      {"CenaBezDPH", platce ? "Cena bez DPH" : "Cena celkem", stred, vpravo, 70},
  };
  if (platce) {
    sloupce.push_back({"SazbaDPH", "Sazba", stred, stred, 45});
    sloupce.push_back({"DPH", "DPH", stred, vpravo, 70});
    sloupce.push_back({"CenaCelkem", "Cena celkem", stred, vpravo, 75});
  }
  modelPolozek_->nastavSloupce(sloupce);
  // The widths were set for a smaller font: a title must still show whole, and so must an
  // amount up to 9 999 999,99. The description takes what is left, so that nothing hides
  // behind a horizontal scroll bar.
  const QFontMetrics titulky(DBGrid1->horizontalHeader()->font());
  const QFontMetrics bunky(DBGrid1->font());
  // Widths are measured in the grid's own font: the widest money amount formatted, plus 14 pixels,
  // and for the quantity column the widest quantity.
  const int castka = bunky.horizontalAdvance(FormatPenize(9'999'999.99)) + 14;
  const int pocet = bunky.horizontalAdvance(FormatCislo(99'999.999)) + 14;
  QHeaderView* hlavicka = DBGrid1->horizontalHeader();
  for (int i = 0; i < int(sloupce.size()); ++i) {
    const QString& pole = sloupce[i].pole;
    // Each column takes the largest of its designed width, its title plus 14, and the money width
    // for amounts. For example, the designed 70 of CenaMJ becomes the money width when that is
    // wider.
    int sirka = qMax(sloupce[i].sirka, titulky.horizontalAdvance(sloupce[i].titulek) + 14);
    if (pole == "CenaMJ" || pole == "CenaBezDPH" || pole == "DPH" || pole == "CenaCelkem")
      sirka = qMax(sirka, castka);
    if (pole == "PocetMJ") sirka = qMax(sirka, pocet);
    DBGrid1->setColumnWidth(i, sirka);
    // The description stretches to fill the rest, and the other columns stay resizable by the
    // user.
    hlavicka->setSectionResizeMode(
        i, pole == "OznaceniDodavky" ? QHeaderView::Stretch : QHeaderView::Interactive);
  }
  // Laid out now, with the rows and widths final: the view would do it on its next turn of
  // the event loop and paint all the rows once more.
  DBGrid1->doItemsLayout();
  // The summary is placed to match the payer setting before its figures are filled.
  RozvrhniSouhrn();
  // The items were just read, and their sums with them.
  ZmenaPolozek(false);
}

void THlavni::RozvrhniSouhrn() {
  auto* panel = findChild<QWidget*>("Panel_Souhrn");
  auto* m = qobject_cast<QGridLayout*>(panel->layout());
  const bool platce = Nastaveni.Platce;
  // For a non-payer the rate and VAT heads and figures are hidden.
  for (const char* n : {"La_Hlavicka2", "La_Hlavicka3", "La_APSazbaDPH", "La_APDPH", "La_SADPH"})
    findChild<QLabel*>(n)->setVisible(platce);
  auto umisti = [&](const char* nazev, int radek, int sloupec) {
    QLabel* l = findChild<QLabel*>(nazev);
    m->removeWidget(l);
    m->addWidget(l, radek, sloupec);
  };
  // removeWidget followed by addWidget moves a label to its new cell. For a non-payer the totals
  // move from column 5 to 3 and the currency from 6 to 4, right after the base.
  umisti("La_Hlavicka4", 0, platce ? 5 : 3);
  umisti("La_CelkemRadek", 1, platce ? 5 : 3);
  umisti("La_CelkemFaktura", 2, platce ? 5 : 3);
  umisti("DB_Mena2", 2, platce ? 6 : 4);
}

void THlavni::ZmenaPolozek(bool soucty) {
  auto nastav = [this](const char* nazev, const QString& text) {
    findChild<QLabel*>(nazev)->setText(text);
  };
  const db::DataSet& p = Otevrena.polozky();
  // Nothing is shown until both the items dataset and the invoice are open.
  if (!p.jeOtevreny() || !Otevrena.jeOtevrena()) return;
  // At the end of the data the current-item figures show zero and the rate stays blank.
  const bool radek = !p.eof();
  nastav("La_Poradi", QString::number(p.cisloZaznamu()));
  // The count leaves out a row being inserted: 5 rows during an insert show 4.
  nastav("La_CelkemPolozek",
         QString::number(p.pocetRadku() - (p.stav() == db::StavDat::Vkladani ? 1 : 0)));
  nastav("La_APCelkem", FormatPenizeBezOddelovace(radek ? p.penize("CenaBezDPH") : 0));
  nastav("La_CelkemRadek", FormatPenizeBezOddelovace(radek ? p.penize("CenaCelkem") : 0));
  if (Nastaveni.Platce) {
    nastav("La_APSazbaDPH", radek ? p.text("SazbaDPH") : QString());
    nastav("La_APDPH",
           radek && !p.jeNull("DPH") ? FormatPenizeBezOddelovace(p.penize("DPH")) : QString());
  }
  // The sums of stored items are read only for a change of the whole data, never for a field typed
  // into the current item.
  if (!soucty) return;
  const OtevrenaFaktura::SouctyPolozek s = Otevrena.SouctyUlozenychPolozek();
  nastav("La_SACelkem", FormatPenizeBezOddelovace(s.zaklad));
  nastav("La_CelkemFaktura", FormatPenizeBezOddelovace(s.celkem));
  if (Nastaveni.Platce) nastav("La_SADPH", FormatPenizeBezOddelovace(s.dph));
}

// --- Corrective tax documents ---

QWidget* THlavni::VytvorPanelOprav(QWidget* rodic) {
  // One line under the invoice data, so the header grows as little as it can.
  Panel_Oprava = new QWidget(rodic);
  Panel_Oprava->setObjectName("Panel_Oprava");
  auto* m = new QHBoxLayout(Panel_Oprava);
  m->setContentsMargins(10, 0, 10, 0);
  La_Opravy = tucnyPopisek("La_Opravy", Panel_Oprava);
  // Plain text, so invoice numbers and amounts are never read as markup.
  La_Opravy->setTextFormat(Qt::PlainText);
  obarvi(La_Opravy, kMaroon);
  La_Opravuje = tucnyPopisek("La_Opravuje", Panel_Oprava);
  La_Opravuje->setTextFormat(Qt::PlainText);
  obarvi(La_Opravuje, kMaroon);
  auto* popisek = new QLabel("Důvod opravy", Panel_Oprava);
  popisek->setObjectName("La_DuvodOpravy");
  // Bound and walked by Enter like the other header fields (vazaneOvladace_).
  auto* duvod = new QLineEdit(Panel_Oprava);
  duvod->setObjectName("DBEd_DuvodOpravy");
  duvod->setMaxLength(255);
  vazaneOvladace_ << duvod;
  m->addWidget(La_Opravy, 1);
  m->addWidget(La_Opravuje);
  m->addSpacing(16);
  m->addWidget(popisek);
  m->addWidget(duvod, 1);
  // A corrective document is not saved without its reason.
  HlidejDuvodOpravy(Otevrena.hlavicka(), Panel_Oprava);
  // Hidden until ZobrazOpravy decides what the invoice shows.
  Panel_Oprava->hide();
  return Panel_Oprava;
}

void THlavni::ZobrazOpravy() {
  const bool otevrena = Otevrena.jeOtevrena();
  const db::DataSet& h = Otevrena.hlavicka();
  // A corrective document, with Id_Opravovana set, shows what it corrects and its reason box. An
  // ordinary invoice shows a summary of its corrections in its currency.
  const bool opravny = otevrena && !h.jeNull("Id_Opravovana");
  QString opravy;
  if (otevrena && !opravny) {
    QString mena = h.text("Mena").trimmed();
    // An empty currency falls back to the default, and CZK is shown as Kč when the setting asks
    // for it.
    if (mena.isEmpty()) mena = Nastaveni.VychoziMena;
    if (mena == "CZK" && Nastaveni.CZK_na_Kc) mena = "Kč";
    opravy = PopisOprav(NactiOpravy(Spojeni, Otevrena.id()), mena);
  }
  La_Opravy->setText(opravy);
  La_Opravy->setToolTip(opravy);  // a long list may not fit the line
  La_Opravy->setVisible(!opravy.isEmpty());
  La_Opravuje->setText(opravny ? "Opravný daňový doklad k faktuře " + h.text("CisloOpravovane")
                               : QString());
  La_Opravuje->setVisible(opravny);
  for (const char* nazev : {"La_DuvodOpravy", "DBEd_DuvodOpravy"})
    Panel_Oprava->findChild<QWidget*>(nazev)->setVisible(opravny);
  // The panel is visible when either text is there; an ordinary invoice without corrections hides
  // it.
  Panel_Oprava->setVisible(opravny || !opravy.isEmpty());
}

void THlavni::Akce_OpravnyDokladExecute() {
  if (!Otevrena.jeOtevrena() || jenProCteni_) return;
  // The corrective document is made from the stored invoice Id, so unsaved changes must be
  // resolved first.
  if (Otevrena.maNeulozeneZmeny()) {
    Zprava(
        "Faktura má neuložené změny. Nejdříve je uložte nebo stornujte, potom vytvořte "
        "opravný daňový doklad.");
    return;
  }
  const int idFaktury = Otevrena.id();
  // A non-empty reason from ProcNelzeOpravit refuses before the dialog asks anything.
  if (const QString proc = ProcNelzeOpravit(Spojeni, idFaktury); !proc.isEmpty()) {
    Zprava(proc);
    return;
  }
  TDuvodOpravy dialog(this, Otevrena.hlavicka().text("Cislo"));
  if (Dialogy::spustModalne(dialog) != QDialog::Accepted) return;
  int id = 0;
  try {
    // On success the new document's Id is opened through ZobrazFakturu.
    id = VytvorOpravnyDoklad(Spojeni, Nastaveni, idFaktury, dialog.Duvod());
  } catch (const db::ChybaDatabaze& chyba) {
    // Nothing was written; the invoice stays open as it was.
    Zprava("Opravný daňový doklad nebyl vytvořen.\n" + chyba.text());
    return;
  } catch (const Chyba& chyba) {
    // Any other error of type Chyba is shown by its own text, without the heading that the
    // database error gets.
    Zprava(chyba.text());
    return;
  }
  ZobrazFakturu(id, true);
}
