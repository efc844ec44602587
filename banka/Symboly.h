#pragma once
// What both statement readers share: the payment symbols, the currency's numeric code and
// the Czech account number.
#include <QString>
#include <QStringView>
#include <optional>

namespace banka {

// A symbol as stored: digits only, leading zeros dropped, "" for none or all zeros;
// nothing when the text holds anything but digits and blanks around them.
std::optional<QString> NormalizovanySymbol(QStringView text);

// The Czech symbols a bank writes into a free reference: "VS123/SS456/KS0308",
// "/VS/123/SS/456/KS/0308", "VS:123", "vs 123". A mark counts only where it starts a word,
// and only up to ten digits after it.
struct SymbolyZTextu {
  QString vs, ss, ks;  // normalized; empty when the text has none
};
SymbolyZTextu NajdiSymboly(QStringView text);

// "CZK" for 203 and the other currencies a Czech account is kept in; nothing for a code this
// list does not know.
std::optional<QString> MenaZKodu(int kod);

// "prefix-number" of 16 digits (six of prefix, ten of number) without leading zeros, "" for
// all zeros: "0000190000123457" → "19-123457", "0000000123457" → "123457".
QString CisloUctu(QStringView sestnactCislic);

}  // namespace banka
