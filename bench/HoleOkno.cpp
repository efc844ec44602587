// The yardstick of the program's start-up: a bare main window of the same size, started and
// ended the same way (bench/bench_start.cpp).
#include <QApplication>
#include <QMainWindow>

#include "ui/KonecPoVykresleni.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow okno;
  okno.resize(1000, 720);
  ui::KonecPoVykresleni::Sleduj(okno);
  okno.show();
  return app.exec();
}
