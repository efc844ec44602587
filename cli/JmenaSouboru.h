#pragma once
// The file names of the documents of a year in one folder: each its own, and no two alike.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace cli {

// The name each document gets, in the order of vlastni (Id, the document's own file name,
// "X2024_001.pdf"). A name that several documents share, letter case aside (some file systems
// ignore it), stays with the lowest Id, whatever the order; a name among vyhrazena (a file the
// command writes besides, as "Prehled.pdf") stays with none. The others get "-<Id>" before the
// extension, again until the name is free. So a document is named the same in every export,
// and no file of the year overwrites another.
QStringList RozlisenaJmena(const std::vector<std::pair<int, QString>>& vlastni,
                           const QStringList& vyhrazena = {});

}  // namespace cli
