#pragma once
// The exchange rate an invoice carries: which invoices need one (a foreign currency) and the
// rate of the invoice's currency taken from a Czech National Bank list, refusals in Czech.
#include <QByteArray>
#include <QDate>
#include <QString>

#include "invoices/KurzyCnb.h"

// The invoice's currency: Mena trimmed, in upper case; blank means the default currency
// (vychozi), and a blank default means CZK.
QString MenaFaktury(const QString& mena, const QString& vychozi);
// The invoice is in a currency other than the koruna, so a rate belongs to it.
bool JeCiziMena(const QString& mena, const QString& vychozi);

struct KurzZListku {
  KurzMeny kurz;
  QDate datum;  // the day the list was declared for (its first line)
};
// The rate of a currency from the bytes of a list (the file denni_kurz.txt). Throws Chyba
// with a Czech sentence when the bytes are no readable list or the list lacks the currency.
KurzZListku KurzMenyZListku(const QByteArray& data, const QString& mena);
// The rate of the day of supply is the last one declared on or before it: a list declared
// after that day is the wrong one unless the user says otherwise. False without a day of supply.
bool ListekPoDniPlneni(const QDate& datumListku, const QDate& datumPlneni);
