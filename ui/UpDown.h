#pragma once
// A spin control without its own text, in the manner of an up-down tied to an edit box:
// the position lives here, the edit box beside it only shows it.
#include <QAbstractSlider>

class QToolButton;

class TUpDown : public QAbstractSlider {
 public:
  explicit TUpDown(QWidget* rodic);

 protected:
  void resizeEvent(QResizeEvent* udalost) override;

 private:
  QToolButton* pridejSipku(Qt::ArrowType smer, const char* nazev, SliderAction akce);

  QToolButton* nahoru_;
  QToolButton* dolu_;
};
