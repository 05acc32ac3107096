/*
 * Turns one product group into a GRUPROD row. A column table, built once, binds each destination
 * column to a field of the record and names the setters that cut the two text columns. A single
 * insert statement is derived from that table and cached for every row. LimpaTabela empties the
 * destination first. After that, each source row fills the record through the setters, and
 * ExecutaSql runs the cached insert with the record's values and clears the record for the next
 * row.
 */
#include "groups/GrupoProduto.h"

#include "base/TextRules.h"

namespace {

using R = TConverteGruposProd;

// The widths the setters cut to, which the description gives the destination's check.
constexpr int kCodigo = 3;
constexpr int kDescricao = 30;

const TTableColumns<R>::TStatement& Insercao()
{
    // Built once, on first use, from Colunas(), so the statement names the columns in the table's
    // order. Every later insert and check reuses it.
    static const TTableColumns<R>::TStatement insert = R::Colunas().Insert();
    return insert;
}

}  // namespace

const TTableColumns<TConverteGruposProd>& TConverteGruposProd::Colunas()
{
    using namespace Coluna;
    static const TTableColumns<R> colunas(
        QStringLiteral("GRUPROD"),
        {
            Texto(QStringLiteral("CODGRUPO"), kCodigo, &R::FCodigo).Via(&R::SetCodigo),
            Texto(QStringLiteral("DESCRICAO"), kDescricao, &R::FDescricao).Via(&R::SetDescricao),
            Inteiro(QStringLiteral("DIASESTMAXIMO"), &R::FDiasEstoqueMaximo),
            Inteiro(QStringLiteral("DIASESTMINIMO"), &R::FDiasEstoqueMinimo),
        },
        TTableColumns<R>::TRefusalWords::OfAParameter);
    return colunas;
}

TDestinationTable TConverteGruposProd::Tabela()
{
    return Colunas().Description();
}

QString TConverteGruposProd::InsertVerificacao()
{
    return Insercao().CheckText();
}

TConverteGruposProd::TConverteGruposProd(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

void TConverteGruposProd::SetCodigo(const QString& Value)
{
    // LastChars runs first, so a longer code loses its leading characters instead of raising an
    // error: "01234" keeps "234".
    FCodigo = StrZero(LastChars(Value, kCodigo), kCodigo);
}

void TConverteGruposProd::SetDescricao(const QString& Value)
{
    // Trimming comes before cutting, so leading blanks never use up any of the 30 characters.
    FDescricao = FirstChars(TrimText(Value), kDescricao);
}

void TConverteGruposProd::LimpaVariavel()
{
    FCodigo.clear();
    FDescricao.clear();
    FDiasEstoqueMaximo = 0;
    FDiasEstoqueMinimo = 0;
}

void TConverteGruposProd::LimpaTabela()
{
    LimpaComCommit(QStringLiteral("Delete From GRUPROD"));
}

bool TConverteGruposProd::ExecutaSql()
{
    // LimpaVariavel runs only after Run returns normally.
    Insercao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}
