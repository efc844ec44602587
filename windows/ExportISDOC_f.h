#pragma once
// The command "Export ISDOC…": the invoice's ISDOC document into a file the user picks.
class QWidget;
struct TNastaveni;

namespace db {
class Pripojeni;
}

// Exports the invoice with the Id as stored: post pending changes of the header before.
// Refusals (a foreign currency, no date of issue...) are said before the file is asked for;
// a file that exists is replaced only after a question, and only a regular file; it is
// written whole or not at all, and a failure keeps the old file and says why in Czech.
// Errors of the database are thrown on, for the command's BezpecnyPrikaz.
void ExportISDOC(QWidget* vlastnik, db::Pripojeni& spojeni, const TNastaveni& nastaveni,
                 int idFaktury);
