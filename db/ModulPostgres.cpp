// The server's connection lives in a module loaded on the first connection: libpq and what it
// brings (TLS, Kerberos, LDAP) would otherwise be loaded and bound at every start, which made
// up much of the start-up of a program that works on a file.
#include "common/Modul.h"
#include "db/PostgresUloziste.h"

namespace db::postgres {

namespace {

using Vstup = Spojeni* (*)(const QString&);

const char kZnacka = 0;

Vstup nactiVstup() {
  QString duvod;
  void* vstup = VstupModulu("libtarvion_postgres.so", "tarvion_pripoj_postgres", &kZnacka, &duvod);
  if (!vstup)
    throw ChybaDatabaze(QString("Program nemůže načíst svou knihovnu pro server PostgreSQL "
                                "(%1). Přeinstalujte program.")
                            .arg(duvod),
                        DruhChyby::Spojeni);
  return reinterpret_cast<Vstup>(vstup);
}

}  // namespace

std::unique_ptr<Spojeni> Pripoj(const QString& adresa) {
  // A failed load throws and is tried again by the next connection.
  static const Vstup vstup = nactiVstup();
  return std::unique_ptr<Spojeni>(vstup(adresa));
}

}  // namespace db::postgres
