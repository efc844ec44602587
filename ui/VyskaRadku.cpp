#include "ui/VyskaRadku.h"

#include <QFontMetrics>

namespace ui {

int VyskaRadku(const QFontMetrics& pismo) {
  const QRect znaky = pismo.boundingRect(QString::fromUtf8("ŠČŘŽÁŮĎŤŇÝÉĚÍÓÚ ýjgpqů"));
  // The text box (ascent + descent) is centred, so what sticks out on one side is needed
  // on both.
  const int nahore = qMax(0, -znaky.top() - pismo.ascent());
  const int dole = qMax(0, znaky.bottom() + 1 - pismo.descent());
  return pismo.height() + 2 * qMax(nahore, dole) + 4;
}

QSize RadekSDiakritikou::sizeHint(const QStyleOptionViewItem& volby,
                                  const QModelIndex& index) const {
  QSize velikost = QStyledItemDelegate::sizeHint(volby, index);
  velikost.setHeight(qMax(velikost.height(), VyskaRadku(volby.fontMetrics)));
  return velikost;
}

}  // namespace ui
