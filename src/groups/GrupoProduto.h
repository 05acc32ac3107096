#pragma once

#include <QString>

#include "base/TableColumns.h"
#include "base/classConversao.h"

// One product group on its way into GRUPROD. The setters cut and pad the
// values to the destination's widths as they are set; ExecutaSql inserts the
// row and clears the record for the next one.
class TConverteGruposProd : public TConversao {
public:
    // GRUPROD's columns, in the order the insert names them.
    static const TTableColumns<TConverteGruposProd>& Colunas();
    // GRUPROD as the insert writes it.
    static TDestinationTable Tabela();
    // The insert ExecutaSql runs, as the destination checks it before a run.
    static QString InsertVerificacao();

    TConverteGruposProd(TIBDatabase& cBanco, ConversionUi& ui);

    const QString& Codigo() const { return FCodigo; }
    // The last three characters, zero-padded to three; neither trimmed nor upper-cased.
    void SetCodigo(const QString& Value);
    const QString& Descricao() const { return FDescricao; }
    // Trimmed, then the first 30 characters.
    void SetDescricao(const QString& Value);
    int DiasEstoqueMaximo() const { return FDiasEstoqueMaximo; }
    void SetDiasEstoqueMaximo(int Value) { FDiasEstoqueMaximo = Value; }
    int DiasEstoqueMinimo() const { return FDiasEstoqueMinimo; }
    void SetDiasEstoqueMinimo(int Value) { FDiasEstoqueMinimo = Value; }

    // Empty code and description (not 000), both day counts 0.
    void LimpaVariavel();
    // Empties GRUPROD, then "Commit;": the run's work so far becomes durable.
    void LimpaTabela();
    // Inserts the record and clears it; always true, failures raise (the
    // record then stays as it was).
    bool ExecutaSql();

private:
    QString FCodigo;
    QString FDescricao;
    int FDiasEstoqueMaximo = 0;
    int FDiasEstoqueMinimo = 0;
};
