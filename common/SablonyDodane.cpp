#include "common/SablonyDodane.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/UlozeniSouboru.h"

namespace {

bool Precti(const QString& cesta, QByteArray* obsah) {
  QFile f(cesta);
  if (!f.open(QIODevice::ReadOnly)) return false;
  *obsah = f.readAll();
  return f.error() == QFileDevice::NoError;
}

}  // namespace

VydaneSablony PrectiVydaneSablony(const QByteArray& text, QList<int>* spatne) {
  static const QRegularExpression kRadek(QStringLiteral("^([0-9a-f]{64})  ([^/\\\\]+)$"));
  VydaneSablony vydane;
  const QList<QByteArray> radky = text.split('\n');
  for (int i = 0; i < radky.size(); ++i) {
    const QByteArray radek = radky[i].endsWith('\r') ? radky[i].chopped(1) : radky[i];
    if (radek.trimmed().isEmpty() || radek.startsWith('#')) continue;
    const QRegularExpressionMatch m = kRadek.match(QString::fromUtf8(radek));
    if (!m.hasMatch()) {
      if (spatne) spatne->append(i + 1);
      continue;
    }
    vydane[m.captured(2)].insert(m.captured(1).toLatin1());
  }
  return vydane;
}

const VydaneSablony& VydaneSablonyProgramu() {
  static const VydaneSablony vydane = [] {
    QByteArray text;
    Precti(QStringLiteral(":/SablonyDodane.txt"), &text);
    return PrectiVydaneSablony(text);
  }();
  return vydane;
}

QByteArray OtisakSablony(const QByteArray& obsah) {
  return QCryptographicHash::hash(obsah, QCryptographicHash::Sha256).toHex();
}

ObnovaSablony ObnovSablonu(const QString& dodana, const QString& cil, const VydaneSablony& vydane,
                           QString* duvod) {
  const QFileInfo info(cil);
  const bool chybi = !info.exists() && !info.isSymLink();
  // A link points where the user chose, and anything but a plain file is not ours.
  if (!chybi && (info.isSymLink() || !info.isFile())) return ObnovaSablony::Ponechana;

  const QString jmeno = info.fileName();
  const QString slozka = QDir::toNativeSeparators(info.absolutePath());
  const auto selhani = [&](const QString& d) {
    if (duvod) {
      *duvod = (chybi ? QStringLiteral("Šablonu „%1“ nelze zkopírovat do „%2“.")
                      : QStringLiteral("Šablonu „%1“ v „%2“ nelze nahradit novější verzí."))
                   .arg(jmeno, slozka);
      if (!d.isEmpty()) *duvod += u' ' + d;
    }
    return ObnovaSablony::Chyba;
  };

  QByteArray nova;
  const QString necitelna =
      QStringLiteral("Dodanou šablonu „%1“ nelze přečíst.").arg(QDir::toNativeSeparators(dodana));
  if (chybi) {
    if (!Precti(dodana, &nova)) return selhani(necitelna);
  } else {
    QByteArray stara;
    // What cannot be read cannot be told from the user's edit.
    if (!Precti(cil, &stara)) return ObnovaSablony::Ponechana;
    const bool dodanaPrectena = Precti(dodana, &nova);
    // The usual start: the copy is the bundled version, seen without a digest of each file.
    if (dodanaPrectena && stara == nova) return ObnovaSablony::Aktualni;
    // Not a version ever shipped: the user's. (The current one is listed too.)
    if (!vydane.value(jmeno).contains(OtisakSablony(stara))) return ObnovaSablony::Ponechana;
    if (!dodanaPrectena) return selhani(necitelna);
  }
  QString d;
  if (!UlozSoubor(cil, nova, &d)) return selhani(d);
  // The installed template is read-only; the user's copy is to be edited in the designer.
  QFile::setPermissions(cil, QFile::permissions(cil) | QFileDevice::WriteOwner);
  return chybi ? ObnovaSablony::Zkopirovana : ObnovaSablony::Nahrazena;
}
