/*
 * Decides where this process keeps its data and where its bundled files are, then prepares the
 * data folder's templates. VyjmiSlozkuDat stores the --data-dir value in the static behind
 * zadana(). On its first call, SlozkyProcesu reads that value or TARVION_DATA, runs the rule
 * through UrciSlozky and PodlePravidla, and caches the result, so VyjmiSlozkuDat must run before
 * that first call.
 */
#include "common/SlozkaDat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>

#include "common/SablonyDodane.h"
#include "common/UlozeniSouboru.h"

namespace {

QString& zadana() {
  static QString slozka;
  return slozka;
}

// A relative folder is resolved against the working directory, then "." and ".." are folded:
// "/opt/t/bin/../share/tarvion" becomes "/opt/t/share/tarvion".
QString cista(const QString& slozka) { return QDir::cleanPath(QDir(slozka).absolutePath()); }

QString sdilena(const QString& program) {
  return cista(program + QStringLiteral("/../share/tarvion"));
}

}  // namespace

SlozkyProgramu PodlePravidla(const QString& slozkaProgramu, bool instalovana, bool zapisovatelna,
                             const QString& prepis, const QString& domovDat) {
  SlozkyProgramu s;
  const QString program = cista(slozkaProgramu);
  s.dodane = instalovana ? sdilena(program) : program;
  if (!prepis.isEmpty()) {
    s.data = cista(prepis);
  } else if (!instalovana && zapisovatelna) {
    s.data = program;
  } else {
    s.data = cista(domovDat + QStringLiteral("/Tarvion"));
  }
  // Both sides are cleaned, so an override that names the program folder also counts as portable.
  s.prenosna = s.data == program;
  return s;
}

SlozkyProgramu UrciSlozky(const QString& slozkaProgramu, const QString& prepis,
                          const QString& domovDat) {
  // An installed copy's bundled files are in the share folder of its prefix.
  return PodlePravidla(slozkaProgramu, QFileInfo(sdilena(slozkaProgramu)).isDir(),
                       QFileInfo(slozkaProgramu).isWritable(), prepis, domovDat);
}

bool VyjmiSlozkuDat(int& argc, char** argv) {
  static const char kVolba[] = "--data-dir";
  const std::size_t delka = std::strlen(kVolba);
  int cil = 1;
  bool dobre = true;
  // argv is compacted in place from index 1, and the option and its value are dropped. A later
  // occurrence replaces an earlier one, and an empty "=" value clears it. A trailing --data-dir
  // with no value only makes the result false.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, kVolba) == 0) {
      if (i + 1 < argc) {
        zadana() = QString::fromLocal8Bit(argv[++i]);
      } else {
        dobre = false;
      }
      continue;
    }
    if (std::strncmp(a, kVolba, delka) == 0 && a[delka] == '=') {
      zadana() = QString::fromLocal8Bit(a + delka + 1);
      if (zadana().isEmpty()) dobre = false;
      continue;
    }
    argv[cil++] = argv[i];
  }
  argc = cil;
  // After argc shrinks, the array stays null-terminated at its new end.
  argv[argc] = nullptr;
  return dobre;
}

const QString& ZadanaSlozkaDat() { return zadana(); }

const SlozkyProgramu& SlozkyProcesu() {
  static const SlozkyProgramu s = [] {
    QString prepis = zadana();
    // The option wins over the variable, and an unset or empty variable counts as no override.
    if (prepis.isEmpty()) prepis = qEnvironmentVariable(kPromennaSlozkyDat);
    return UrciSlozky(QCoreApplication::applicationDirPath(), prepis,
                      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  }();
  return s;
}

QString PripravSlozkuDat(const SlozkyProgramu& s) {
  return PripravSlozkuDat(s, VydaneSablonyProgramu());
}

QString PripravSlozkuDat(const SlozkyProgramu& s, const VydaneSablony& vydane) {
  const QString ses = s.data + QStringLiteral("/Ses");
  if (!QDir().mkpath(ses))
    return QStringLiteral("Složku dat „%1“ nelze založit.").arg(QDir::toNativeSeparators(ses));
  const QDir zdroj(s.dodane + QStringLiteral("/Ses"));
  // A portable copy's bundled Ses is its data Ses, so there is nothing to copy.
  if (cista(zdroj.path()) == cista(ses)) return {};
  // A copy or replacement killed halfway left only its temporary file.
  UklidNedokoncene(ses);
  const QStringList soubory = zdroj.entryList(QDir::Files);
  for (const QString& jmeno : soubory) {
    QString duvod;
    // The first failure stops the loop: templates already handled stay as they are, and later ones
    // are not tried.
    if (ObnovSablonu(zdroj.filePath(jmeno), ses + u'/' + jmeno, vydane, &duvod) ==
        ObnovaSablony::Chyba)
      return duvod;
  }
  return {};
}
