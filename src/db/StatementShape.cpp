/*
 * Turns a SQL statement into a parameterized shape and later into values to bind for it. Tokenize
 * splits the text into significant tokens, a Reader answers questions about them, and
 * InsertValues, UpdateAssignments and WhereComparisons collect spans of lone literals.
 * LiftLiterals replaces each span by "?" and records its value, with ReadNumber deciding whether a
 * number travels exactly as a parameter. BindableValues matches those literals against the
 * prepared statement's parameter descriptions and converts each one, or refuses. Any doubt at any
 * stage gives nothing or false, and the statement then runs as written.
 */
#include "db/StatementShape.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <firebird/Interface.h>
#include <string>

#include "db/DateReading.h"
#include "db/FormatSettings.h"

namespace {

// --- Tokens -----------------------------------------------------------------------

// The words the reading below looks for.
enum class Kw : unsigned char {
    // None marks a word that is no keyword. Every other value's number is its index in kKeywords,
    // so both lists must keep the same order.
    None,
    Insert,
    Update,
    Delete,
    Select,
    Values,
    Set,
    Where,
    And,
    Or,
    Not,
    Order,
    Group,
    Having,
    Union,
    Plan,
    Rows,
    Returning,
    For,
    Into,
    Null,
    True,
    False,
    Unknown,
    Exists,
    Case,
    When,
    Then,
    Else,
    End,
    Value,
    Distinct,
    All,
    Any,
    Some,
    Singular,
    User,
    CurrentDate,
    CurrentTime,
    CurrentTimestamp,
    CurrentUser,
    CurrentRole,
    Localtime,
    Localtimestamp
};

// Index 0 is empty to match Kw::None, and KeywordOf starts at 1. Each spelling is upper case,
// which KeywordOf's first-letter test relies on.
constexpr const char* kKeywords[] = {"",
                                     "INSERT",
                                     "UPDATE",
                                     "DELETE",
                                     "SELECT",
                                     "VALUES",
                                     "SET",
                                     "WHERE",
                                     "AND",
                                     "OR",
                                     "NOT",
                                     "ORDER",
                                     "GROUP",
                                     "HAVING",
                                     "UNION",
                                     "PLAN",
                                     "ROWS",
                                     "RETURNING",
                                     "FOR",
                                     "INTO",
                                     "NULL",
                                     "TRUE",
                                     "FALSE",
                                     "UNKNOWN",
                                     "EXISTS",
                                     "CASE",
                                     "WHEN",
                                     "THEN",
                                     "ELSE",
                                     "END",
                                     "VALUE",
                                     "DISTINCT",
                                     "ALL",
                                     "ANY",
                                     "SOME",
                                     "SINGULAR",
                                     "USER",
                                     "CURRENT_DATE",
                                     "CURRENT_TIME",
                                     "CURRENT_TIMESTAMP",
                                     "CURRENT_USER",
                                     "CURRENT_ROLE",
                                     "LOCALTIME",
                                     "LOCALTIMESTAMP"};

// Column names outnumber keywords: most words are told apart by their length
// and first letter before any comparison.
Kw KeywordOf(QStringView word)
{
    // 2 and 17 are the lengths of the shortest and longest entries (OR, CURRENT_TIMESTAMP), so
    // other words skip the loop.
    if (word.size() < 2 || word.size() > 17)
        return Kw::None;
    // Clearing bit 0x20 maps a to z onto A to Z. The result is only compared with a keyword's
    // first letter, which is always an upper-case letter.
    const char16_t first = word.at(0).unicode() & ~char16_t(0x20);  // upper case for letters
    for (size_t k = 1; k < std::size(kKeywords); ++k) {
        const char* keyword = kKeywords[k];
        // The cheap first-letter and length tests come before the case-insensitive comparison:
        // "Name" has first letter N and length 4, so only NULL reaches the comparison.
        if (char16_t(keyword[0]) == first && std::strlen(keyword) == size_t(word.size()) &&
            word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return Kw(k);
    }
    return Kw::None;
}

// Begin and End index the statement text, so a token's characters are read back from it rather
// than stored. Keyword is set only for Word tokens.
struct Token {
    enum TKind { String, Quoted, Number, Word, Symbol };
    TKind Kind;
    qsizetype Begin;
    qsizetype End;  // one past the last character
    Kw Keyword = Kw::None;
};

bool IsWordStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsWordChar(QChar c)
{
    return IsWordStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The significant tokens of a statement (blanks and comments dropped), or
// false when the text holds something this reading does not follow: a
// parameter, an unterminated literal, a number run into a word, a Q-string.
bool Tokenize(const QString& s, std::vector<Token>& out)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        // Every control character and the space count as blanks.
        if (c.unicode() <= 32) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
            // A line comment runs to the newline, or to the end of the text when there is none.
            const qsizetype nl = s.indexOf(u'\n', i);
            i = nl < 0 ? n : nl + 1;
        } else if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
            const qsizetype close = s.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0)
                return false;
            i = close + 2;
        } else if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote stands for one quote inside the literal, so the scan continues past
            // it. Reaching the end without a closing quote refuses the text.
            for (;; ++j) {
                if (j >= n)
                    return false;
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            // q'{...}' holds apostrophes that are not doubled; x'...' and
            // _charset'...' are literals of their own kind.
            if (!out.empty() && out.back().Kind == Token::Word && out.back().End == i && c == u'\'')
                return false;
            // Apostrophes make a String token and double quotes a Quoted one. End is one past the
            // closing quote.
            out.push_back({c == u'\'' ? Token::String : Token::Quoted, i, j + 1});
            i = j + 1;
        } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(s.at(i + 1)))) {
            qsizetype j = i;
            while (j < n && IsDigit(s.at(j)))
                ++j;
            if (j < n && s.at(j) == u'.') {
                ++j;
                while (j < n && IsDigit(s.at(j)))
                    ++j;
            }
            // An exponent is taken only when a digit follows the e and its optional sign;
            // otherwise j stays before the e.
            if (j < n && (s.at(j) == u'e' || s.at(j) == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (s.at(k) == u'+' || s.at(k) == u'-'))
                    ++k;
                if (k < n && IsDigit(s.at(k))) {
                    while (k < n && IsDigit(s.at(k)))
                        ++k;
                    j = k;
                }
            }
            // A word character or point right after the number refuses the text: "1e" stops before
            // the e and then meets it, "1.2.3" meets the second point, and "2x" meets the x.
            if (j < n && (IsWordChar(s.at(j)) || s.at(j) == u'.'))
                return false;
            out.push_back({Token::Number, i, j});
            i = j;
        } else if (IsWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && IsWordChar(s.at(j)))
                ++j;
            // The keyword is looked up once here, so the Reader compares enum values instead of
            // text.
            out.push_back({Token::Word, i, j, KeywordOf(QStringView(s).mid(i, j - i))});
            i = j;
        } else if (c == u'?' || (c == u':' && i + 1 < n && IsWordStart(s.at(i + 1)))) {
            return false;  // parameters of its own: the statement runs as it is
        } else {
            // Anything else is a one-character Symbol, or a two-character one for <=, >=, !=, ^=,
            // ~=, <> and ||, so each comparison operator is a single token.
            qsizetype len = 1;
            if (i + 1 < n) {
                const QChar d = s.at(i + 1);
                if ((d == u'=' && (c == u'<' || c == u'>' || c == u'!' || c == u'^' || c == u'~')) ||
                    (c == u'<' && d == u'>') || (c == u'|' && d == u'|'))
                    len = 2;
            }
            out.push_back({Token::Symbol, i, i + len});
            i += len;
        }
    }
    return true;
}

// --- Reading the token list ----------------------------------------------------------

class Reader {
public:
    // Reader keeps references, not copies, so the text and the token vector must live as long as
    // the Reader does.
    Reader(const QString& text, const std::vector<Token>& tokens) : FText(text), FTokens(tokens) {}

    qsizetype Size() const { return qsizetype(FTokens.size()); }
    QStringView View(qsizetype i) const
    {
        const Token& t = FTokens[size_t(i)];
        return QStringView(FText).mid(t.Begin, t.End - t.Begin);
    }
    // Out-of-range indexes give false, so callers may probe i - 1 or i + 2 without checking bounds
    // first.
    bool IsWord(qsizetype i, Kw word) const { return i >= 0 && i < Size() && FTokens[size_t(i)].Keyword == word; }
    bool IsSymbol(qsizetype i, QLatin1String symbol) const
    {
        return i >= 0 && i < Size() && FTokens[size_t(i)].Kind == Token::Symbol && View(i) == symbol;
    }
    bool IsAnyWord(qsizetype i, std::initializer_list<Kw> words) const
    {
        // A token that is no keyword is rejected at once, so Kw::None in words never matches.
        if (i < 0 || i >= Size() || FTokens[size_t(i)].Keyword == Kw::None)
            return false;
        for (Kw w : words)
            if (FTokens[size_t(i)].Keyword == w)
                return true;
        return false;
    }
    // KindAt and View do not check the index; callers test it first.
    Token::TKind KindAt(qsizetype i) const { return FTokens[size_t(i)].Kind; }

    // Tokens of a literal starting at i: a text or a number, or a minus and a number.
    qsizetype LiteralLength(qsizetype i) const
    {
        if (i < 0 || i >= Size())
            return 0;
        // A lone String or Number counts one token. A minus followed by a number counts two,
        // whether or not a blank separates them. A leading plus or a Quoted token is no literal.
        if (KindAt(i) == Token::String || KindAt(i) == Token::Number)
            return 1;
        if (IsSymbol(i, QLatin1String("-")) && i + 1 < Size() && KindAt(i + 1) == Token::Number)
            return 2;
        return 0;
    }

    // Tokens of a column name at i: NAME or ALIAS.NAME.
    qsizetype ColumnLength(qsizetype i) const
    {
        // A keyword or a Quoted identifier is never a column here, so a comparison with "Name"
        // keeps its literal in the text.
        if (i < 0 || i >= Size() || KindAt(i) != Token::Word || IsKeyword(i))
            return 0;
        // A dotted name needs plain words on both sides: A.B counts three tokens, and A alone
        // counts one.
        if (IsSymbol(i + 1, QLatin1String(".")) && i + 2 < Size() && KindAt(i + 2) == Token::Word && !IsKeyword(i + 2))
            return 3;
        return 1;
    }

    bool IsComparison(qsizetype i) const
    {
        if (i < 0 || i >= Size() || KindAt(i) != Token::Symbol)
            return false;
        for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">=", "^=", "~="})
            if (View(i) == QLatin1String(op))
                return true;
        return false;
    }

    // Where a condition starts: after WHERE, AND, OR, NOT or an opening parenthesis.
    bool StartsCondition(qsizetype i) const
    {
        // The test looks only at the token before i.
        return IsSymbol(i - 1, QLatin1String("(")) || IsAnyWord(i - 1, {Kw::Where, Kw::And, Kw::Or, Kw::Not});
    }
    // Where a condition ends.
    bool EndsCondition(qsizetype i) const
    {
        // The end of the token list also ends a condition, so a literal that is last in the
        // statement qualifies.
        return i >= Size() || IsSymbol(i, QLatin1String(")")) || IsSymbol(i, QLatin1String(";")) ||
               IsAnyWord(i, {Kw::And, Kw::Or, Kw::Order, Kw::Group, Kw::Having, Kw::Union, Kw::Plan, Kw::Rows,
                             Kw::Returning, Kw::For, Kw::Into});
    }

private:
    // Reserved words: none of them names a column.
    bool IsKeyword(qsizetype i) const { return FTokens[size_t(i)].Keyword != Kw::None; }

    const QString& FText;
    const std::vector<Token>& FTokens;
};

struct Span {
    // Count is 1, or 2 for a minus and its number.
    qsizetype First;  // token index
    qsizetype Count;
};

// The lone literals of "INSERT ... VALUES (v1, v2, ...)".
void InsertValues(const Reader& r, std::vector<Span>& out)
{
    // Depth skips a VALUES nested in parentheses. The column list's parentheses close before
    // VALUES, so depth is back at 0 there.
    int depth = 0;
    for (qsizetype i = 0; i < r.Size(); ++i) {
        if (r.IsSymbol(i, QLatin1String("(")))
            ++depth;
        else if (r.IsSymbol(i, QLatin1String(")")))
            --depth;
        else if (depth == 0 && r.IsWord(i, Kw::Values) && r.IsSymbol(i + 1, QLatin1String("("))) {
            qsizetype item = i + 2;
            int inner = 0;
            // Items are split at commas at inner depth 0, and the list ends at its closing
            // parenthesis.
            for (qsizetype j = item; j < r.Size(); ++j) {
                if (r.IsSymbol(j, QLatin1String("(")))
                    ++inner;
                else if (r.IsSymbol(j, QLatin1String(")")) && inner > 0)
                    --inner;
                else if (inner == 0 && (r.IsSymbol(j, QLatin1String(",")) || r.IsSymbol(j, QLatin1String(")")))) {
                    const qsizetype len = r.LiteralLength(item);
                    // Only an item that is a literal and nothing else is lifted. In VALUES (1,
                    // 'a', f(2), -3) the spans are 1, 'a' and the two tokens of -3, while f(2)
                    // stays.
                    if (len > 0 && item + len == j)
                        out.push_back({item, len});
                    if (r.IsSymbol(j, QLatin1String(")")))
                        return;
                    item = j + 1;
                }
            }
            // Only the first VALUES list at depth 0 is read, even when its closing parenthesis is
            // missing.
            return;
        }
    }
}

// The lone literals of "UPDATE ... SET c1 = v1, c2 = v2 WHERE ...".
void UpdateAssignments(const Reader& r, std::vector<Span>& out)
{
    qsizetype i = 0;
    while (i < r.Size() && !r.IsWord(i, Kw::Set))
        ++i;
    // Without SET, i ends one past the last token and the loop does not run; otherwise it moves to
    // the first token after SET.
    ++i;
    while (i < r.Size()) {
        const qsizetype column = r.ColumnLength(i);
        // Reading stops at the first assignment that is not of the form column = value.
        if (column == 0 || !r.IsSymbol(i + column, QLatin1String("=")))
            return;
        const qsizetype value = i + column + 1;
        qsizetype end = value;
        // The value runs to the next comma, semicolon or clause word outside parentheses.
        int depth = 0;
        for (; end < r.Size(); ++end) {
            if (r.IsSymbol(end, QLatin1String("(")))
                ++depth;
            else if (r.IsSymbol(end, QLatin1String(")")))
                --depth;
            else if (depth == 0 && (r.IsSymbol(end, QLatin1String(",")) || r.IsSymbol(end, QLatin1String(";")) ||
                                    r.IsAnyWord(end, {Kw::Where, Kw::Returning, Kw::Rows, Kw::Plan, Kw::Order})))
                break;
        }
        const qsizetype len = r.LiteralLength(value);
        // In SET a = 1, b = b + 1 WHERE ..., 1 is lifted and b + 1 is not, because b is no
        // literal.
        if (len > 0 && value + len == end)
            out.push_back({value, len});
        if (!r.IsSymbol(end, QLatin1String(",")))
            return;
        i = end + 1;
    }
}

// The literals compared with a column in WHERE conditions, at any depth.
void WhereComparisons(const Reader& r, std::vector<Span>& out)
{
    // Each parenthesis level inherits its parent's flag, so (a = 1 OR b = 2) inside a WHERE is
    // read. Closing a level restores the outer flag, and the bottom entry is never popped.
    std::vector<bool> inWhere{false};  // per parenthesis depth
    for (qsizetype i = 0; i < r.Size(); ++i) {
        if (r.IsSymbol(i, QLatin1String("("))) {
            inWhere.push_back(inWhere.back());
            continue;
        }
        if (r.IsSymbol(i, QLatin1String(")"))) {
            if (inWhere.size() > 1)
                inWhere.pop_back();
            continue;
        }
        if (r.IsWord(i, Kw::Where)) {
            inWhere.back() = true;
            continue;
        }
        // These words leave the WHERE clause of the current level; a subquery's SELECT clears its
        // level until the subquery's own WHERE.
        if (r.IsAnyWord(i, {Kw::Select, Kw::Order, Kw::Group, Kw::Having, Kw::Union, Kw::Plan, Kw::Rows, Kw::Returning,
                            Kw::For, Kw::Into})) {
            inWhere.back() = false;
            continue;
        }
        // Only a token right after WHERE, AND, OR, NOT or ( can start a comparison.
        if (!inWhere.back() || !r.StartsCondition(i))
            continue;
        // column op literal
        if (const qsizetype column = r.ColumnLength(i); column > 0 && r.IsComparison(i + column)) {
            const qsizetype literal = i + column + 1;
            const qsizetype len = r.LiteralLength(literal);
            // The literal must end the condition: in WHERE a = 5 AND b = 6 both literals are
            // lifted, while in WHERE a = 5 + 1 the plus stops it.
            if (len > 0 && r.EndsCondition(literal + len)) {
                out.push_back({literal, len});
                // Moving i to the literal's last token keeps its tokens from being read again.
                i = literal + len - 1;
            }
            continue;
        }
        // literal op column
        if (const qsizetype len = r.LiteralLength(i); len > 0 && r.IsComparison(i + len)) {
            const qsizetype column = r.ColumnLength(i + len + 1);
            if (column > 0 && r.EndsCondition(i + len + 1 + column)) {
                out.push_back({i, len});
                // i lands on the column's last token for the same reason.
                i = i + len + column;
            }
        }
    }
}

// A number literal the way a parameter carries it exactly, or false.
bool ReadNumber(QStringView written, int dialect, TLiftedLiteral& out)
{
    // The sign is dropped only for counting; out.Value keeps it.
    const QStringView digits = written.startsWith(u'-') ? written.mid(1) : written;
    int significant = 0;
    int fraction = 0;  // digits after the point
    bool leading = true;
    bool decimal = false;
    qsizetype exponentAt = -1;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits.at(i);
        if (c == u'.') {
            decimal = true;
            continue;
        }
        // Counting stops at the exponent; its digits are read further down.
        if (c == u'e' || c == u'E') {
            exponentAt = i;
            break;
        }
        if (decimal)
            ++fraction;
        // Zeros before the first other digit, including those after the point, are not
        // significant: 0.001 has one significant digit and three after the point, and 100 has
        // three significant digits.
        if (c != u'0' || !leading) {
            leading = false;
            ++significant;
        }
    }
    // Nine significant digits always fit 32 bits (999999999 is below 2147483647), so such an
    // integer stays an integer in either dialect.
    if (exponentAt < 0 && !decimal) {
        // Dialect 1 reads an integer beyond 32 bits as a double.
        if (significant > 9)
            return false;
        out.Kind = TLiftedLiteral::TKind::Integer;
        out.Value = written.toString();
        return true;
    }
    // In dialect 3 a decimal is an exact number of its own scale. In dialect 1
    // it is a double: the server reads its digits as a whole number and then
    // divides or multiplies by the power of ten of its scale, which gives the
    // double nearest to the decimal (the one a bound double carries) only while
    // the digits fit a double's 53 bits and that power is exact (up to 1E22).
    if (dialect != 1 || significant > 15)
        return false;
    int exponent = 0;
    if (exponentAt >= 0) {
        bool ok = false;
        exponent = digits.mid(exponentAt + 1).toInt(&ok);
        // The bound of 300 keeps fraction - exponent a small int, far beyond the 22 allowed below.
        if (!ok || exponent > 300 || exponent < -300)
            return false;
    }
    // Scale is the power of ten that divides the digits: 12.50 gives 2, 1.5E3 gives 1 - 3 = -2,
    // and 1E-25 gives 25, which is refused.
    const int scale = fraction - exponent;
    if (scale > 22 || scale < -22)
        return false;
    out.Kind = TLiftedLiteral::TKind::Decimal;
    out.Value = written.toString();
    return true;
}

QString TextOf(QStringView quoted)
{
    // The outer apostrophes are dropped and each doubled one becomes single: 'it''s' gives it's.
    QString value = quoted.mid(1, quoted.size() - 2).toString();
    value.replace(QStringLiteral("''"), QStringLiteral("'"));
    return value;
}

constexpr qsizetype kMaxText = 32765;                  // the longest VARCHAR a message carries
constexpr unsigned kNone = 0, kOctets = 1, kUtf8 = 4;  // character set ids

bool IsNumberType(unsigned type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64 || type == SQL_FLOAT || type == SQL_DOUBLE ||
           type == SQL_D_FLOAT;
}

}  // namespace

std::optional<TStatementShape> LiftLiterals(const QString& text, int dialect)
{
    std::vector<Token> tokens;
    // Text the tokenizer refuses, and text holding only blanks and comments, both run as written.
    if (!Tokenize(text, tokens) || tokens.empty())
        return std::nullopt;
    const Reader r(text, tokens);
    std::vector<Span> spans;
    // The first token decides the kind: INSERT and UPDATE add their own literals, DELETE and
    // SELECT only the WHERE ones, and anything else is refused.
    if (r.IsWord(0, Kw::Insert))
        InsertValues(r, spans);
    else if (r.IsWord(0, Kw::Update))
        UpdateAssignments(r, spans);
    else if (!r.IsWord(0, Kw::Delete) && !r.IsWord(0, Kw::Select))
        return std::nullopt;
    WhereComparisons(r, spans);
    if (spans.empty())
        return std::nullopt;
    // The passes add spans in their own order. Sorting lets the text be rebuilt left to right, and
    // a span that starts inside the previous one refuses the statement.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.First < b.First; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].First < spans[i - 1].First + spans[i - 1].Count)
            return std::nullopt;

    TStatementShape shape;
    shape.Text.reserve(text.size());
    qsizetype copied = 0;
    for (const Span& s : spans) {
        // A String span is one token, so first and last coincide there. A number span may be a
        // minus and then a number.
        const Token& first = tokens[size_t(s.First)];
        const Token& last = tokens[size_t(s.First + s.Count - 1)];
        TLiftedLiteral literal;
        if (last.Kind == Token::String) {
            literal.Value = TextOf(QStringView(text).mid(first.Begin, last.End - first.Begin));
            // The limit counts UTF-8 bytes, the same measure BindableValues applies to text.
            if (literal.Value.toUtf8().size() > kMaxText)
                return std::nullopt;
        } else {
            // A minus and its number, as one value ("- 5" is -5).
            QString written = QStringView(text).mid(last.Begin, last.End - last.Begin).toString();
            // Only the number's own characters are copied, so "- 5" becomes -5 without the blank.
            if (s.Count == 2)
                written.prepend(u'-');
            if (!ReadNumber(written, dialect, literal))
                return std::nullopt;
        }
        // The text since the previous literal is copied unchanged, comments included, and the
        // literal's tokens become a single "?": WHERE a = - 5 gives WHERE a = ?.
        shape.Text += QStringView(text).mid(copied, first.Begin - copied);
        shape.Text += u'?';
        copied = last.End;
        shape.Literals.push_back(std::move(literal));
    }
    // The rest after the last literal completes the text.
    shape.Text += QStringView(text).mid(copied);
    return shape;
}

bool BindableValues(const TStatementShape& shape, const std::vector<TColumnDesc>& params,
                    std::vector<TParam::Value>& values, std::vector<unsigned>& textCapacities)
{
    // A different count means the prepared statement has other parameters than the lifted
    // literals.
    if (params.size() != shape.Literals.size())
        return false;
    values.resize(params.size());
    // Only text values get a capacity; the other entries stay 0.
    textCapacities.assign(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i) {
        const TLiftedLiteral& literal = shape.Literals[i];
        const TColumnDesc& p = params[i];
        switch (literal.Kind) {
        case TLiftedLiteral::TKind::Text:
            if (p.Type == SQL_TEXT || p.Type == SQL_VARYING) {
                // NONE and OCTETS take the bytes as they come, which a literal and
                // a UTF-8 parameter might not give alike.
                if (p.CharSet == kNone || p.CharSet == kOctets)
                    return false;
                // A character of any set takes at most four bytes in UTF-8.
                const unsigned capacity =
                    unsigned(std::min<qsizetype>(p.CharSet == kUtf8 ? p.Length : p.Length * 4, kMaxText));
                if (literal.Value.toUtf8().size() > qsizetype(capacity))
                    return false;  // the server's own message for a value too long comes from the literal
                values[i] = literal.Value;
                textCapacities[i] = capacity;
            } else if (p.Type == SQL_TIMESTAMP || p.Type == SQL_TYPE_DATE) {
                TDateTime date = 0;
                // Only what ReadDateLiteral accepts is bound; its second argument is true for a
                // timestamp parameter.
                if (!ReadDateLiteral(literal.Value, p.Type == SQL_TIMESTAMP, date))
                    return false;
                values[i] = TParam::DateValue{date};
            } else {
                // Text for any other parameter type is refused.
                return false;
            }
            break;
        case TLiftedLiteral::TKind::Integer: {
            if (!IsNumberType(p.Type))
                return false;
            // Into a floating column an integer travels as the double it becomes
            // there (exact at nine digits), so that its message is the one of the
            // decimals that come in the same place.
            if (p.Type == SQL_DOUBLE || p.Type == SQL_FLOAT || p.Type == SQL_D_FLOAT)
                values[i] = double(literal.Value.toLongLong());
            else
                values[i] = qint64(literal.Value.toLongLong());
            break;
        }
        case TLiftedLiteral::TKind::Decimal: {
            if (!IsNumberType(p.Type))
                return false;
            const std::string written = literal.Value.toStdString();
            double x = 0;
            // from_chars must consume the whole text, sign and exponent included, before the value
            // is used.
            const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), x);
            if (error != std::errc() || end != written.data() + written.size())
                return false;
            values[i] = x;
            break;
        }
        }
    }
    return true;
}
