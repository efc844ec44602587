// Program entry: the main window in the folder of the executable, or with --pdf / --pdf-year
// and --isdoc / --isdoc-year the documents alone, with no window and no display.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>

#include "cli/KodUkonceni.h"
#include "isdoc/PrikazISDOC.h"
#include "pdf/PrikazPDF.h"
#include "ui/PrekladQt.h"
#include "windows/Hlavni_f.h"

int main(int argc, char** argv) {
  if (pdf::JeNapoveda(argc, argv)) {
    std::printf("%s\n", pdf::Navod().toUtf8().constData());
    return 0;
  }
  if (isdoc::JePrikazISDOC(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tarvion");
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return isdoc::SpustPrikazISDOC(QCoreApplication::arguments(),
                                   QCoreApplication::applicationDirPath());
  }
  if (pdf::JePrikazPDF(argc, argv)) {
    // Fonts need a GUI application, but no screen: a server or a script has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error is for the command's own Czech messages; Qt's notes about the desktop
    // session a script does not have would only hide them.
    qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext&, const QString& text) {
      if (typ == QtCriticalMsg || typ == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    });
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Tarvion");
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return pdf::SpustPrikazPDF(QCoreApplication::arguments(),
                               QCoreApplication::applicationDirPath());
  }
  // A mistyped command must not open the window: a script would wait for it, or for a
  // display it does not have.
  const QString chyba = pdf::ChybaArgumentuOkna(argc, argv);
  if (!chyba.isEmpty()) {
    std::fprintf(stderr, "%s\n%s\n", chyba.toUtf8().constData(), pdf::Navod().toUtf8().constData());
    return cli::kPouziti;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvion");
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  // Qt's file and print dialogs in Czech too, where the system has the translations.
  ui::NactiPrekladQt();
  THlavni hlavni(QCoreApplication::applicationDirPath());
  if (hlavni.MaSkoncit()) return 1;
  hlavni.show();
  return app.exec();
}
