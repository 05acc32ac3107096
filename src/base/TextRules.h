#pragma once

#include <QString>

// The text cleaning steps with one meaning throughout the conversion.

// Removes leading and trailing characters whose code is 32 or below.
inline QString TrimText(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// Turns only the letters a to z into A to Z; accented letters stay as they are.
inline QString UpperAscii(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// The first n characters; a shorter text whole.
inline QString FirstChars(const QString& s, qsizetype n)
{
    return s.size() <= n ? s : s.left(n < 0 ? 0 : n);
}

// The last n characters; a shorter text whole.
inline QString LastChars(const QString& s, qsizetype n)
{
    return s.size() <= n ? s : s.right(n < 0 ? 0 : n);
}

// A count as Brazilians write it, a point between thousands ("30.000"),
// whatever the process's locale.
inline QString CountText(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return n < 0 ? QChar(u'-') + digits : digits;
}

// Upper-cased by Unicode's rules, with the accents dropped: "São", "SãO" and
// "SAO" all give "SAO", "Ç" gives "C".
inline QString UpperWithoutAccents(const QString& s)
{
    const QString decomposed = s.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            bare += c;
    return bare.toUpper();
}

// A name with letter case, accents and blanks set aside: upper-cased without
// accents, trimmed, and one blank for each run of blanks inside ("  Sao
// Paulo ", "São Paulo" and "SãO   PAULO" all give "SAO PAULO").
inline QString FoldedName(const QString& s)
{
    const QString texto = TrimText(UpperWithoutAccents(s));
    QString chave;
    chave.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.unicode() > 32)
            chave += c;
        else if (!chave.endsWith(u' '))
            chave += u' ';
    }
    return chave;
}
