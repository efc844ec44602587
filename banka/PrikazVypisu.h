#pragma once
// Tarvion --import-statement SOUBOR: a bank statement (GPC or camt.053) brought into the data
// folder's invoices, each incoming payment matched to the invoice it pays, with a summary and
// the movements that wait for the user's decision.
#include <QString>
#include <QStringList>
#include <cstdio>

namespace banka {

// The arguments ask for a statement's import, so the program must not open its window.
bool JePrikazVypisu(int argc, const char* const* argv);

// argumenty as QCoreApplication::arguments() gives them (the program first); slozkaProgramu
// holds Tarvion.ini and the database (or names the server). The summary goes to vystup, a
// failure to chyby. Returns a KodUkonceni: 0 also when some movements wait for a decision,
// since the statement was imported whole.
int SpustPrikazVypisu(const QStringList& argumenty, const QString& slozkaProgramu,
                      std::FILE* vystup = stdout, std::FILE* chyby = stderr);

}  // namespace banka
