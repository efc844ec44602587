/*
 * Shows a prepared report document one page at a time in a dialog. The dialog has a toolbar with
 * navigation buttons, a page label, a zoom box and a row for export buttons, and below it a scroll
 * area holding a label with the rendered page. Buttons and keys all go through jdiNa, which clamps
 * the page and calls prekresli; zoom changes go through nastavZvetseni. prekresli renders the page
 * at a dpi taken from the zoom or, when the zoom is 0, from the scroll area's width, and the event
 * filter redraws on every resize in that mode. The export row stays empty until nabidniExporty
 * fills it, and the document is held by reference, so it must outlive the dialog.
 */
#include "tiskmod/Nahled_f.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "common/Pomocne.h"
#include "report/Sestava.h"
#include "tiskmod/AkceSestavy.h"
#include "tiskmod/ExportySestavy.h"
#include "tiskmod/StavModulu.h"
#include "ui/BezpecnyPrikaz.h"

TNahled::TNahled(QWidget* vlastnik, const report::Dokument& dokument)
    : QDialog(vlastnik), dokument_(dokument) {
  setObjectName("Nahled");
  setWindowTitle("Náhled tisku");
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(900, 1000);

  auto* lista = new QHBoxLayout;
  // Builds a toolbar button with its action. With auto-default off, Enter pressed in the dialog
  // does not fire whichever navigation button has focus.
  auto tlacitko = [&](const char* nazev, const QString& text, const QString& napoveda,
                      std::function<void()> akce) {
    auto* t = new QPushButton(text, this);
    t->setObjectName(QString::fromLatin1(nazev));
    t->setToolTip(napoveda);
    t->setAutoDefault(false);
    connect(t, &QPushButton::clicked, this, std::move(akce));
    lista->addWidget(t);
    return t;
  };
  tlacitko("Tl_Prvni", "|<", "První strana", [this] { jdiNa(0); });
  // The bounds are not checked here because jdiNa clamps them: on page 0 this asks for -1 and
  // stays on 0.
  tlacitko("Tl_Predchozi", "<", "Předchozí strana", [this] { jdiNa(strana_ - 1); });
  La_Strana = new QLabel(this);
  La_Strana->setObjectName("La_Strana");
  lista->addWidget(La_Strana);
  tlacitko("Tl_Dalsi", ">", "Další strana", [this] { jdiNa(strana_ + 1); });
  // For a document with no pages this asks for -1, which jdiNa clamps to 0.
  tlacitko("Tl_Posledni", ">|", "Poslední strana", [this] { jdiNa(dokument_.pocetStran() - 1); });
  CBox_Zvetseni = new QComboBox(this);
  CBox_Zvetseni->setObjectName("CBox_Zvetseni");
  // Item data 0.0 means fitting the page to the width; the other items carry their percentage,
  // which the activated handler reads back.
  CBox_Zvetseni->addItem("Na šířku", 0.0);
  for (int p : {50, 75, 100, 150, 200}) CBox_Zvetseni->addItem(QString("%1 %").arg(p), double(p));
  connect(CBox_Zvetseni, &QComboBox::activated, this,
          [this](int i) { nastavZvetseni(CBox_Zvetseni->itemData(i).toDouble()); });
  lista->addWidget(CBox_Zvetseni);
  // Sits before the stretch, so the export buttons end up beside the zoom box.
  exporty_ = new QHBoxLayout;
  lista->addLayout(exporty_);
  lista->addStretch();
  tlacitko("Tl_Zavrit", "Zavřít", "Zavřít náhled", [this] { accept(); });

  // Has no parent here because setWidget hands it to the scroll area.
  stranka_ = new QLabel;
  stranka_->setObjectName("La_Stranka");
  stranka_->setAlignment(Qt::AlignCenter);
  plocha_ = new QScrollArea(this);
  plocha_->setWidget(stranka_);
  // The label keeps the pixmap's own size, and the area scrolls whenever that size is larger than
  // its viewport.
  plocha_->setWidgetResizable(false);
  plocha_->setAlignment(Qt::AlignHCenter);
  plocha_->setBackgroundRole(QPalette::Dark);
  // The area gets its size only when the dialog is laid out and shown: a page fitted to the
  // width is drawn again whenever the area's size changes, the first time included.
  plocha_->installEventFilter(this);

  auto* svisle = new QVBoxLayout(this);
  svisle->addLayout(lista);
  svisle->addWidget(plocha_, 1);
  // Draws page 0 at once so the label is not empty. In fit mode this uses the area's provisional
  // width, and the resize filter draws it again.
  prekresli();
}

void TNahled::jdiNa(int strana) {
  const int posledni = dokument_.pocetStran() - 1;
  // qMax keeps the upper bound valid when there are no pages: the last index is then -1, and every
  // request becomes 0. With 5 pages, a request for 7 gives 4.
  const int nova = qBound(0, strana, qMax(0, posledni));
  // A null pixmap forces the drawing even when the page is unchanged. This happens on the first
  // call and after the no-pages text was shown.
  if (nova == strana_ && !stranka_->pixmap().isNull()) return;
  strana_ = nova;
  prekresli();
}

void TNahled::nastavZvetseni(double procent) {
  zvetseni_ = procent;
  prekresli();
}

void TNahled::prekresli() {
  const int pocet = dokument_.pocetStran();
  // With no pages the label reads 0 of 0 instead of 1 of 0.
  La_Strana->setText(QString("Strana %1 z %2").arg(pocet ? strana_ + 1 : 0).arg(pocet));
  if (pocet == 0) {
    stranka_->setText("Sestava nemá žádnou stranu.");
    stranka_->adjustSize();
    return;
  }
  // 96 dpi counts as 100 %, so 150 % gives 144 dpi.
  double dpi = 96.0 * zvetseni_ / 100.0;
  if (zvetseni_ <= 0) {
    const double sirkaMm = dokument_.velikostStranyMm(strana_).width();
    // The dpi is the free width in pixels divided by the page's width in inches. A 210 mm page is
    // about 8.27 in, so 800 px gives about 96.7 dpi. The floor of 24 keeps a tiny area from giving
    // a near-zero or negative dpi.
    dpi = qMax(24.0, sirkaNaSirku() / (sirkaMm / 25.4));
  }
  // The dpi is worked out for each page from that page's own size.
  stranka_->setPixmap(QPixmap::fromImage(dokument_.obrazek(strana_, dpi)));
  // The area is not widget-resizable, so the label has to be sized to the new pixmap here.
  stranka_->adjustSize();
}

void TNahled::keyPressEvent(QKeyEvent* udalost) {
  switch (udalost->key()) {
    case Qt::Key_PageDown:
      jdiNa(strana_ + 1);
      return;
    case Qt::Key_PageUp:
      jdiNa(strana_ - 1);
      return;
    case Qt::Key_Home:
      jdiNa(0);
      return;
    case Qt::Key_End:
      jdiNa(dokument_.pocetStran() - 1);
      return;
    default:
      // Other keys go to QDialog, which keeps Escape closing the dialog.
      QDialog::keyPressEvent(udalost);
  }
}

int TNahled::sirkaNaSirku() const {
  // Room for the vertical scroll bar whether it shows or not, so that the bar appearing
  // under a taller page does not change the width again.
  const int pruh = plocha_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, plocha_);
  // Takes off the frame on both sides, the scroll bar and a 20 px margin.
  return plocha_->width() - 2 * plocha_->frameWidth() - pruh - 20;
}

bool TNahled::eventFilter(QObject* objekt, QEvent* udalost) {
  // Only fit mode depends on the area's size. The event is passed on, never consumed.
  if (objekt == plocha_ && udalost->type() == QEvent::Resize && zvetseni_ <= 0) prekresli();
  return QDialog::eventFilter(objekt, udalost);
}

void TNahled::nabidniExporty(const QString& zakladniJmeno,
                             const report::Dokument::MetadataPdf& metadata) {
  // Works like the constructor's helper, but puts the buttons in the export row and runs each
  // action inside BezpecnyPrikaz, so an error shows a message and the preview stays open.
  auto tlacitko = [&](const char* nazev, const QString& text, const QString& napoveda,
                      std::function<void()> akce) {
    auto* t = new QPushButton(text, this);
    t->setObjectName(QString::fromLatin1(nazev));
    t->setToolTip(napoveda);
    t->setAutoDefault(false);
    connect(t, &QPushButton::clicked, this,
            [akce = std::move(akce)] { BezpecnyPrikaz(akce, TitulekModulu()); });
    exporty_->addWidget(t);
  };
  // Shared by the table exports. It proposes zakladniJmeno plus the extension as the file name. An
  // empty answer (cancelled) writes nothing; otherwise the document's text table goes to the
  // writer uloz.
  auto tabulkou = [this, zakladniJmeno](const char* dialog, const QString& titulek,
                                        const QString& filtr, const QString& pripona, auto uloz) {
    const QString cil = ZvolCilovySoubor(this, QString::fromLatin1(dialog), titulek,
                                         zakladniJmeno + u'.' + pripona, filtr, pripona);
    if (!cil.isEmpty()) uloz(TabulkaTextu(dokument_), cil);
  };
  // PDF and e-mail take the document itself rather than its text table.
  tlacitko("Tl_ExportPDF", "PDF", "Export do dokumentu PDF", [this, zakladniJmeno, metadata] {
    ExportujPdf(this, dokument_, zakladniJmeno, metadata);
  });
  tlacitko("Tl_ExportCSV", "CSV", "Export textů sestavy do souboru CSV (oddělený středníky)",
           [tabulkou] {
             tabulkou("UlozitCSV", "Export do souboru CSV", "Soubor CSV (*.csv)", "csv", UlozCsv);
           });
  tlacitko("Tl_ExportText", "Text", "Export textů sestavy do prostého textu", [tabulkou] {
    tabulkou("UlozitText", "Export do prostého textu", "Prostý text (*.txt)", "txt", UlozText);
  });
  tlacitko("Tl_ExportXLSX", "XLSX", "Export textů sestavy do sešitu XLSX", [tabulkou, metadata] {
    tabulkou("UlozitXLSX", "Export do sešitu XLSX", "Sešit XLSX (*.xlsx)", "xlsx",
             [&metadata](const std::vector<QStringList>& t, const QString& cil) {
               UlozXlsx(t, cil, {metadata.titulek, metadata.autor});
             });
  });
  tlacitko("Tl_EMail", "E-mail", "Odeslání sestavy e-mailem jako přílohy PDF",
           [this, zakladniJmeno, metadata] { PosliEmailem(dokument_, zakladniJmeno, metadata); });
}
