#pragma once
// Code page 1250, the Czech Windows code page of old settings files and report templates.
#include <QByteArray>
#include <QString>

// Code page 1250. The five bytes the code page leaves undefined map to U+0081 and the like,
// so that any file decodes and encodes back to the same bytes; a character the code page
// lacks is written as '?', as Windows does.
QString zCp1250(const QByteArray& bajty);
QByteArray doCp1250(const QString& text);
