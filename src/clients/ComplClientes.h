#pragma once

#include <QString>

#include "base/TableColumns.h"
#include "base/classConversao.h"

// One complement row of a client in COMPCLIE: references, the release of the
// client and the address parts of electronic invoices. Its setters only cut
// to the column widths (the client code is also padded); ExecutaSql binds the
// values to its insert.
class TConverteCompClie : public TConversao {
public:
    // COMPCLIE's columns, in the order the insert names them.
    static const TTableColumns<TConverteCompClie>& Colunas();
    // COMPCLIE as the insert writes it.
    static TDestinationTable Tabela();

    TConverteCompClie(TIBDatabase& cBanco, ConversionUi& ui);

    const QString& Codcliente() const { return FCodcliente; }
    // Trimmed, the first 8 characters, zero-padded to 8; any other character stays.
    void SetCodcliente(const QString& Value);
    const QString& RefComerciais() const { return FRefComerciais; }
    void SetRefComerciais(const QString& Value);
    const QString& RefBancarias() const { return FRefBancarias; }
    void SetRefBancarias(const QString& Value);
    const QString& Usuario() const { return FUsuario; }
    void SetUsuario(const QString& Value);
    // The release date as text in the short date format in force; only its
    // first 10 characters are kept (a time of day goes).
    const QString& Data_lib() const { return FData_lib; }
    void SetData_lib(const QString& Value);
    const QString& EnderecoNfe() const { return FEnderecoNfe; }
    void SetEnderecoNfe(const QString& Value);
    const QString& NumeroNfe() const { return FNumeroNfe; }
    void SetNumeroNfe(const QString& Value);
    const QString& ComplementoNfe() const { return FComplementoNfe; }
    void SetComplementoNfe(const QString& Value);

    // Release date 01/01/1900, every other field empty.
    void LimpaVariavel();
    // Empties COMPCLIE, then "Commit;": the run's work so far becomes durable.
    void LimpaTabela();
    // Inserts the record and resets it; always true. A Data_lib the short
    // date format cannot read (the empty text too) raises before anything is
    // written, and the record stays as it was.
    bool ExecutaSql();

private:
    QString FCodcliente;
    QString FRefComerciais;
    QString FRefBancarias;
    QString FUsuario;
    QString FData_lib;
    QString FEnderecoNfe;
    QString FNumeroNfe;
    QString FComplementoNfe;
};
