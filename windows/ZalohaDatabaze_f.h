#pragma once
// The command "Zálohovat databázi…": a consistent copy of the database into a file the user
// picks, while the program keeps working with it.
class QWidget;

namespace db {
class Pripojeni;
}

// What the invoice being edited has not saved yet is not in the copy. A file that exists is
// replaced only after a question, and only a regular file; the copy is written whole or not
// at all, and a failure keeps the old file and says why in Czech.
void ZalohujDatabazi(QWidget* vlastnik, db::Pripojeni& spojeni);
