#pragma once
// Answers the program's modal dialogs from a script and records what each one showed. It is
// strict: a dialog nobody scripted fails the test (and is rejected), and so does an answer
// still waiting when the answerer goes.
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "ui/Dialogy.h"

struct ZobrazenyDialog {
  QString trida;    // class name of the window, e.g. "QMessageBox", "TNovaFaktura"
  QString nazev;    // objectName
  QString titulek;  // window title
  QString text;     // message text of a message box, else empty
  QMessageBox::Icon ikona = QMessageBox::NoIcon;
  QMessageBox::StandardButtons tlacitka;
  QMessageBox::StandardButton vychozi = QMessageBox::NoButton;
};

class SkriptovanyOdpovidac {
 public:
  using Odpoved = std::function<int(QDialog&)>;

  SkriptovanyOdpovidac();   // installs itself as the runner
  ~SkriptovanyOdpovidac();  // restores the real one; fails the test on answers left over

  // The next dialog is answered by this function (which may fill in controls first).
  SkriptovanyOdpovidac& potom(Odpoved odpoved);
  // The next message box is answered by pressing this button.
  SkriptovanyOdpovidac& stiskni(QMessageBox::StandardButton tlacitko);
  // The next dialog is accepted / rejected as it stands.
  SkriptovanyOdpovidac& prijmi();
  SkriptovanyOdpovidac& odmitni();

  const std::vector<ZobrazenyDialog>& zobrazene() const { return zobrazene_; }
  const ZobrazenyDialog& posledni() const { return zobrazene_.back(); }
  // Texts of all message boxes shown so far, in order.
  QStringList texty() const;
  int zbyvajici() const { return static_cast<int>(odpovedi_.size()); }
  // Drops the answers not used (a test that ends early on purpose).
  void zapomen() { odpovedi_.clear(); }

 private:
  int spust(QDialog& dialog);
  std::deque<Odpoved> odpovedi_;
  std::vector<ZobrazenyDialog> zobrazene_;
};
