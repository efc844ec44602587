#pragma once
// The one order of texts in reports: the expression language's "<", "=", ">", and MIN, MAX
// and sorting of the report's rows all compare through these, so they never disagree.
#include <QString>
#include <QVariant>

namespace report {

// Czech alphabetical order: "ch" after "h", letters with diacritics right after their base
// letter ("c" < "č" < "d"), letter case only where the letters are otherwise the same. Two
// texts are equal only when they are the same text. Returns -1, 0 or 1.
int PorovnejTexty(const QString& a, const QString& b);

// Values as the expression language compares them: numbers numerically (a text that reads as
// a number counts as that number), dates in time, truth values false before true, NULLs
// equal, anything else by its text through PorovnejTexty. Returns -1, 0 or 1; never throws.
int PorovnejHodnoty(const QVariant& a, const QVariant& b);

}  // namespace report
