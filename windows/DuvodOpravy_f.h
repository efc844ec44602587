#pragma once
// "Opravný daňový doklad": asks for the reason of the correction of an invoice before the
// corrective document is created. Ok with a blank reason says so and stays open.
#include <QDialog>
#include <QString>

class QLineEdit;

class TDuvodOpravy : public QDialog {
  Q_OBJECT
 public:
  // cisloFaktury: the number of the invoice being corrected, for the caption.
  TDuvodOpravy(QWidget* vlastnik, const QString& cisloFaktury);

  // The reason as typed, trimmed.
  QString Duvod() const;

 private:
  void Tl_OkClick();

  QLineEdit* Ed_DuvodOpravy;
};
