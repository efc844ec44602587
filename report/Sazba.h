#pragma once
// Layout: the template's bands filled from the variables and the queries, page by page.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "report/Sablona.h"
#include "report/Sestava.h"

namespace db {
class Pripojeni;
}

namespace report {

struct Promenna {
  QString jmeno;
  QString hodnota;
  bool vyraz = false;  // a template's own variable: its value is an expression
};

struct VstupSazby {
  const Sablona* sablona = nullptr;
  const std::vector<Promenna>* promenne = nullptr;
  db::Pripojeni* pripojeni = nullptr;
  QString slozkaSablony;  // where a picture's file name is looked up
};

// A report stops here rather than fill the disk: a band that never fits makes a page per row.
constexpr int kNejviceStran = 10000;

// The pages; throws ChybaSestavy for a failing query or expression, naming the object.
std::vector<std::unique_ptr<Dokument::Strana>> vysazej(const VstupSazby& vstup);

// The same pages handed to hotova one by one as each is finished, none kept: for a writer
// that needs no page again (a PDF). Where the template prints the page count, passes that
// only count the pages come first. Returns the number of pages.
int vysazejPoStranach(const VstupSazby& vstup,
                      const std::function<void(const Dokument::Strana&)>& hotova);

}  // namespace report
