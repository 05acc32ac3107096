#pragma once

#include <QString>
#include <utility>
#include <vector>

// Fits text to what a destination character set can hold, before any
// cleaning rule sees it: the Windows-1252 punctuation that Latin-1 lacks
// becomes its usual plain form (curly quotes, dashes, "...", "EUR", ...),
// letters outside the set lose their accent, and anything else becomes "?".
// Widths are applied afterwards by the setters, so a longer plain form can
// never overflow a column.
class TTextFitter {
public:
    enum class TTarget {
        AsIs,               // UTF8, UNICODE_FSS, NONE, OCTETS, or a set we do not know: nothing to fit
        Latin1,             // ISO8859_1
        Windows1252,        // WIN1252
        Ascii,              // ASCII
        Latin1Windows1252,  // what ISO8859_1 and WIN1252 both hold: one text bound for both
    };

    explicit TTextFitter(TTarget target = TTarget::AsIs) : FTarget(target) {}
    // The fitter for a Firebird character set name (any case, blanks ignored).
    static TTextFitter ForCharacterSet(const QString& name);
    // The fitter whose text both a's and b's destinations hold: a text that
    // goes to two columns, or through a connection that speaks a code page.
    static TTextFitter Strictest(TTextFitter a, TTextFitter b);

    TTarget Target() const { return FTarget; }
    bool FitsEverything() const { return FTarget == TTarget::AsIs; }
    // True when the destination holds the character as it is.
    bool Holds(char32_t c) const;
    // The text the destination can hold; the same text when it holds all of it.
    QString Fit(const QString& text) const;

private:
    QString FitChar(char32_t c) const;

    TTarget FTarget;
};

// The fitter of each source column a driver reads as text, made from the
// destination columns it feeds; Default for every other column.
struct TTextFitters {
    TTextFitter Default;
    std::vector<std::pair<QString, TTextFitter>> Columns;  // source column (as the driver names it), fitter

    TTextFitter For(const QString& column) const
    {
        for (const auto& [name, fitter] : Columns)
            if (name == column)
                return fitter;
        return Default;
    }
};
