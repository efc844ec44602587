#pragma once
// A year of 10,000 invoices of 20 items in a temporary program folder, made once per process:
// items as the item editor computes them (base and VAT to the haléř, rates 21, 12 and 0, a
// text-only line among them), totals to whole crowns, every third invoice part paid, every
// fourth paid in cash.
#include <QTemporaryDir>

#include "db/Pripojeni.h"
#include "settings/Nastaveni.h"

constexpr int kRok = 2030;
constexpr int kFaktur = 10000;
constexpr int kPolozek = 20;

struct RokFaktur {
  QTemporaryDir slozka;  // holds Tarvion.mdb
  db::Pripojeni spojeni;
  TNastaveni nastaveni;

  static RokFaktur& instance();
};
