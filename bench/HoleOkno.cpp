// The yardstick of the program's start-up: a bare main window of the same size, started and
// ended the same way (bench/bench_start.cpp). With the argument "text" it shows one line of
// text, so that it loads the fonts as any window with a word in it must; bare it loads none.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "ui/KonecPoVykresleni.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow okno;
  okno.resize(1000, 720);
  if (QApplication::arguments().contains(QStringLiteral("text")))
    okno.setCentralWidget(new QLabel(QStringLiteral("Faktura"), &okno));
  ui::KonecPoVykresleni::Sleduj(okno);
  okno.show();
  return app.exec();
}
