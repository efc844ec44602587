#pragma once
// The template designer: the template's XML beside a live preview of its first pages, which
// follows every edit; Save writes the template file.
#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace report {
class Sestava;
}

class TNavrhar : public QDialog {
  Q_OBJECT
 public:
  // pripravit: what the report window does after loading a template (variables, query), run
  // again after every edit so that the preview shows what the print would.
  TNavrhar(QWidget* vlastnik, report::Sestava& sestava,
           std::function<void(report::Sestava&)> pripravit = {});

  bool maNeulozeneZmeny() const { return zmeneno_; }
  // Applies the edited text now (the preview otherwise follows after a short pause).
  void obnovNahled();
  bool uloz();

 public slots:
  void reject() override;

 private:
  report::Sestava& sestava_;
  std::function<void(report::Sestava&)> pripravit_;
  QPlainTextEdit* Ed_Sablona = nullptr;
  QLabel* La_Nahled = nullptr;
  QLabel* La_Chyba = nullptr;
  QTimer* odklad_ = nullptr;
  QString soubor_;  // where Save writes: the file the template came from
  bool zmeneno_ = false;
};
