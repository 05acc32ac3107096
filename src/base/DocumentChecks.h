#pragma once

#include <QString>
#include <optional>

// Checks of the documents a shop's records carry, made on the values as the
// converters store them and on the text the source held: they only tell what
// is wrong, they change nothing.
namespace DocumentChecks {

enum class TDocumentKind {
    CpfCnpj,  // a CPF (11 digits) or a CNPJ (14 characters, numeric or alphanumeric); ISENTO is no finding
    Cep,      // eight digits
    Uf,       // one of the 27 units of the federation
    Email,    // the shape of one e-mail address
};

// What is wrong with the value, in words for the report; nothing when it is
// right or empty.
std::optional<QString> Problem(TDocumentKind kind, const QString& value);
// The same, and also what the cleaning made of the text the source held: a
// cut that dropped characters, a value emptied, a state that was neither a
// code nor a name, addresses left out. Nothing when the stored value is right
// and says all the source said.
std::optional<QString> Problem(TDocumentKind kind, const QString& source, const QString& value);

// The code of the state whose full name the value is, in any letter case,
// with or without accents, blanks at both ends and doubled inside ignored
// ("Sao Paulo", "mato grosso do sul", "PARANÁ"); nothing for any other value.
std::optional<QString> UfDoNome(const QString& value);

// A tax number as typed without the words around it ("CPF 111.444.777-35",
// "CNPJ: ...", "... (CPF)"): the blank-separated parts at either end that hold
// no digit are left out; the empty text when no part holds one.
QString SemRotulos(const QString& value);

// The two check digits of a CNPJ from its first twelve characters (digits,
// or from July 2026 also the letters A to Z): each character weighs its code
// minus 48. Empty when a character is neither.
QString CnpjCheckDigits(const QString& first12);
// The two check digits of a CPF from its first nine digits; empty when one is no digit.
QString CpfCheckDigits(const QString& first9);

bool CpfValido(const QString& cpf);    // 11 digits, right check digits, not all alike
bool CnpjValido(const QString& cnpj);  // 14 characters, right check digits, not all alike
bool UfValida(const QString& uf);      // upper case, as the destination keeps it

}  // namespace DocumentChecks
