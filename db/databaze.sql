-- The empty invoice database beside the tables Faktura and Polozky, which SablonaDatabaze
-- writes first from their columns (db/SloupceFaktury.cpp).
CREATE UNIQUE INDEX Faktura_Cislo ON Faktura (Cislo COLLATE NOCASE);
-- The year index Faktura_Rok follows from the year expression of the queries (db/Schema.h).

CREATE INDEX Polozky_Id_Faktura ON Polozky (Id_Faktura);

-- When the schema reached its version (the version itself is PRAGMA user_version).
CREATE TABLE Verze (
  Verze INTEGER NOT NULL,
  Prevedeno DATETIME NOT NULL
);
