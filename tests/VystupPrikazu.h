#pragma once
// A window-less command run inside the test process, with what it writes to its output and
// error streams caught as text.
#include <QByteArray>
#include <QString>
#include <cstdio>

struct VystupPrikazu {
  int kod = -1;
  QString vystup;
  QString chyby;
};

// prikaz(vystup, chyby) gets two temporary files and returns the command's exit status.
template <typename Prikaz>
VystupPrikazu ZachytVystup(Prikaz prikaz) {
  auto precti = [](std::FILE* f) {
    std::rewind(f);
    QByteArray b;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) b.append(buf, qsizetype(n));
    std::fclose(f);
    return QString::fromUtf8(b);
  };
  std::FILE* vystup = std::tmpfile();
  std::FILE* chyby = std::tmpfile();
  VystupPrikazu v;
  v.kod = prikaz(vystup, chyby);
  v.vystup = precti(vystup);
  v.chyby = precti(chyby);
  return v;
}
