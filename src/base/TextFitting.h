#pragma once

#include <QString>

// Fits text to what a destination character set can hold, before any
// cleaning rule sees it: the Windows-1252 punctuation that Latin-1 lacks
// becomes its usual plain form (curly quotes, dashes, "...", "EUR", ...),
// letters outside the set lose their accent, and anything else becomes "?".
// Widths are applied afterwards by the setters, so a longer plain form can
// never overflow a column.
class TTextFitter {
public:
    enum class TTarget {
        AsIs,         // UTF8, UNICODE_FSS, NONE, OCTETS, or a set we do not know: nothing to fit
        Latin1,       // ISO8859_1
        Windows1252,  // WIN1252
        Ascii,        // ASCII
    };

    explicit TTextFitter(TTarget target = TTarget::AsIs) : FTarget(target) {}
    // The fitter for a Firebird character set name (any case, blanks ignored).
    static TTextFitter ForCharacterSet(const QString& name);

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
