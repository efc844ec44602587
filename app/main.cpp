// Program entry: the main window over the data folder (common/SlozkaDat), or with --pdf /
// --pdf-year and --isdoc / --isdoc-year the documents alone, with no window and no display.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QTimer>
#include <cstdio>

#include "banka/PrikazVypisu.h"
#include "cli/KodUkonceni.h"
#include "cli/PrikazKopie.h"
#include "cli/PrikazServer.h"
#include "cli/PrikazZalohy.h"
#include "common/SlozkaDat.h"
#include "isdoc/PrikazISDOC.h"
#include "pdf/PrikazPDF.h"
#include "ui/Dialogy.h"
#include "ui/KonecPoVykresleni.h"
#include "ui/PrekladQt.h"
#include "windows/Hlavni_f.h"

namespace {

// The data folder of this run, created with its templates; false with the reason printed.
bool PripravData() {
  const QString proc = PripravSlozkuDat(SlozkyProcesu());
  if (proc.isEmpty()) return true;
  std::fprintf(stderr, "%s\n", proc.toUtf8().constData());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Every way of running takes the data folder alike; the commands never see the option.
  if (!VyjmiSlozkuDat(argc, argv)) {
    std::fprintf(stderr, "%s\n%s\n", "Přepínač „--data-dir“ potřebuje složku.",
                 pdf::Navod().toUtf8().constData());
    return cli::kPouziti;
  }
  if (pdf::JeNapoveda(argc, argv)) {
    QCoreApplication app(argc, argv);
    std::printf("%s\nSložka dat nyní: %s\n", pdf::Navod().toUtf8().constData(),
                QDir::toNativeSeparators(SlozkyProcesu().data).toUtf8().constData());
    return 0;
  }
  if (cli::JePrikazZalohy(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tarvion");
    return cli::SpustPrikazZalohy(QCoreApplication::arguments(), SlozkyProcesu().data);
  }
  if (cli::JePrikazServeru(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tarvion");
    return cli::SpustPrikazServeru(QCoreApplication::arguments());
  }
  if (cli::JePrikazKopie(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tarvion");
    return cli::SpustPrikazKopie(QCoreApplication::arguments(), SlozkyProcesu().data);
  }
  if (banka::JePrikazVypisu(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tarvion");
    return banka::SpustPrikazVypisu(QCoreApplication::arguments(), SlozkyProcesu().data);
  }
  if (isdoc::JePrikazISDOC(argc, argv)) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tarvion");
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    if (!PripravData()) return cli::kChyba;
    return isdoc::SpustPrikazISDOC(QCoreApplication::arguments(), SlozkyProcesu().data);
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
    if (!PripravData()) return cli::kChyba;
    return pdf::SpustPrikazPDF(QCoreApplication::arguments(), SlozkyProcesu().data);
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
  // A folder that cannot be made is reported by the window itself (no Ses); a template that
  // could not be copied or brought up to date is said once the window is up.
  const QString sablony = PripravSlozkuDat(SlozkyProcesu());
  THlavni hlavni(SlozkyProcesu().data);
  if (hlavni.MaSkoncit()) return 1;
  ui::KonecPoVykresleni::Sleduj(hlavni);
  hlavni.show();
  if (!sablony.isEmpty())
    QTimer::singleShot(0, &hlavni, [sablony] {
      Varovani(QStringLiteral("Šablony sestav"),
               sablony + QStringLiteral("\nDoklady se tisknou šablonami, které ve složce jsou."));
    });
  return app.exec();
}
