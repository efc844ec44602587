#pragma once
// A copy of the generated decade (bench/GenerovanaDatabaze) in a temporary folder, opened as the
// program opens its file (an older schema upgraded first), so that nothing here changes the
// shared file. One per benchmark binary.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "bench/GenerovanaDatabaze.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"

struct KopieDekady {
  QTemporaryDir slozka;
  db::Pripojeni spojeni;

  static KopieDekady& instance() {
    static std::unique_ptr<KopieDekady> data;
    if (!data) {
      data = std::make_unique<KopieDekady>();
      const QString cesta = data->slozka.filePath("Tarvion.mdb");
      if (!QFile::copy(GenerovanaDatabaze(), cesta) || !db::PripojitDatabazi(data->spojeni, cesta))
        std::abort();
    }
    return *data;
  }
};
