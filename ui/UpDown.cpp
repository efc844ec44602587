/*
 * Builds a vertical slider from two auto-repeating arrow buttons that split the widget's height
 * between them. A press triggers a single-step action, so the value, range, step and signals are
 * those of QAbstractSlider, and holding a button keeps stepping.
 */
#include "ui/UpDown.h"

#include <QResizeEvent>
#include <QToolButton>

TUpDown::TUpDown(QWidget* rodic) : QAbstractSlider(rodic) {
  setOrientation(Qt::Vertical);
  // The edit box keeps the focus: the arrows only change the number in it.
  setFocusPolicy(Qt::NoFocus);
  nahoru_ = pridejSipku(Qt::UpArrow, "Nahoru", SliderSingleStepAdd);
  dolu_ = pridejSipku(Qt::DownArrow, "Dolu", SliderSingleStepSub);
}

void TUpDown::resizeEvent(QResizeEvent* udalost) {
  QAbstractSlider::resizeEvent(udalost);
  // With an odd height the lower arrow takes the extra pixel: a height of 21 gives 10 pixels above
  // and 11 below.
  const int polovina = height() / 2;
  nahoru_->setGeometry(0, 0, width(), polovina);
  dolu_->setGeometry(0, polovina, width(), height() - polovina);
}

QToolButton* TUpDown::pridejSipku(Qt::ArrowType smer, const char* nazev, SliderAction akce) {
  auto* sipka = new QToolButton(this);
  sipka->setObjectName(QString::fromLatin1(nazev));
  sipka->setArrowType(smer);
  sipka->setAutoRepeat(true);
  sipka->setFocusPolicy(Qt::NoFocus);
  QObject::connect(sipka, &QToolButton::clicked, this, [this, akce] { triggerAction(akce); });
  return sipka;
}
