#include "cli/JmenaSouboru.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace cli {

QStringList RozlisenaJmena(const std::vector<std::pair<int, QString>>& vlastni,
                           const QStringList& vyhrazena) {
  QSet<QString> obsazena;  // case-folded
  for (const QString& v : vyhrazena) obsazena.insert(v.toCaseFolded());
  QHash<QString, int> majitel;  // own name, case-folded → the lowest Id that has it
  for (const auto& [id, jmeno] : vlastni) {
    const QString klic = jmeno.toCaseFolded();
    if (obsazena.contains(klic)) continue;
    const auto it = majitel.find(klic);
    if (it == majitel.end() || id < *it) majitel.insert(klic, id);
  }
  for (auto it = majitel.cbegin(); it != majitel.cend(); ++it) obsazena.insert(it.key());

  QStringList jmena;
  jmena.reserve(qsizetype(vlastni.size()));
  std::vector<size_t> ostatni;
  for (size_t i = 0; i < vlastni.size(); ++i) {
    const auto& [id, jmeno] = vlastni[i];
    const auto it = majitel.constFind(jmeno.toCaseFolded());
    if (it != majitel.cend() && *it == id) {
      jmena << jmeno;
    } else {
      jmena << QString();
      ostatni.push_back(i);
    }
  }
  // By Id, so that a name made free goes the same way whatever the order given.
  std::sort(ostatni.begin(), ostatni.end(),
            [&](size_t a, size_t b) { return vlastni[a].first < vlastni[b].first; });
  for (const size_t i : ostatni) {
    const auto& [id, jmeno] = vlastni[i];
    const qsizetype tecka = jmeno.lastIndexOf(u'.');
    QString kmen = tecka > 0 ? jmeno.left(tecka) : jmeno;
    const QString pripona = tecka > 0 ? jmeno.mid(tecka) : QString();
    QString nove;
    do {
      kmen += QStringLiteral("-%1").arg(id);
      nove = kmen + pripona;
    } while (obsazena.contains(nove.toCaseFolded()));
    obsazena.insert(nove.toCaseFolded());
    jmena[qsizetype(i)] = nove;
  }
  return jmena;
}

}  // namespace cli
