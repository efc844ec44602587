#!/usr/bin/env python3
"""Writes Tarvion-v1.mdb: a database as the first program (schema version 1, no
user_version, no table Verze) left it, with rows of every kind a user may have stored.
Kept beside the file it makes; run it only to make the file anew:
    python3 tests/data/vytvor_databazi_v1.py tests/data/Tarvion-v1.mdb
"""
import random
import sqlite3
import sys

SCHEMA = """
CREATE TABLE Faktura (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Cislo VARCHAR(16) NOT NULL COLLATE NOCASE CHECK (length(Cislo) <= 16),
  VariabilniSymbol VARCHAR(11) CHECK (length(VariabilniSymbol) <= 11),
  Objednavka VARCHAR(30) CHECK (length(Objednavka) <= 30),
  Prijemce VARCHAR(40) CHECK (length(Prijemce) <= 40),
  Vyskladneni VARCHAR(40) CHECK (length(Vyskladneni) <= 40),
  FormaUhrady VARCHAR(2) CHECK (length(FormaUhrady) <= 2),
  DatumPlneni DATETIME,
  DatumVystaveni DATETIME,
  DatumSplatnosti DATETIME,
  DatumUhrady DATETIME,
  Mena VARCHAR(3) CHECK (length(Mena) <= 3),
  KodOdberatele VARCHAR(10) CHECK (length(KodOdberatele) <= 10),
  Nazev1 VARCHAR(40) CHECK (length(Nazev1) <= 40),
  Nazev2 VARCHAR(40) CHECK (length(Nazev2) <= 40),
  OdpovednaOsoba VARCHAR(30) CHECK (length(OdpovednaOsoba) <= 30),
  UliceCislo VARCHAR(30) CHECK (length(UliceCislo) <= 30),
  PSC VARCHAR(6) CHECK (length(PSC) <= 6),
  Mesto VARCHAR(30) CHECK (length(Mesto) <= 30),
  Stat VARCHAR(20) CHECK (length(Stat) <= 20),
  IC VARCHAR(8) CHECK (length(IC) <= 8),
  DIC VARCHAR(12) CHECK (length(DIC) <= 12),
  Komentar1 VARCHAR(255) CHECK (length(Komentar1) <= 255),
  Komentar2 VARCHAR(255) CHECK (length(Komentar2) <= 255),
  Castka CURRENCY,
  Uhrada CURRENCY
);
CREATE UNIQUE INDEX Faktura_Cislo ON Faktura (Cislo COLLATE NOCASE);
CREATE TABLE Polozky (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Id_Faktura INTEGER,
  Kod VARCHAR(10) CHECK (length(Kod) <= 10),
  OznaceniDodavky VARCHAR(100) NOT NULL CHECK (length(OznaceniDodavky) <= 100),
  MerJednotka VARCHAR(3) CHECK (length(MerJednotka) <= 3),
  PocetMJ DOUBLE,
  CenaMJ CURRENCY,
  CenaBezDPH CURRENCY,
  SazbaDPH INTEGER,
  DPH CURRENCY,
  CenaCelkem CURRENCY,
  PouzeText BOOLEAN
);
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
