#pragma once
// The report request on the module's side: its tokens and the variables made of them.
#include <QString>
#include <QStringList>

namespace report {
class Sestava;
}

// Every "|" ends a token: n bars give n + 1 tokens, empty ones included.
QStringList RozdelPozadavek(const QString& pozadavek);
// An empty request leaves the template's variables alone. Otherwise they are replaced by
// one plain-text variable per pair. A lone key at the end still lets the complete pairs in,
// then throws report::ChybaSestavy.
void NastavPromenne(report::Sestava& sestava, const QString& pozadavek);
