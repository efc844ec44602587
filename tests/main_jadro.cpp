// Runs the core's tests: no windows, no display, the Czech locale the program sets at start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  QCoreApplication::setApplicationName("Tarvion");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
