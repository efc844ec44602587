#pragma once
// Start-up timed as a whole process: with TARVION_KONEC_PO_VYKRESLENI set, the program ends
// as soon as its window has been painted once. Header only and Qt only, so that the bare
// window the start-up is compared with pays for nothing more.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace ui {

class KonecPoVykresleni : public QObject {
 public:
  explicit KonecPoVykresleni(QWidget& okno) : QObject(&okno) { okno.installEventFilter(this); }

  // Watches okno when the variable is set; otherwise does nothing.
  static void Sleduj(QWidget& okno) {
    if (!qEnvironmentVariableIsEmpty("TARVION_KONEC_PO_VYKRESLENI")) new KonecPoVykresleni(okno);
  }

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override {
    // The children are painted in the same pass and the pass is put on screen before the
    // queued quit runs.
    if (udalost->type() == QEvent::Paint && !konci_) {
      konci_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(objekt, udalost);
  }

 private:
  bool konci_ = false;
};

}  // namespace ui
