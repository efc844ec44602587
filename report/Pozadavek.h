#pragma once
// The report request as the engine takes it: its tokens, the requests of particular templates,
// and the variables made of them. Window-free, for the report module and the PDF command alike.
#include <QString>
#include <QStringList>

namespace report {
class Sestava;
}

// The template manager's request may carry, after the common request, a request of its own for
// a template: kOddelovacSablony, the template's file name, kOddelovacPozadavku, its request.
// Values never hold these control characters (stored texts have none). A template not named
// gets the common request.
constexpr char16_t kOddelovacSablony = u'\x1E';
constexpr char16_t kOddelovacPozadavku = u'\x1F';
// Appends the request for one template file (its bare name, "Faktura0.fr3").
void PridejPozadavekSablony(QString& pozadavek, const QString& souborSablony,
                            const QString& pozadavekSablony);
// The request a template gets: its own when the request names its file (letter case aside),
// else the common one.
QString PozadavekSablony(const QString& pozadavek, const QString& souborSablony);

// Every "|" ends a token: n bars give n + 1 tokens, empty ones included.
QStringList RozdelPozadavek(const QString& pozadavek);
// The common request counts (pick a template's own with PozadavekSablony first). An empty
// request leaves the template's variables alone. Otherwise they are replaced by
// one plain-text variable per pair. A lone key at the end still lets the complete pairs in,
// then throws report::ChybaSestavy.
void NastavPromenne(report::Sestava& sestava, const QString& pozadavek);
