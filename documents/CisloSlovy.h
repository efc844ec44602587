#pragma once
// A whole number in Czech words, run together in lower case, as a cash receipt writes it:
// 1250 → "jedentisícdvěstěpadesát".
#include <QString>

// "nula" for 0, the plain digits from 10 000 000 up and from −1 000 000 down. A negative
// number above that has no words and throws Chyba with a Czech sentence.
QString CisloSlovy(int cislo);
