#include "ui/MaleTlacitko.h"

#include <QPushButton>

namespace ui {

QPushButton* MaleTlacitko(const QString& nazev, const QString& titulek, const QString& napoveda,
                          QWidget* rodic) {
  auto* t = new QPushButton(titulek, rodic);
  t->setObjectName(nazev);
  t->setToolTip(napoveda);
  t->setStatusTip(napoveda);
  t->setFocusPolicy(Qt::NoFocus);
  t->setFixedWidth(24);
  return t;
}

}  // namespace ui
