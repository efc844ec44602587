#pragma once
// The Czech National Bank's daily rate list downloaded for a day: the bank answers with the
// last list declared on or before it. Failures come back as Czech sentences; nothing waits
// longer than its limit.
//
// The address can be overridden by the environment variable TARVION_KURZY_CNB_URL (the part
// before "?date=", e.g. http://127.0.0.1:8080/denni_kurz.txt) and the limit by
// TARVION_KURZY_CNB_LIMIT_MS, so that tests serve a recorded list locally.
#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The bank's own address of the list, used unless the environment overrides it.
inline const QString kAdresaKurzuCnb = QStringLiteral(
    "https://www.cnb.cz/cs/financni-trhy/devizovy-trh/kurzy-devizoveho-trhu/"
    "kurzy-devizoveho-trhu/denni_kurz.txt");
inline constexpr int kLimitStahovaniKurzuMs = 10000;

// The list valid for the day: <address>?date=DD.MM.YYYY.
QUrl AdresaKurzovnihoListku(const QDate& den);
// How long a download may take, in milliseconds.
int LimitStahovaniKurzu();

// One download at a time, without blocking: hotovo comes once, with the body, or with an
// empty body and the Czech reason (no answer within the limit, an HTTP error, no connection).
class StahovaniKurzu : public QObject {
  Q_OBJECT
 public:
  explicit StahovaniKurzu(QObject* rodic = nullptr);
  ~StahovaniKurzu() override;

  void spust(const QDate& den, int limitMs = LimitStahovaniKurzu());
  // Stops the download; no hotovo comes for it.
  void zrus();
  bool bezi() const { return !odpoved_.isNull(); }

 signals:
  void hotovo(const QByteArray& data, const QString& chyba);

 private:
  void dokonceno();

  QNetworkAccessManager* sit_;
  QTimer* casovac_;
  QPointer<QNetworkReply> odpoved_;
  bool vyprselo_ = false;
  int limitMs_ = 0;
};

// The same, waiting in a local event loop; throws Chyba with the reason.
QByteArray StahniKurzovniListek(const QDate& den, int limitMs = LimitStahovaniKurzu());
