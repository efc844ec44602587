-- The empty invoice database beside the tables Faktura and Polozky, which SablonaDatabaze
-- writes first from their columns (db/SloupceFaktury.cpp).
CREATE UNIQUE INDEX Faktura_Cislo ON Faktura (Cislo COLLATE NOCASE);
-- The year index Faktura_Rok follows from the year expression of the queries (db/Schema.h).

CREATE INDEX Polozky_Id_Faktura ON Polozky (Id_Faktura);
-- The corrections of an invoice (the upgrade to version 4 runs the same).
CREATE INDEX IF NOT EXISTS Faktura_Id_Opravovana ON Faktura (Id_Opravovana);

-- When the schema reached its version (the version itself is PRAGMA user_version).
CREATE TABLE Verze (
  Verze INTEGER NOT NULL,
  Prevedeno DATETIME NOT NULL
);

-- Imported bank statements and their movements; the pair (Ucet, Reference) is the judge of
-- a movement imported twice. The upgrade to version 3 runs the same text (TabulkyVypisu),
-- also over a file that has them already (set back by hand); the engine stores the
-- statements without IF NOT EXISTS.
CREATE TABLE IF NOT EXISTS Vypisy (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Ucet VARCHAR(40) CHECK (length(Ucet) <= 40),
  Cislo VARCHAR(20) CHECK (length(Cislo) <= 20),
  Datum DATETIME,
  Format VARCHAR(10) CHECK (length(Format) <= 10),
  Soubor VARCHAR(255) CHECK (length(Soubor) <= 255),
  Nacteno DATETIME
);

CREATE TABLE IF NOT EXISTS Pohyby (
  Id INTEGER PRIMARY KEY AUTOINCREMENT,
  Id_Vypis INTEGER NOT NULL,
  Ucet VARCHAR(40) CHECK (length(Ucet) <= 40),
  Reference VARCHAR(60) NOT NULL CHECK (length(Reference) <= 60),
  Datum DATETIME,
  Castka CURRENCY,
  Mena VARCHAR(3) CHECK (length(Mena) <= 3),
  Protiucet VARCHAR(60) CHECK (length(Protiucet) <= 60),
  NazevProtiuctu VARCHAR(100) CHECK (length(NazevProtiuctu) <= 100),
  VariabilniSymbol VARCHAR(10) CHECK (length(VariabilniSymbol) <= 10),
  KonstantniSymbol VARCHAR(10) CHECK (length(KonstantniSymbol) <= 10),
  SpecifickySymbol VARCHAR(10) CHECK (length(SpecifickySymbol) <= 10),
  Zprava VARCHAR(255) CHECK (length(Zprava) <= 255),
  Storno BOOLEAN,
  Stav INTEGER NOT NULL,
  Id_Faktura INTEGER NULL,
  Rozdil CURRENCY NULL
);

CREATE UNIQUE INDEX IF NOT EXISTS Pohyby_Ucet_Reference ON Pohyby (Ucet, Reference);

CREATE INDEX IF NOT EXISTS Pohyby_Id_Faktura ON Pohyby (Id_Faktura);

CREATE INDEX IF NOT EXISTS Pohyby_Id_Vypis ON Pohyby (Id_Vypis);
