#pragma once
// The program's statements are written in the Jet dialect; this turns them into SQLite:
// TOP n -> LIMIT n, LEFT/RIGHT -> substr, #yyyy-mm-dd# -> a date text, and drops a trailing
// semicolon. Quoted text is copied as it stands.
#include <QString>

namespace db {
QString prelozJetSql(const QString& sql);
// The same for PostgreSQL: TOP n -> LIMIT n, #yyyy-mm-dd# -> DATE '...', ? -> $1, $2...
// (outside quoted text and comments), LEFT/RIGHT kept (PostgreSQL has them), a cast to
// INTEGER made BIGINT.
QString prelozJetSqlPostgres(const QString& sql);
}
