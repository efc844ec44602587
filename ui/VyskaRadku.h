#pragma once
// Rows of lists tall enough for Czech capitals: the háček, čárka and kroužek of Š, Č, Ř, Á,
// Ů stand above the font's ascent, and a row only as tall as the font cuts them off.
#include <QStyledItemDelegate>

class QFontMetrics;

namespace ui {

// The height of a list row whose text is centred in it, accents and descenders whole.
int VyskaRadku(const QFontMetrics& pismo);

// A delegate that asks for at least that height; for views that size rows by their items.
class RadekSDiakritikou : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& volby, const QModelIndex& index) const override;
};

}  // namespace ui
