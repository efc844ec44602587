#!/usr/bin/env python3
"""Writes Tarvion-v1.mdb: a database as the first program (schema version 1, no
user_version, no table Verze) left it, with rows of every kind a user may have stored.
Kept beside the file it makes; run it only to make the file anew:
    python3 tests/data/vytvor_databazi_v1.py tests/data/Tarvion-v1.mdb
"""
import os
import random
import sqlite3
import sys

# The first program's tables, frozen beside this script, and its indexes of years and items.
SCHEMA = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "schema-v1.sql"),
              encoding="utf-8").read() + """\
CREATE INDEX Faktura_Rok ON Faktura (substr(substr(Cislo, -8), 1, 4));
CREATE INDEX Polozky_Id_Faktura ON Polozky (Id_Faktura);
"""

ODBERATELE = ["O'Brien s.r.o.", "Žluťoučký kůň a.s.", "ŘEZNICTVÍ ŠŤASTNÝ", "Café „U Lípy“",
              "Dvořák & syn", None]
POPISY = ["Montáž rozvaděče", "Šroub M8; -- pozinkovaný", "Doprava 'na místo'",
          "Údržba kotle", "Kabel CYKY 3x2,5", "Zpráva pro odběratele"]


def main(cesta):
    nahoda = random.Random(1)
    s = sqlite3.connect(cesta)
    # Small pages keep the file a few kilobytes.
    s.execute("PRAGMA page_size = 1024")
    s.executescript(SCHEMA)
    for i in range(1, 25):
        rok = 2016 + i % 3
        den = "%d-%02d-%02d" % (rok, 1 + i % 12, 1 + i % 28)
        cas = den + (" 10:15:00" if i % 5 == 0 else "")
        castka = round(nahoda.uniform(-500, 50000), 4 if i % 4 == 0 else 2)
        s.execute(
            "INSERT INTO Faktura (Cislo, VariabilniSymbol, FormaUhrady, DatumPlneni, "
            "DatumVystaveni, DatumSplatnosti, DatumUhrady, Mena, Nazev1, Mesto, PSC, IC, "
            "Komentar1, Castka, Uhrada) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            ("FA%d%04d" % (rok, i), "%d%04d" % (rok, i), ["PP", "H", "D", None][i % 4], den,
             den, den, cas if i % 3 else None, ["CZK", "EUR"][i % 7 == 0],
             ODBERATELE[i % len(ODBERATELE)], "Čáslav", "286 01", "12345679" if i % 2 else None,
             "Díky; -- za nákup" if i % 6 == 0 else None, castka,
             castka if i % 3 == 0 else None))
        for k in range(i % 4 + 1):
            text = k == 3
            s.execute(
                "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, "
                "CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                (i, None if text else "K%02d" % k, POPISY[(i + k) % len(POPISY)],
                 None if text else "ks", None if text else nahoda.choice([1, 2.5, -1, 12]),
                 None if text else round(nahoda.uniform(0, 9999), 2), None if text else 100.25,
                 None if text else [21, 15, 12, 10, 0][k % 5], None if text else 21.0525,
                 None if text else 121.3025, 1 if text else 0))
    # A gap in the ids, as deleting leaves it.
    s.execute("DELETE FROM Faktura WHERE Id = 7")
    s.execute("DELETE FROM Polozky WHERE Id_Faktura = 7")
    s.execute("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (NULL, 'Bez faktury')")
    s.commit()
    s.execute("VACUUM")
    s.close()


if __name__ == "__main__":
    main(sys.argv[1])
