// Program entry: the main window in the folder of the executable, or with --isdoc /
// --isdoc-year the ISDOC export alone, with no window and no display.
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include "isdoc/PrikazISDOC.h"
#include "windows/Hlavni_f.h"

int main(int argc, char** argv) {
  if (isdoc::JePrikazISDOC(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tarvion");
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return isdoc::SpustPrikazISDOC(QCoreApplication::arguments(),
                                   QCoreApplication::applicationDirPath());
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvion");
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  THlavni hlavni(QCoreApplication::applicationDirPath());
  if (hlavni.MaSkoncit()) return 1;
  hlavni.show();
  return app.exec();
}
