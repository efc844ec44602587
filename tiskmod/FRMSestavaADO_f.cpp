/*
 * Drives a dialog for a single template. The constructor lays out a bold dark-red heading and a
 * row of five buttons. FormCreate then loads the template named by StavModulu from the data folder
 * and applies the caller's query and variables to it. Each action button runs its handler through
 * BezpecnyPrikaz with the module title. Preview, export and print each prepare a fresh
 * report::Dokument from sestava_, so an edit made in the designer shows in the next action. dotaz_
 * and pozadavek_ are applied on load and again through the designer's callback.
 */
#include "tiskmod/FRMSestavaADO_f.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "common/Pomocne.h"
#include "common/SlozkaDat.h"
#include "report/Pozadavek.h"
#include "tiskmod/AkceSestavy.h"
#include "tiskmod/Nahled_f.h"
#include "tiskmod/Navrhar_f.h"
#include "tiskmod/StavModulu.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"

namespace {

// Every button shares one row at y 104 with a 75×25 size; the callers space them 80 pixels apart,
// x from 24 to 344.
QPushButton* tlacitko(QWidget* rodic, const char* nazev, const QString& text,
                      const QString& napoveda, int x) {
  auto* t = new QPushButton(text, rodic);
  t->setObjectName(QString::fromLatin1(nazev));
  t->setToolTip(napoveda);
  t->setGeometry(x, 104, 75, 25);
  return t;
}

}  // namespace

TFRMSestavaADO::TFRMSestavaADO(QWidget* vlastnik, const StavModulu& stav) : QDialog(vlastnik) {
  setObjectName("FRMSestavaADO");
  setWindowTitle("Tiskový modul");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(444, 144);

  La_Nadpis = new QLabel(this);
  La_Nadpis->setObjectName("La_Nadpis");
  La_Nadpis->setGeometry(8, 8, 425, 89);
  La_Nadpis->setWordWrap(true);
  La_Nadpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont tucne = La_Nadpis->font();
  tucne.setBold(true);
  La_Nadpis->setFont(tucne);
  QPalette barvy = La_Nadpis->palette();
  barvy.setColor(QPalette::WindowText, QColor(128, 0, 0));
  La_Nadpis->setPalette(barvy);

  Tl_Nahled = tlacitko(this, "Tl_Nahled", "Náhled", "Náhled tisku", 24);
  Tl_ExportPDF = tlacitko(this, "Tl_ExportPDF", "Export PDF", "Export do dokumentu PDF", 104);
  Tl_Tisk = tlacitko(this, "Tl_Tisk", "Tisk", "Tisk", 184);
  Tl_Editace = tlacitko(this, "Tl_Editace", "Editace", "Editace předlohy", 264);
  Tl_Storno = tlacitko(this, "Tl_Storno", "Storno", "Stornování formuláře", 344);
  // Only Náhled is the default button, and autoDefault is off on the others, so Enter does not
  // fall to whichever of them has focus.
  Tl_Nahled->setDefault(true);
  for (QPushButton* t : {Tl_ExportPDF, Tl_Tisk, Tl_Editace, Tl_Storno}) t->setAutoDefault(false);
  setTabOrder(Tl_Nahled, Tl_ExportPDF);
  setTabOrder(Tl_ExportPDF, Tl_Tisk);
  setTabOrder(Tl_Tisk, Tl_Editace);
  setTabOrder(Tl_Editace, Tl_Storno);

  const QString titulek = TitulekModulu();
  connect(Tl_Nahled, &QPushButton::clicked, this,
          [this, titulek] { BezpecnyPrikaz([this] { Tl_NahledClick(); }, titulek); });
  connect(Tl_ExportPDF, &QPushButton::clicked, this,
          [this, titulek] { BezpecnyPrikaz([this] { Tl_ExportPDFClick(); }, titulek); });
  connect(Tl_Tisk, &QPushButton::clicked, this,
          [this, titulek] { BezpecnyPrikaz([this] { Tl_TiskClick(); }, titulek); });
  connect(Tl_Editace, &QPushButton::clicked, this,
          [this, titulek] { BezpecnyPrikaz([this] { Tl_EditaceClick(); }, titulek); });
  connect(Tl_Storno, &QPushButton::clicked, this, &QDialog::reject);

  // A failing step skips the rest; the window opens all the same.
  BezpecnyPrikaz([this, &stav] { FormCreate(stav); }, titulek);
}

TFRMSestavaADO::~TFRMSestavaADO() = default;

void TFRMSestavaADO::nastavUpravy(bool povolit) {
  Tl_Editace->setVisible(povolit);
  Tl_Editace->setEnabled(povolit);
}

void TFRMSestavaADO::FormCreate(const StavModulu& stav) {
  SlozkaProgramu = SlozkyProcesu().data + u'/';  // the templates are in the data folder
  // The folder name is compared in lower case, so "SES_SK" or "Ses_Sk" also switch the captions to
  // Slovak.
  if (stav.SlozkaSestav.toLower().contains("ses_sk")) {
    setWindowTitle("Tlačový modul");
    Tl_Nahled->setText("Náhľad");
    Tl_Tisk->setText("Tlač");
    Tl_Editace->setText("Editácia");
    Tl_Storno->setText("Koniec");
  }
  // The query and variables are applied only after nactiSoubor, since NastavDotaz looks for
  // ADOQuery1 among the objects of the loaded template.
  sestava_.nastavPripojeni(stav.Pripojeni);
  sestava_.nactiSoubor(SlozkaProgramu + stav.SlozkaSestav + u'/' + stav.SouborSestavy);
  La_Nadpis->setText(sestava_.nazev());
  ZakladniJmeno = QFileInfo(stav.SouborSestavy).completeBaseName();
  dotaz_ = stav.DotazSestavy;
  pozadavek_ = PozadavekSablony(stav.PromenneSestavy, stav.SouborSestavy);
  NastavDotaz(sestava_, dotaz_);
  NastavPromenne(sestava_, pozadavek_);
  MetadataPdf.titulek = La_Nadpis->text();
  MetadataPdf.autor = JmenoUzivatele();
  MetadataPdf.producent = "https://tarvion.cz";
}

void TFRMSestavaADO::NastavDotaz(report::Sestava& sestava, const QString& dotaz) {
  // Nothing changes when no query was passed or the template has no object called ADOQuery1; the
  // template then keeps whatever it had.
  if (dotaz.isEmpty() || !sestava.maObjekt("ADOQuery1")) return;
  sestava.nastavSql("ADOQuery1", dotaz);  // refuses an object of another kind
}

void TFRMSestavaADO::Tl_NahledClick() {
  report::Dokument dokument = sestava_.priprav();
  TNahled nahled(this, dokument);
  Dialogy::spustModalne(nahled);
  // The dialog closes after the preview however the preview window was left.
  accept();
}

void TFRMSestavaADO::Tl_ExportPDFClick() {
  const QList<QPushButton*> akce{Tl_Nahled, Tl_ExportPDF, Tl_Tisk, Tl_Editace};
  // The state of Tl_Editace is read before everything is disabled, so the restore below re-enables
  // it only if it was usable, keeping a nastavUpravy(false) in force.
  const bool upravy = Tl_Editace->isEnabled();
  for (QPushButton* t : akce) t->setEnabled(false);
  {
    struct Obnova {
      const QList<QPushButton*>& akce;
      bool upravy;
      ~Obnova() {
        // Runs when the block ends, whether ExportujPdf returns or throws.
        for (QPushButton* t : akce) t->setEnabled(t->objectName() != "Tl_Editace" || upravy);
      }
    } obnova{akce, upravy};
    PresypaciHodiny hodiny;
    const report::Dokument dokument = sestava_.priprav();
    ExportujPdf(this, dokument, ZakladniJmeno, MetadataPdf);
  }
  // An error left above, with the window open; a finished or cancelled export closes it.
  accept();
}

void TFRMSestavaADO::Tl_TiskClick() {
  const report::Dokument dokument = sestava_.priprav();
  // Closes only when VytiskniDokument reports true; otherwise the dialog stays for another try.
  if (VytiskniDokument(this, dokument, MetadataPdf)) accept();
}

void TFRMSestavaADO::Tl_EditaceClick() {
  TNavrhar navrhar(this, sestava_, [this](report::Sestava& s) {
    NastavDotaz(s, dotaz_);
    NastavPromenne(s, pozadavek_);
  });
  Dialogy::spustModalne(navrhar);
  // The heading is read again because the designer works on sestava_ itself and may have renamed
  // the report.
  La_Nadpis->setText(sestava_.nazev());
}
