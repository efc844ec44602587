/*
 * A modal dialog that asks for the reason of a corrective tax document. It shows a wrapped caption
 * naming the invoice, one edit box with its buddy label, and Ok and Storno. Ok goes through
 * Tl_OkClick, which accepts only when Duvod gives non-blank text. Storno rejects directly, and the
 * caller reads Duvod after an accepted run.
 */
#include "windows/DuvodOpravy_f.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Pomocne.h"
#include "invoices/OpravneDoklady.h"
#include "ui/Dialogy.h"

TDuvodOpravy::TDuvodOpravy(QWidget* vlastnik, const QString& cisloFaktury) : QDialog(vlastnik) {
  setObjectName(QStringLiteral("DuvodOpravy"));
  setWindowTitle(QStringLiteral("Opravný daňový doklad"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* svisle = new QVBoxLayout(this);
  auto* popis = new QLabel(
      QStringLiteral("Vytvoří se opravný daňový doklad k faktuře %1 s položkami faktury se "
                     "zápornými částkami; upravte je pak na to, co se opravuje.")
          .arg(cisloFaktury),
      this);
  popis->setObjectName(QStringLiteral("La_Popis"));
  // Plain text, so an invoice number that contains markup characters is shown as typed instead of
  // being read as rich text.
  popis->setTextFormat(Qt::PlainText);
  popis->setWordWrap(true);
  svisle->addWidget(popis);
  auto* popisek = new QLabel(QStringLiteral("&Důvod opravy:"), this);
  popisek->setObjectName(QStringLiteral("La_DuvodOpravy"));
  Ed_DuvodOpravy = new QLineEdit(this);
  Ed_DuvodOpravy->setObjectName(QStringLiteral("Ed_DuvodOpravy"));
  Ed_DuvodOpravy->setMaxLength(255);  // the column's length
  popisek->setBuddy(Ed_DuvodOpravy);
  svisle->addWidget(popisek);
  svisle->addWidget(Ed_DuvodOpravy);

  auto* tlacitka = new QHBoxLayout;
  tlacitka->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("Tl_Ok"));
  ok->setDefault(true);
  auto* storno = new QPushButton(QStringLiteral("Storno"), this);
  storno->setObjectName(QStringLiteral("Tl_Storno"));
  tlacitka->addWidget(ok);
  tlacitka->addWidget(storno);
  svisle->addLayout(tlacitka);
  connect(ok, &QPushButton::clicked, this, [this] { Tl_OkClick(); });
  connect(storno, &QPushButton::clicked, this, &QDialog::reject);

  // The width is at least 460 pixels so the wrapped caption gets several words per line; the
  // height follows the layout's hint for that width.
  resize(qMax(sizeHint().width(), 460), sizeHint().height());
  Ed_DuvodOpravy->setFocus();
}

// The typed text passes through BezRidicichZnaku before it is trimmed, so Tl_OkClick and the
// caller both judge and receive the same cleaned value.
QString TDuvodOpravy::Duvod() const { return BezRidicichZnaku(Ed_DuvodOpravy->text()).trimmed(); }

void TDuvodOpravy::Tl_OkClick() {
  // A blank reason shows kUvedteDuvodOpravy, puts the focus back into the box and leaves the
  // dialog open; accept runs only after a non-blank reason.
  if (Duvod().isEmpty()) {
    Zprava(kUvedteDuvodOpravy);
    Ed_DuvodOpravy->setFocus();
    return;
  }
  accept();
}
