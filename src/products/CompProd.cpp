/*
 * Writes one product's stock record into COMPPROD through a column list that is built once and
 * shared by every instance. The insert is derived from that list: InsertVerificacao hands it to
 * the destination's check before a run, and ExecutaSql runs it with the record's current fields.
 * LimpaTabela empties the table through the base class's delete with commit.
 */
#include "products/CompProd.h"

#include "db/IBQuery.h"

const QString TConverteCompProd::SqlLimpaTabela = QStringLiteral("Delete from COMPPROD");

TConverteCompProd::TConverteCompProd(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

TConverteCompProd::~TConverteCompProd() = default;

void TConverteCompProd::SetCodProd(const QString& Value)
{
    // Zero-padded to the product code's 6, never cut: codprod declares no width.
    FCodProd = StrZero(Value, 6);
}

void TConverteCompProd::LimpaVariavel()
{
    SetCodProd(QString());
    // Company and grade defaults are literal texts. The code goes through SetCodProd like any code
    // read from the source, so it gets the same padding.
    SetCodEmpresa(QStringLiteral("00"));
    SetCodGrade(QStringLiteral("0000"));
    SetEstoque(0);
    SetPrecoCusto(0);
}

const TTableColumns<TConverteCompProd>& TConverteCompProd::Colunas()
{
    using R = TConverteCompProd;
    using namespace Coluna;
    // The list is built on the first call and kept for the program's life; Tabela, Insercao and
    // every instance read the same one. A width of 0 on the text columns means nothing is cut
    // there, matching SetCodProd, which pads without cutting.
    static const TTableColumns<R> colunas(QStringLiteral("COMPPROD"),
                                          {
                                              Texto(QStringLiteral("codprod"), 0, &R::FCodProd),
                                              Texto(QStringLiteral("codempresa"), 0, &R::FCodEmpresa),
                                              Texto(QStringLiteral("codgrade"), 0, &R::FCodGrade),
                                              Numero(QStringLiteral("estoque"), &R::FEstoque),
                                              Numero(QStringLiteral("estoqueDisponivel"), &R::FEstoqueDisp),
                                              Numero(QStringLiteral("estminimo"), &R::FEstMinimo),
                                              Numero(QStringLiteral("estmaximo"), &R::FEstMaximo),
                                              Numero(QStringLiteral("precomedio"), &R::FPrecoMedio),
                                              Numero(QStringLiteral("precocusto"), &R::FPrecoCusto),
                                              Numero(QStringLiteral("preconf"), &R::FPrecoNF),
                                          });
    return colunas;
}

TDestinationTable TConverteCompProd::Tabela()
{
    return Colunas().Description();
}

const TTableColumns<TConverteCompProd>::TStatement& TConverteCompProd::Insercao()
{
    // Derived once from the columns, so changing Colunas also changes the check text that
    // InsertVerificacao returns.
    static const TTableColumns<TConverteCompProd>::TStatement insert = Colunas().Insert();
    return insert;
}

QString TConverteCompProd::InsertVerificacao()
{
    return Insercao().CheckText();
}

bool TConverteCompProd::ExecutaSql()
{
    // Run takes the destination query, this record and the shared parameter buffer FValores.
    // Nothing here resets the record afterwards.
    Insercao().Run(*QDestino, *this, FValores);
    return true;
}

void TConverteCompProd::LimpaTabela()
{
    LimpaComCommit(SqlLimpaTabela);
}
