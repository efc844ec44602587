#pragma once
// What the bundled templates get in the template manager: each the request its print command
// builds, so that a preview shows a real document and no template meets an unknown name.
#include <QString>
#include <vector>

struct TNastaveni;

namespace db {
class Pripojeni;
}

struct SablonaSPozadavkem {
  QString soubor;     // "Faktura0.fr3"
  QString pozadavek;  // its own report request
};

// Over the invoice idFaktury (the newest of the year, as the caller chooses); with no invoice
// (0) the documents are empty and their title says they are only a sample. The overview gets
// its request whatever the invoices.
std::vector<SablonaSPozadavkem> PozadavkyDodanychSablon(const TNastaveni& nastaveni,
                                                        db::Pripojeni& pripojeni, int idFaktury);
