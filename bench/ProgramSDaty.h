#pragma once
// The core over a copy of the generated database, made once per run: the connection, the
// invoice book and an open-invoice object, as the program holds them. No window.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "bench/GenerovanaDatabaze.h"
#include "db/Pripojeni.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "settings/Nastaveni.h"

struct ProgramSDaty {
  QTemporaryDir slozka;
  TNastaveni nastaveni;
  db::Pripojeni spojeni;
  KnihaFaktur faktury{spojeni};
  OtevrenaFaktura otevrena{spojeni, nastaveni};

  static ProgramSDaty& instance() {
    static std::unique_ptr<ProgramSDaty> data;
    if (!data) {
      data = std::make_unique<ProgramSDaty>();
      const QString cesta = data->slozka.filePath("Tarvion.mdb");
      if (!QFile::copy(GenerovanaDatabaze(), cesta) || !data->spojeni.otevri(cesta)) std::abort();
    }
    return *data;
  }
};
