#pragma once
// The cash receipt voucher: the supplier's record that an invoice paid in cash was received.
#include <QString>

struct TNastaveni;

namespace db {
class DataSet;
}

// The voucher is for cash only: "H", letter case aside.
bool JePlatbaVHotovosti(const QString& formaUhrady);

// The amount in words a voucher prints: the total rounded to whole units, halves to the even
// neighbour. Throws Chyba with a Czech sentence for a total that has no words (−1 to −999 999).
QString CastkaSlovy(double castka);

// The common request ("Příjmový doklad") and the voucher's thirteen pairs of the customer,
// amount and dates, for the invoice in hlavicka. Throws Chyba when the amount cannot be spelt.
QString PozadavekPrijmovehoDokladu(const TNastaveni& nastaveni, const db::DataSet& hlavicka);
