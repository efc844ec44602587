/*
 * Loads Qt's Czech catalogues into the application once. Each translator that loads is made a
 * child of the application object and tagged with one shared object name. A later call finds that
 * tag among the application's direct children and returns true without loading anything again.
 */
#include "ui/PrekladQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {
const QString kNazev = QStringLiteral("PrekladQt");
}  // namespace

bool NactiPrekladQt() { return NactiPrekladQt(QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

bool NactiPrekladQt(const QString& slozka) {
  QCoreApplication* aplikace = QCoreApplication::instance();
  if (!aplikace) return false;
  if (!aplikace->findChildren<QTranslator*>(kNazev, Qt::FindDirectChildrenOnly).isEmpty())
    return true;

  // The translator is parented to the application, so it lives as long as the application does. If
  // the load fails it is deleted at once, so no untagged translator with an empty catalogue is
  // left behind.
  auto* zaklad = new QTranslator(aplikace);
  if (!zaklad->load(QStringLiteral("qtbase_cs"), slozka)) {
    delete zaklad;
    return false;
  }
  zaklad->setObjectName(kNazev);
  QCoreApplication::installTranslator(zaklad);
  // qt_cs gathers the other modules' catalogues; the base one is already in.
  auto* moduly = new QTranslator(aplikace);
  if (moduly->load(QStringLiteral("qt_cs"), slozka)) {
    moduly->setObjectName(kNazev);
    QCoreApplication::installTranslator(moduly);
  } else {
    delete moduly;
  }
  return true;
}

}  // namespace ui
