#pragma once
// The functions the expression language calls (Format, Copy, Round, StrToDate, ...) on values
// already evaluated. IIF is not here: the evaluator evaluates only the branch it takes.
// Internal to the report engine; faults throw jazyk::ChybaHodnoty.
#include <QVariant>

#include "report/VyrazStrom.h"

namespace report::jazyk {

// `a` holds the arguments in order; Format's list in brackets comes as one QVariantList.
QVariant VolejFunkci(Uzel::Fce fce, const QVariantList& a);

}  // namespace report::jazyk
