#pragma once

#include <QString>

#include "base/TableColumns.h"
#include "base/classConversao.h"

// The stock record of one product on its way into COMPPROD. Its defaults are
// set once, on creation; ExecutaSql writes the row and keeps the values, so
// each row only overwrites what it sets.
class TConverteCompProd : public TConversao {
public:
    TConverteCompProd(TIBDatabase& cBanco, ConversionUi& ui);
    ~TConverteCompProd() override;

    // COMPPROD as the insert names it.
    static TDestinationTable Tabela();
    static const QString SqlLimpaTabela;

    // Inserts the record; always true, failures raise. The record is not cleared.
    bool ExecutaSql();
    // Empties COMPPROD, then "Commit;": the run's work so far becomes durable.
    void LimpaTabela();
    // The insert as the destination checks it before a run.
    static QString InsertVerificacao();

    // Zero-padded to 6; neither trimmed nor cut.
    const QString& CodProd() const { return FCodProd; }
    void SetCodProd(const QString& Value);
    const QString& CodEmpresa() const { return FCodEmpresa; }
    void SetCodEmpresa(const QString& Value) { FCodEmpresa = Value; }
    const QString& CodGrade() const { return FCodGrade; }
    void SetCodGrade(const QString& Value) { FCodGrade = Value; }
    double Estoque() const { return FEstoque; }
    void SetEstoque(double Value) { FEstoque = Value; }
    double EstMaximo() const { return FEstMaximo; }
    void SetEstMaximo(double Value) { FEstMaximo = Value; }
    double EstMinimo() const { return FEstMinimo; }
    void SetEstMinimo(double Value) { FEstMinimo = Value; }
    double PrecoCusto() const { return FPrecoCusto; }
    void SetPrecoCusto(double Value) { FPrecoCusto = Value; }
    double PrecoMedio() const { return FPrecoMedio; }
    void SetPrecoMedio(double Value) { FPrecoMedio = Value; }
    double EstoquDisp() const { return FEstoqueDisp; }
    void SetEstoquDisp(double Value) { FEstoqueDisp = Value; }
    double PrecoNF() const { return FPrecoNF; }
    void SetPrecoNF(double Value) { FPrecoNF = Value; }

private:
    // Code 000000, company 00, grade 0000, stock and cost 0; the other
    // quantities and prices keep their values. Runs only on creation.
    void LimpaVariavel();
    static const TTableColumns<TConverteCompProd>& Colunas();
    static const TTableColumns<TConverteCompProd>::TStatement& Insercao();

    QString FCodProd;
    QString FCodEmpresa;
    QString FCodGrade;
    double FEstoque = 0;
    double FEstMaximo = 0;
    double FEstMinimo = 0;
    double FPrecoCusto = 0;
    double FPrecoMedio = 0;
    double FEstoqueDisp = 0;
    double FPrecoNF = 0;
};
