#include "db/SqlLiteral.h"

namespace SqlLiteral {

QString Text(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'\'';
    for (QChar c : value) {
        out += c;
        if (c == u'\'')
            out += c;
    }
    out += u'\'';
    return out;
}

QString Float(double value)
{
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = u'.';
    return FloatToStr(value, fs);
}

QString Integer(qint64 value)
{
    return QString::number(value);
}

QString Date(TDateTime value)
{
    const QDate d = ToQDate(value);
    return u'\'' + QString::number(d.day()).rightJustified(2, u'0') + u'.' +
           QString::number(d.month()).rightJustified(2, u'0') + u'.' +
           QString::number(d.year()).rightJustified(4, u'0') + u'\'';
}

QString Null()
{
    return QStringLiteral("NULL");
}

}  // namespace SqlLiteral
