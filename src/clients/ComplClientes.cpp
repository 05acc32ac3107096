/*
 * Converts one client complement row at a time into COMPCLIE. The column list is built once as a
 * static, and the insert statement is built once from it. The setters cut each value to its column
 * width and pad the client code. ExecutaSql binds the current fields through that insert and then
 * resets them. The constructor resets the fields first, so a row that sets nothing still carries a
 * release date the insert can read.
 */
#include "clients/ComplClientes.h"

#include "base/TextRules.h"
#include "db/FormatSettings.h"

namespace {

using R = TConverteCompClie;

// The widths the setters cut to, which the description gives the destination's check.
constexpr int kCodCliente = 8;
constexpr int kUsuario = 10;
constexpr int kDataLib = 10;
constexpr int kEnderecoNfe = 60;
constexpr int kNumeroNfe = 5;
constexpr int kComplementoNfe = 60;

const TTableColumns<R>::TStatement& Insercao()
{
    // Built on the first call and reused for every row afterwards, so the statement text is
    // derived from Colunas() only once.
    static const TTableColumns<R>::TStatement insert = R::Colunas().Insert();
    return insert;
}

}  // namespace

const TTableColumns<TConverteCompClie>& TConverteCompClie::Colunas()
{
    using Coluna::Texto;
    // The release date goes as the date and time the regional settings read
    // from its text.
    static const TTableColumns<R> colunas(
        QStringLiteral("COMPCLIE"),
        {
            Texto(QStringLiteral("CODCLIENTE"), kCodCliente, &R::FCodcliente),
            Texto(QStringLiteral("REFCOMERCIAIS"), 0, &R::FRefComerciais),
            Texto(QStringLiteral("REFBANCARIAS"), 0, &R::FRefBancarias),
            Texto(QStringLiteral("USUARIO"), kUsuario, &R::FUsuario),
            Coluna::DataHora<R>(QStringLiteral("DATA_LIB"), [](const R& r) { return StrToDate(r.FData_lib); }),
            Texto(QStringLiteral("ENDERECONFE"), kEnderecoNfe, &R::FEnderecoNfe),
            Texto(QStringLiteral("NUMERONFE"), kNumeroNfe, &R::FNumeroNfe),
            Texto(QStringLiteral("COMPLEMENTONFE"), kComplementoNfe, &R::FComplementoNfe),
        },
        TTableColumns<R>::TRefusalWords::OfAParameter);
    return colunas;
}

TDestinationTable TConverteCompClie::Tabela()
{
    return Colunas().Description();
}

TConverteCompClie::TConverteCompClie(TIBDatabase& cBanco, ConversionUi& ui) : TConversao(cBanco, ui)
{
    LimpaVariavel();
}

void TConverteCompClie::SetCodcliente(const QString& Value)
{
    // Trimming comes before the cut, so leading blanks never use up any of the 8 places. A code of
    // 12 characters keeps only its first 8.
    FCodcliente = StrZero(FirstChars(TrimText(Value), kCodCliente), kCodCliente);
}

void TConverteCompClie::SetRefComerciais(const QString& Value)
{
    FRefComerciais = Value;
}

void TConverteCompClie::SetRefBancarias(const QString& Value)
{
    FRefBancarias = Value;
}

void TConverteCompClie::SetUsuario(const QString& Value)
{
    FUsuario = FirstChars(Value, kUsuario);
}

void TConverteCompClie::SetData_lib(const QString& Value)
{
    FData_lib = FirstChars(Value, kDataLib);
}

void TConverteCompClie::SetEnderecoNfe(const QString& Value)
{
    FEnderecoNfe = FirstChars(Value, kEnderecoNfe);
}

void TConverteCompClie::SetNumeroNfe(const QString& Value)
{
    FNumeroNfe = FirstChars(Value, kNumeroNfe);
}

void TConverteCompClie::SetComplementoNfe(const QString& Value)
{
    FComplementoNfe = FirstChars(Value, kComplementoNfe);
}

void TConverteCompClie::LimpaVariavel()
{
    FCodcliente.clear();
    FRefComerciais.clear();
    FRefBancarias.clear();
    FUsuario.clear();
    // A date the insert's StrToDate can read. An emptied field would make every reset row raise in
    // ExecutaSql.
    FData_lib = QStringLiteral("01/01/1900");
    FEnderecoNfe.clear();
    FNumeroNfe.clear();
    FComplementoNfe.clear();
}

void TConverteCompClie::LimpaTabela()
{
    // LimpaComCommit runs the delete and commits, so everything written before it is committed
    // too.
    LimpaComCommit(QStringLiteral("Delete from COMPCLIE"));
}

bool TConverteCompClie::ExecutaSql()
{
    // If Run raises (for example on an unreadable Data_lib), the reset below is skipped and the
    // fields keep the failed row.
    Insercao().Run(*QDestino, *this, FValores);
    LimpaVariavel();
    return true;
}
