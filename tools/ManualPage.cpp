#include "tools/ManualPage.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

int Indent(const QString& line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == u' ')
        ++n;
    return n;
}

// Text as roff prints it: "-" as "\-" (a hyphen-minus, as typed in a
// command), a backslash escaped, anything beyond ASCII as a named glyph.
QString Escaped(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\')
            out += QStringLiteral("\\e");
        else if (c == U'-')
            out += QStringLiteral("\\-");
        else if (c < 0x80)
            out += QChar(char16_t(c));
        else
            out += QStringLiteral("\\[u%1]").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
    }
    return out;
}

// A line of text that roff would take for a request is protected.
QString TextLine(const QString& escaped)
{
    if (escaped.startsWith(u'.') || escaped.startsWith(u'\''))
        return QStringLiteral("\\&") + escaped;
    return escaped;
}

bool IsOption(const QString& word)
{
    static const QRegularExpression option(QStringLiteral("^--?[A-Za-z][A-Za-z0-9-]*$"));
    return option.match(word).hasMatch();
}

// A value an option takes, as the help names it: ARQUIVO, ORIGEM.FDB.
bool IsPlaceholder(const QString& word)
{
    static const QRegularExpression upper(QStringLiteral("^[A-Z][A-Z0-9._]+$"));
    return upper.match(word).hasMatch();
}

QString Bold(const QString& s)
{
    return QStringLiteral("\\fB") + Escaped(s) + QStringLiteral("\\fR");
}

QString Italic(const QString& s)
{
    return QStringLiteral("\\fI") + Escaped(s) + QStringLiteral("\\fR");
}

// A word of an entry's tag or of the synopsis: options and the name of the
// program in bold, the values that follow an option in italics, the rest in
// bold. Brackets, bars, commas and "=" stay upright.
QString TagWord(const QString& word, bool& afterOption)
{
    static const QRegularExpression parts(QStringLiteral("^([\\[(]*)(.*?)([\\]),|]*)$"));
    const QRegularExpressionMatch m = parts.match(word);
    const QString core = m.captured(2);
    QString body;
    const int eq = core.indexOf(u'=');
    if (core.isEmpty()) {
        body = Escaped(core);
    } else if (IsOption(core)) {
        body = Bold(core);
        afterOption = true;
    } else if (eq > 0 && IsOption(core.left(eq))) {
        body = Bold(core.left(eq)) + u'=' + Italic(core.mid(eq + 1));
        afterOption = false;
    } else if (afterOption && IsPlaceholder(core)) {
        body = Italic(core);
    } else {
        body = Bold(core);
        afterOption = false;
    }
    return Escaped(m.captured(1)) + body + Escaped(m.captured(3));
}

QString Tag(const QString& tag)
{
    bool afterOption = false;
    QStringList words;
    for (const QString& w : tag.split(u' ', Qt::SkipEmptyParts))
        words << TagWord(w, afterOption);
    return words.join(u' ');
}

// Prose: the options it names in bold.
QString Prose(const QString& text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[A-Za-z][A-Za-z0-9-]*)"));
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = option.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += Escaped(text.mid(at, m.capturedStart() - at)) + Bold(m.captured(1));
        at = m.capturedEnd();
    }
    return out + Escaped(text.mid(at));
}

// Splits an indented line at its first two blanks: the tag, then the text
// (empty when the text starts on the next line).
std::pair<QString, QString> SplitEntry(const QString& line, int& textColumn)
{
    const int start = Indent(line);
    const int gap = line.indexOf(QStringLiteral("  "), start);
    if (gap < 0) {
        textColumn = -1;
        return {line.mid(start).trimmed(), QString()};
    }
    textColumn = gap + Indent(line.mid(gap));
    return {line.mid(start, gap - start), line.mid(textColumn).trimmed()};
}

QString SectionName(const QString& heading)
{
    const QString name = heading.chopped(1).trimmed();
    if (name.compare(QLatin1String("Uso"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SINOPSE");
    return name.toUpper();
}

}  // namespace

QString ManualPage(const QString& help, const TManualHeader& header)
{
    const QStringList lines = help.split(u'\n');
    QStringList out;
    out << QStringLiteral(".\\\" Written from \"%1 --help\" at build time; do not edit.").arg(header.Program);
    out << QStringLiteral(".TH %1 1 \"%2\" \"%3\" \"%4\"")
               .arg(Escaped(header.Program.toUpper()), header.Date, Escaped(header.Source),
                    Escaped(QStringLiteral("Comandos do usuário")));
    // Portuguese words are not broken by English hyphenation; ragged right.
    out << QStringLiteral(".nh") << QStringLiteral(".ad l");
    out << QStringLiteral(".SH ") + Escaped(QStringLiteral("NOME"));
    out << TextLine(Escaped(header.Program) + QStringLiteral(" \\- ") + Escaped(header.Summary));

    enum class TBlock { None, Prose, Entry, Synopsis };
    TBlock block = TBlock::None;
    QString section;
    int entryIndent = 0;
    auto endBlock = [&] {
        if (block == TBlock::Synopsis)
            out << QStringLiteral(".fi");
        block = TBlock::None;
    };

    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        if (line.trimmed().isEmpty()) {
            endBlock();
            continue;
        }
        const int indent = Indent(line);
        const bool nextIndented =
            i + 1 < lines.size() && Indent(lines.at(i + 1)) > 0 && !lines.at(i + 1).trimmed().isEmpty();
        if (indent == 0 && block == TBlock::None && line.endsWith(u':') && nextIndented) {
            section = SectionName(line);
            out << QStringLiteral(".SH ") + Escaped(section);
            continue;
        }
        if (indent == 0) {
            if (block != TBlock::Prose) {
                endBlock();
                if (section == QLatin1String("SINOPSE") || section.isEmpty()) {
                    section = QStringLiteral("DESCRIÇÃO");
                    out << QStringLiteral(".SH ") + Escaped(section);
                }
                out << QStringLiteral(".PP");
                block = TBlock::Prose;
            }
            out << TextLine(Prose(line));
            continue;
        }
        if (section == QLatin1String("SINOPSE")) {
            if (block != TBlock::Synopsis) {
                endBlock();
                out << QStringLiteral(".nf");
                block = TBlock::Synopsis;
            }
            int textColumn = 0;
            const auto [tag, text] = SplitEntry(line, textColumn);
            QString s = Escaped(line.left(indent - qMin(indent, 2))) + Tag(tag);
            if (!text.isEmpty())
                s += Escaped(line.mid(indent + tag.size(), textColumn - indent - tag.size())) + Escaped(text);
            out << TextLine(s);
            continue;
        }
        if (block == TBlock::Entry && indent > entryIndent) {
            out << TextLine(Prose(line.trimmed()));
            continue;
        }
        endBlock();
        int textColumn = 0;
        const auto [tag, text] = SplitEntry(line, textColumn);
        out << QStringLiteral(".TP") << TextLine(Tag(tag));
        if (!text.isEmpty())
            out << TextLine(Prose(text));
        block = TBlock::Entry;
        entryIndent = indent;
    }
    endBlock();
    return out.join(u'\n') + u'\n';
}
