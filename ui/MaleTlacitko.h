#pragma once
// The narrow button beside a field ("...", "x"): no tab stop, since the field itself opens
// what the button does (F4, Alt+Down, Delete), and its hint on hover and in the status bar.
#include <QString>

class QPushButton;
class QWidget;

namespace ui {

QPushButton* MaleTlacitko(const QString& nazev, const QString& titulek, const QString& napoveda,
                          QWidget* rodic);

}  // namespace ui
