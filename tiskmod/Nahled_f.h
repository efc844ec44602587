#pragma once
// The preview: the prepared pages one at a time, with page navigation and zoom.
#include <QDialog>

#include "report/Sestava.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QScrollArea;

class TNahled : public QDialog {
  Q_OBJECT
 public:
  TNahled(QWidget* vlastnik, const report::Dokument& dokument);

  int strana() const { return strana_; }  // 0-based
  void jdiNa(int strana);
  void nastavZvetseni(double procent);  // 0: the page's width fits the window
  // The export buttons of the template manager's preview: PDF, CSV, plain text, XLSX and
  // e-mail, each proposing zakladniJmeno for the file.
  void nabidniExporty(const QString& zakladniJmeno, const report::Dokument::MetadataPdf& metadata);

 protected:
  void keyPressEvent(QKeyEvent* udalost) override;
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

 private:
  void prekresli();
  int sirkaNaSirku() const;  // the page's width in pixels when it fits the window's width

  const report::Dokument& dokument_;
  int strana_ = 0;
  double zvetseni_ = 0;
  QLabel* La_Strana = nullptr;
  QLabel* stranka_ = nullptr;
  QScrollArea* plocha_ = nullptr;
  QComboBox* CBox_Zvetseni = nullptr;
  QHBoxLayout* exporty_ = nullptr;
};
