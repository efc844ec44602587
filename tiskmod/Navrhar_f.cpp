/*
 * A dialog for editing a template's XML text beside a preview of the prepared document's first
 * page. Each edit marks the template as changed and restarts a 400 ms single-shot timer. When the
 * timer fires, obnovNahled loads the text into the shared Sestava, runs the optional pripravit
 * callback, prepares the document and renders page 0. Save writes the edited text to the
 * template's file, and closing with unsaved changes asks first. The Sestava is held by reference
 * and reloaded by every preview, so the caller's object ends up with the edited template.
 */
#include "tiskmod/Navrhar_f.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Chyba.h"
#include "common/UlozeniSouboru.h"
#include "report/Sestava.h"
#include "report/XmlCteni.h"
#include "tiskmod/StavModulu.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"

TNavrhar::TNavrhar(QWidget* vlastnik, report::Sestava& sestava,
                   std::function<void(report::Sestava&)> pripravit)
    : QDialog(vlastnik),
      sestava_(sestava),
      pripravit_(std::move(pripravit)),
      soubor_(sestava.soubor()) {
  setObjectName("Navrhar");
  setWindowTitle("Editace předlohy – " + sestava.soubor());
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(1200, 800);

  Ed_Sablona = new QPlainTextEdit(this);
  Ed_Sablona->setObjectName("Ed_Sablona");
  Ed_Sablona->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Ed_Sablona->setLineWrapMode(QPlainTextEdit::NoWrap);
  // In the template's own encoding, so that a windows-1250 file keeps its letters.
  Ed_Sablona->setPlainText(report::xml::textSablony(sestava.text()));

  La_Nahled = new QLabel;
  La_Nahled->setObjectName("La_Nahled");
  La_Nahled->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  auto* plocha = new QScrollArea;
  plocha->setWidget(La_Nahled);
  // Unlike the print preview, the label fills the area and the page sits top-centred.
  plocha->setWidgetResizable(true);
  La_Chyba = new QLabel(this);
  La_Chyba->setObjectName("La_Chyba");
  La_Chyba->setWordWrap(true);
  // Copies the label's palette and changes only its text colour, so errors show in dark red.
  QPalette cervena = La_Chyba->palette();
  cervena.setColor(QPalette::WindowText, QColor(160, 0, 0));
  La_Chyba->setPalette(cervena);

  auto* delic = new QSplitter(this);
  delic->addWidget(Ed_Sablona);
  delic->addWidget(plocha);
  delic->setSizes({600, 600});

  auto* ulozit = new QPushButton("Uložit", this);
  ulozit->setObjectName("Tl_Ulozit");
  auto* zavrit = new QPushButton("Zavřít", this);
  zavrit->setObjectName("Tl_Zavrit");
  for (QPushButton* t : {ulozit, zavrit}) t->setAutoDefault(false);
  auto* tlacitka = new QHBoxLayout;
  tlacitka->addWidget(La_Chyba, 1);
  tlacitka->addWidget(ulozit);
  tlacitka->addWidget(zavrit);
  auto* svisle = new QVBoxLayout(this);
  svisle->addWidget(delic, 1);
  svisle->addLayout(tlacitka);

  odklad_ = new QTimer(this);
  odklad_->setSingleShot(true);
  odklad_->setInterval(400);
  connect(odklad_, &QTimer::timeout, this, &TNavrhar::obnovNahled);
  // Connected after setPlainText, so loading the text does not count as a change. Each keystroke
  // restarts the timer, so the preview follows 400 ms after the last edit.
  connect(Ed_Sablona, &QPlainTextEdit::textChanged, this, [this] {
    zmeneno_ = true;
    odklad_->start();
  });
  connect(ulozit, &QPushButton::clicked, this,
          [this] { BezpecnyPrikaz([this] { uloz(); }, TitulekModulu()); });
  connect(zavrit, &QPushButton::clicked, this, &TNavrhar::reject);
  // The first preview is drawn at once, without waiting for the timer.
  obnovNahled();
}

void TNavrhar::obnovNahled() {
  // Stops a pending timer so that a direct call is not followed by a second identical render.
  odklad_->stop();
  try {
    // Turns the text back into bytes in the template's declared encoding before parsing it.
    sestava_.nactiText(report::xml::bajtySablony(Ed_Sablona->toPlainText()));
    if (pripravit_) pripravit_(sestava_);
    const report::Dokument dokument = sestava_.priprav();
    // Renders at 72 dpi; a document with no pages clears the preview.
    La_Nahled->setPixmap(dokument.pocetStran() > 0 ? QPixmap::fromImage(dokument.obrazek(0, 72))
                                                   : QPixmap());
    La_Chyba->clear();
  } catch (const Chyba& chyba) {
    // The last good preview stays; the fault is said beside the buttons.
    La_Chyba->setText(chyba.text());
  }
}

bool TNavrhar::uloz() {
  const QString& cesta = soubor_;
  // With no source file there is nowhere to save, and the thrown Chyba reaches the user through
  // BezpecnyPrikaz.
  if (cesta.isEmpty()) throw Chyba("Předloha nemá soubor, do kterého by se dala uložit.");
  // Whole or not at all, in the encoding the template declares.
  QString duvod;
  // UlozSoubor fills duvod with its reason when it fails.
  if (!UlozSoubor(cesta, report::xml::bajtySablony(Ed_Sablona->toPlainText()), &duvod))
    throw Chyba("Předlohu se nepodařilo uložit. " + duvod);
  zmeneno_ = false;
  // Every failure throws, so a return from this method is always true.
  return true;
}

void TNavrhar::reject() {
  // QDialog sends Escape and the window's close button here as well.
  if (zmeneno_) {
    const int odpoved = Dotaz(TitulekModulu(), "Předloha byla změněna. Chcete změny uložit?",
                              DruhDotazu::AnoNeZrusit);
    // Cancel keeps the dialog open.
    if (odpoved == Dialogy::Zrusit) return;
    if (odpoved == Dialogy::Ano) {
      bool ulozeno = false;
      // If uloz throws, ulozeno stays false: the error is shown and the dialog stays open.
      // Answering No closes and discards the edits.
      BezpecnyPrikaz([this, &ulozeno] { ulozeno = uloz(); }, TitulekModulu());
      if (!ulozeno) return;
    }
  }
  QDialog::reject();
}
