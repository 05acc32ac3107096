// The product record, its insert and updates, its side tables and the stock
// record, on real databases.
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

#include "db/DatabaseError.h"
#include "db/FormatSettings.h"
#include "products/CompProd.h"
#include "products/Produto.h"
#include "products/ProdutosFixture.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/WrittenStatements.h"

namespace {

// The column names of an INSERT ... (names) VALUES (...).
QStringList InsertColumns(const QString& sql)
{
    // The column list is taken to be the first parenthesised text, which holds as long as the
    // table name before it has no '('. The text up to ") VALUES (" is then split into the names.
    const qsizetype open = sql.indexOf(u'(');
    const qsizetype close = sql.indexOf(QStringLiteral(") VALUES ("));
    // Splitting on ", " expects the names to be joined by a comma and one blank. The size of this
    // list is the count the tests compare: 101 for a fresh record, 102 with one date set, 105 with
    // all four.
    return sql.mid(open + 1, close - open - 1).split(QStringLiteral(", "));
}

// The column names an UPDATE ... SET sets, for a record whose texts hold no " = ".
QStringList UpdateColumns(const QString& sql)
{
    // Only the SET part is scanned: the text before the first " WHERE ". A literal holding " WHERE
    // " would cut the list short, just as one holding " = " would add a false name.
    QStringList names;
    const QString sets = sql.section(QStringLiteral(" WHERE "), 0, 0);
    // Static, so the pattern is built once however many statements are scanned. A name is a run of
    // word characters directly before " = ", so quoted values with no " = " never match.
    static const QRegularExpression name(QStringLiteral("(\\w+) = "));
    for (const auto& m : name.globalMatch(sets))
        names << m.captured(1);
    return names;
}

// Each test gets fresh databases and a fresh recording UI. Converters built on dbs.Vantoro write
// inside dbs.TransacaoVantoro, which the fixture's own reads never see until it is committed.
class ProdutoTest : public ::testing::Test {
protected:
    // Makes the converter's statements visible to the fixture's own transactions.
    void Commit()
    {
        // Guarded so that calling it with no open transaction does nothing. This covers the case
        // where a converter has already committed, and the case where Commit is called twice in a
        // row.
        if (dbs.TransacaoVantoro.InTransaction())
            dbs.TransacaoVantoro.Commit();
    }
    // Commits first, so the rows read include every statement written so far. Each row comes back
    // as one string, fields joined by '|'. NULL reads as "<null>", decimals use a comma and dates
    // read as dd/mm/yyyy, as the expected rows below show.
    QStringList Produtos(const QString& columns)
    {
        Commit();
        return TestDatabases::Rows(
            dbs.Vantoro, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PRODUTO ORDER BY CODPROD"));
    }

    TestDatabases dbs;
    RecordingUi ui;
};

}  // namespace

// One record is reused for every case, and each setter replaces only its own property, so the
// cases do not interfere. In the first Descricao case, the 60 characters are 38 of text, then 12
// blanks, then 10 'x'. Cutting them to 50 leaves the 38 characters plus 12 blanks, and the
// trailing blanks are then trimmed, giving left(38). Descricao2 keeps all 50 because it cuts
// without trimming.
TEST(ProdutoRecord, SettersCleanCutAndPad)
{
    using P = TConverteProduto;
    // Property only labels the trace. Set and Get are member pointers to the same property, so
    // each case writes through one and reads back through the other.
    struct Case {
        const char* Property;
        void (P::*Set)(const QString&);
        const QString& (P::*Get)() const;
        QString Value;
        QString Expected;
    };
    // 60 characters whose first 50 end in blanks
    const QString sessenta =
        QStringLiteral("Parafuso sextavado zincado 1/4 x 2 pol") + QString(12, u' ') + QString(10, u'x');
    // Codes are padded with zeros on the left, but each code follows its own rule. CodProd trims,
    // pads and keeps the first 6: "1234567" becomes "123456". CodGrupo pads to 3 and keeps the
    // last 3: "12345" becomes "345". It does not trim, so " 7" becomes "0 7", yet an all-blank
    // value becomes "". PrincipalFornecedor and CodTribut01 pad but never cut. CodSubGrupo turns
    // only an empty value into "", so a single blank pads to "00 ". Other texts split on trimming:
    // Descricao3, Referencia, DescricaoPreco4 and Observacao keep their blanks, while the
    // CampoLivre fields trim line breaks as well.
    const Case cases[] = {
        {"CodProd", &P::SetCodProd, &P::CodProd, "12", "000012"},
        {"CodProd", &P::SetCodProd, &P::CodProd, " 7 ", "000007"},
        {"CodProd", &P::SetCodProd, &P::CodProd, "1234567", "123456"},
        {"CodProd", &P::SetCodProd, &P::CodProd, "", "000000"},
        {"Descricao", &P::SetDescricao, &P::Descricao, sessenta, sessenta.left(38)},
        {"Descricao", &P::SetDescricao, &P::Descricao, "\t Arroz ", "Arroz"},
        // the 60 above ends its first 50 in blanks: as wide as the column stays whole, one more is cut
        {"Descricao", &P::SetDescricao, &P::Descricao, QString(50, u'd'), QString(50, u'd')},
        {"Descricao", &P::SetDescricao, &P::Descricao, QString(51, u'd'), QString(50, u'd')},
        {"Descricao2", &P::SetDescricao2, &P::Descricao2, sessenta, sessenta.left(50)},
        {"Descricao3", &P::SetDescricao3, &P::Descricao3, " x ", " x "},
        {"Referencia", &P::SetReferencia, &P::Referencia, " REF-0001-0002-0003-0004", " REF-0001-0002-0003-"},
        {"RefFabricante", &P::SetRefFabricante, &P::RefFabricante, "  K-4471/2-ABCDEFGHIJKLMN ",
         "K-4471/2-ABCDEFGHIJK"},
        {"PrincipalFornecedor", &P::SetPrincipalFornecedor, &P::PrincipalFornecedor, " 12 ", "000012"},
        {"PrincipalFornecedor", &P::SetPrincipalFornecedor, &P::PrincipalFornecedor, "1234567", "1234567"},
        {"PrincipalFornecedor", &P::SetPrincipalFornecedor, &P::PrincipalFornecedor, "   ", ""},
        {"CodGrupo", &P::SetCodGrupo, &P::CodGrupo, "5", "005"},
        {"CodGrupo", &P::SetCodGrupo, &P::CodGrupo, "12345", "345"},
        {"CodGrupo", &P::SetCodGrupo, &P::CodGrupo, "   ", ""},
        {"CodGrupo", &P::SetCodGrupo, &P::CodGrupo, " 7", "0 7"},  // the value as given, not trimmed
        {"CodSubGrupo", &P::SetCodSubGrupo, &P::CodSubGrupo, "42", "042"},
        {"CodSubGrupo", &P::SetCodSubGrupo, &P::CodSubGrupo, "", ""},
        {"CodSubGrupo", &P::SetCodSubGrupo, &P::CodSubGrupo, " ", "00 "},
        {"UnidEntrada", &P::SetUnidEntrada, &P::UnidEntrada, "UNIDADE", "UNIDAD"},
        {"UnidSaida", &P::SetUnidSaida, &P::UnidSaida, "pacote", "pacote"},
        {"CodFamilia", &P::SetCodFamilia, &P::CodFamilia, "123", "12"},
        {"CodTipoProduto", &P::SetCodTipoProduto, &P::CodTipoProduto, "001", "00"},
        {"DescricaoPreco", &P::SetDescricaoPreco, &P::DescricaoPreco, "Preço de atacado", "Preço de a"},
        {"DescricaoPreco4", &P::SetDescricaoPreco4, &P::DescricaoPreco4, " Varejo ", " Varejo "},
        {"CodLocal", &P::SetCodLocal, &P::CodLocal, "Prateleira 12", "Pratelei"},
        {"CampoLivre1", &P::SetCampoLivre1, &P::CampoLivre1, "  Coração D'Ouro Alimentos ", "Coração D'Ouro Alime"},
        {"CampoLivre2", &P::SetCampoLivre2, &P::CampoLivre2, " a ", "a"},
        {"CampoLivre3", &P::SetCampoLivre3, &P::CampoLivre3, QStringLiteral("  ") + sessenta, sessenta.left(50)},
        {"CampoLivre4", &P::SetCampoLivre4, &P::CampoLivre4, "\r\nb\r\n", "b"},
        {"Observacao", &P::SetObservacao, &P::Observacao, "  livre  ", "  livre  "},
        {"Ativado", &P::SetAtivado, &P::Ativado, "SIM", "S"},
        {"TipoProd", &P::SetTipoProd, &P::TipoProd, "Revenda", "Revenda"},
        {"CodClasFis", &P::SetCodClasFis, &P::CodClasFis, "123", "0123"},
        {"CodClasFis", &P::SetCodClasFis, &P::CodClasFis, " 12", "0 12"},
        {"CodClasFis", &P::SetCodClasFis, &P::CodClasFis, "22030000", "22030000"},
        {"CodClasFis", &P::SetCodClasFis, &P::CodClasFis, "  ", ""},
        {"CodTribut00", &P::SetCodTribut00, &P::CodTribut00, "40", "040"},
        {"CodTribut00", &P::SetCodTribut00, &P::CodTribut00, " 4 ", "004"},
        {"CodTribut00", &P::SetCodTribut00, &P::CodTribut00, "  ", ""},
        {"CodTribut01", &P::SetCodTribut01, &P::CodTribut01, "1234", "1234"},
        {"CodTribut01", &P::SetCodTribut01, &P::CodTribut01, "7", "007"},
        {"CodTribut02", &P::SetCodTribut02, &P::CodTribut02, "60", "060"},
        {"CodTribut03", &P::SetCodTribut03, &P::CodTribut03, "", ""},
        {"CodTribut03", &P::SetCodTribut03, &P::CodTribut03, "40", "040"},
        {"CodTributDiversos", &P::SetCodTributDiversos, &P::CodTributDiversos, "9", "009"},
        {"Embalagem", &P::SetEmbalagem, &P::Embalagem, " Caixa com 12 unidades ", "Caixa com 12 un"},
        {"CodFabric", &P::SetCodFabric, &P::CodFabric, "123456", "12345"},
        {"CodFabric", &P::SetCodFabric, &P::CodFabric, " 7 ", "00007"},
        {"CodFabric", &P::SetCodFabric, &P::CodFabric, " ", ""},
        {"CodVolume", &P::SetCodVolume, &P::CodVolume, "CX12", "CX1"},
        {"TipoEntrega", &P::SetTipoEntrega, &P::TipoEntrega, "Retira", "R"},
        {"CFOPForaUF", &P::SetCFOPForaUF, &P::CFOPForaUF, "6102-1", "6102"},
        {"CFOPDentroUF", &P::SetCFOPDentroUF, &P::CFOPDentroUF, "5102", "5102"},
        // one value longer than its column for each setter that cuts and has no case above
        {"Descricao3", &P::SetDescricao3, &P::Descricao3, QString(51, u'd'), QString(50, u'd')},
        {"CodSubGrupo", &P::SetCodSubGrupo, &P::CodSubGrupo, QString(5, u'4'), QString(3, u'4')},
        {"UnidSaida", &P::SetUnidSaida, &P::UnidSaida, QString(7, u'u'), QString(6, u'u')},
        {"DescricaoPreco2", &P::SetDescricaoPreco2, &P::DescricaoPreco2, QString(11, u'p'), QString(10, u'p')},
        {"DescricaoPreco3", &P::SetDescricaoPreco3, &P::DescricaoPreco3, QString(11, u'p'), QString(10, u'p')},
        {"DescricaoPreco4", &P::SetDescricaoPreco4, &P::DescricaoPreco4, QString(11, u'p'), QString(10, u'p')},
        {"CampoLivre2", &P::SetCampoLivre2, &P::CampoLivre2, QString(21, u'l'), QString(20, u'l')},
        {"CampoLivre4", &P::SetCampoLivre4, &P::CampoLivre4, QString(51, u'l'), QString(50, u'l')},
        {"CFOPDentroUF", &P::SetCFOPDentroUF, &P::CFOPDentroUF, QString(5, u'5'), QString(4, u'5')},
    };
    // A bare database object is enough here: the setters only shape values in memory, and nothing
    // in this test opens a connection.
    TIBDatabase db;
    RecordingUi ui;
    TConverteProduto produto(db, ui);
    for (const Case& c : cases) {
        // The trace names the property and the raw input, so a failing case can be told apart
        // among the several that share one setter.
        SCOPED_TRACE(std::string(c.Property) + " <- \"" + c.Value.toStdString() + "\"");
        (produto.*c.Set)(c.Value);
        // Compares the value as the getter returns it, so any trimming, padding or cutting done
        // inside the setter is what gets checked.
        EXPECT_EQ((produto.*c.Get)(), c.Expected);
    }
}

// The defaults come in three groups: fixed texts, empty texts with zero numbers, and dates of 1
// January 1900. LimpaVariavel must restore all of them but leave four properties alone.
TEST(ProdutoRecord, DefaultsAndWhatClearingKeeps)
{
    // Creating the first product converter fixes the program's short date
    // format, whatever it was: the default dates are read in it.
    const QString anterior = FormatSettings().ShortDateFormat;
    // A format different from the one the constructor sets, so the check below shows the
    // constructor overwrote it rather than found it already in place.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    TIBDatabase db;
    RecordingUi ui;
    TConverteProduto produto(db, ui);
    EXPECT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    // Under dd/mm/yyyy the text 01/01/1900 parses to that day. This is the value the date defaults
    // below are compared against.
    EXPECT_EQ(StrToDate(QStringLiteral("01/01/1900")), EncodeDate(1900, 1, 1));
    FormatSettings().ShortDateFormat = anterior;

    // Checked once on the fresh record and again after clearing. The three dates are midnight of 1
    // January 1900, CodProd is six zeros, the units are UN, and the flags are S, R and N. Other
    // texts are empty and numbers are 0.
    auto expectDefaults = [&] {
        EXPECT_EQ(produto.Data_Ult_Ent(), EncodeDateTime(1900, 1, 1, 0, 0, 0));
        EXPECT_EQ(produto.Data_Ult_Rea(), EncodeDateTime(1900, 1, 1, 0, 0, 0));
        EXPECT_EQ(produto.Data_Ult_Alteracao(), EncodeDateTime(1900, 1, 1, 0, 0, 0));
        EXPECT_EQ(produto.CodProd(), QStringLiteral("000000"));
        EXPECT_EQ(produto.UnidEntrada(), QStringLiteral("UN"));
        EXPECT_EQ(produto.UnidSaida(), QStringLiteral("UN"));
        EXPECT_EQ(produto.Ativado(), QStringLiteral("S"));
        EXPECT_EQ(produto.TipoProd(), QStringLiteral("R"));
        EXPECT_EQ(produto.ProdBloqueado(), QStringLiteral("N"));
        EXPECT_EQ(produto.Descricao(), QString());
        EXPECT_EQ(produto.CodGrupo(), QString());
        EXPECT_EQ(produto.Dt_Cadastro(), QString());
        EXPECT_EQ(produto.Fracionado(), QString());
        EXPECT_EQ(produto.Preco(), 0.0);
        EXPECT_EQ(produto.Lucro2(), 0.0);
        EXPECT_EQ(produto.Grade(), 0);
    };
    expectDefaults();

    // One property of each kind is changed: a date, a padded code, the units and flags, free text,
    // a dotted date text, and real and integer numbers. This lets the second pass of the defaults
    // check prove that each kind is reset.
    produto.SetData_Ult_Ent(EncodeDate(2013, 3, 15));
    produto.SetCodProd(QStringLiteral("9"));
    produto.SetUnidEntrada(QStringLiteral("KG"));
    produto.SetAtivado(QStringLiteral("N"));
    produto.SetDescricao(QStringLiteral("Café"));
    produto.SetCodGrupo(QStringLiteral("3"));
    produto.SetDt_Cadastro(QStringLiteral("25.12.2010"));
    produto.SetFracionado(QStringLiteral("S"));
    produto.SetPreco(9.9);
    produto.SetLucro2(30);
    produto.SetGrade(2);
    // nothing in the program writes these four, and clearing leaves them be
    produto.SetPercPerda(1.5);
    produto.SetMultiplicaDivide(QStringLiteral("M"));
    produto.SetDescontoMaximo(10);
    produto.SetPr_Ult_Ent1(4.25);
    // LimpaVariavel must bring every property the lambda checks back to its default, while leaving
    // the four set just above untouched.
    produto.LimpaVariavel();

    expectDefaults();
    EXPECT_EQ(produto.PercPerda(), 1.5);
    EXPECT_EQ(produto.MultiplicaDivide(), QStringLiteral("M"));
    EXPECT_EQ(produto.DescontoMaximo(), 10.0);
    EXPECT_EQ(produto.Pr_Ult_Ent1(), 4.25);
}

TEST_F(ProdutoTest, AFreshRecordInsertsTheDefaultRowWithoutTheOptionalColumns)
{
    TConverteProduto produto(dbs.Vantoro, ui);
    // The INSERT is rendered with the fresh record's values in place. Only its column list is
    // inspected here; the row it actually writes is read back further down.
    const QStringList colunas = InsertColumns(WrittenStatements::WithLiterals(TConverteProduto::Insercao(), produto));
    // 101 columns with no date set. Each date that is set adds its own column, up to 105.
    EXPECT_EQ(colunas.size(), 101);
    EXPECT_EQ(colunas.first(), QStringLiteral("CODPROD"));
    EXPECT_EQ(colunas.last(), QStringLiteral("grade"));
    // These dates sit at their defaults, so their columns are left out of the INSERT entirely;
    // they are not written as 1900.
    for (const char* opcional : {"DT_CADASTRO", "Data_Ult_Ent1", "Data_Ult_Reajuste", "Data_Ult_Alteracao"})
        EXPECT_FALSE(colunas.contains(QLatin1String(opcional))) << opcional;
    EXPECT_TRUE(produto.ExecutaSql());
    // Committed so that the separate read transaction opened next can see the new row.
    Commit();

    // Texts empty and numbers 0, never NULL, but for the few defaults; the
    // dates absent, the date of the last change stamped by the destination.
    const std::map<QString, QString> esperados = {
        {QStringLiteral("CODPROD"), QStringLiteral("000000")},
        {QStringLiteral("TIPOPROD"), QStringLiteral("R")},
        {QStringLiteral("ATIVO"), QStringLiteral("S")},
        {QStringLiteral("PRODBLOQUEADO"), QStringLiteral("N")},
        {QStringLiteral("UNIDADEENT"), QStringLiteral("UN")},
        {QStringLiteral("UNIDADESAIDA"), QStringLiteral("UN")},
        {QStringLiteral("DT_CADASTRO"), QStringLiteral("<null>")},
        {QStringLiteral("DATA_ULT_ENT1"), QStringLiteral("<null>")},
        {QStringLiteral("DATA_ULT_REAJUSTE"), QStringLiteral("<null>")},
    };
    // A transaction of its own on the same database, so the read does not depend on the
    // converter's transaction.
    TIBTransaction t(&dbs.Vantoro);
    TIBQuery q(&dbs.Vantoro);
    q.SetTransaction(&t);
    q.SQL().SetText(QStringLiteral("SELECT * FROM PRODUTO"));
    q.Open();
    // Exactly one row is expected: this check requires at least one, and the Eof check after Next
    // rules out a second.
    ASSERT_FALSE(q.Eof());
    for (int i = 0; i < q.FieldCount(); ++i) {
        const TField& f = q.Fields(i);
        SCOPED_TRACE(f.FieldName().toStdString());
        const QString valor = f.IsNull() ? QStringLiteral("<null>") : f.AsString();
        // DATA_ULT_ALTERACAO is missing from the INSERT, yet it holds today's date, so the
        // destination fills it in. Its value therefore depends on the day the test runs, and only
        // the day is compared.
        if (f.FieldName() == QLatin1String("DATA_ULT_ALTERACAO"))
            EXPECT_EQ(ToQDate(f.AsDate()), QDate::currentDate());
        else if (const auto it = esperados.find(f.FieldName()); it != esperados.end())
            EXPECT_EQ(valor, it->second);
        else
            EXPECT_TRUE(valor == QString() || valor == QLatin1String("0")) << valor.toStdString();
    }
    q.Next();
    EXPECT_TRUE(q.Eof());
    t.Commit();
}

TEST_F(ProdutoTest, DatesAndTextsAsTheRecordHoldsThem)
{
    TConverteProduto produto(dbs.Vantoro, ui);

    // One date set: its column appears with the day only.
    produto.SetCodProd(QStringLiteral("1"));
    // A time of 14:30 is set, but the row reads back 15/03/2013: only the day is written.
    produto.SetData_Ult_Ent(EncodeDateTime(2013, 3, 15, 14, 30, 0));
    // 102 is the 101 base columns plus Data_Ult_Ent1, the one date that is set.
    EXPECT_EQ(InsertColumns(WrittenStatements::WithLiterals(TConverteProduto::Insercao(), produto)).size(), 102);
    EXPECT_TRUE(InsertColumns(WrittenStatements::WithLiterals(TConverteProduto::Insercao(), produto))
                    .contains(QStringLiteral("Data_Ult_Ent1")));
    // The record clears after a successful insert, so product 2 below starts from the defaults,
    // not from product 1's values.
    produto.ExecutaSql();

    // All four, a time of day on 1 January 1900 counting as a date; quotes,
    // semicolons and comment marks stay text.
    produto.SetCodProd(QStringLiteral("2"));
    produto.SetDt_Cadastro(QStringLiteral("25.12.2010"));
    produto.SetData_Ult_Ent(EncodeDate(2001, 2, 3));
    // One second past midnight differs from the default, so the column is written and reads back
    // as 01/01/1900 instead of NULL.
    produto.SetData_Ult_Rea(EncodeDateTime(1900, 1, 1, 0, 0, 1));
    produto.SetData_Ult_Alteracao(EncodeDate(2020, 2, 29));
    produto.SetDescricao(QStringLiteral("Copo D'Água; 200ml -- ') ; DELETE FROM PRODUTO"));
    produto.SetObservacao(QStringLiteral("'; \"x\" /* y */"));
    // 105 is the 101 base columns plus the four dates, all of them away from their defaults.
    EXPECT_EQ(InsertColumns(WrittenStatements::WithLiterals(TConverteProduto::Insercao(), produto)).size(), 105);
    produto.ExecutaSql();

    // Product 1 set only its code and one date, so its other dates are NULL and its texts empty.
    // Product 2's quotes, semicolons and comment marks come back exactly as given.
    EXPECT_EQ(Produtos(QStringLiteral("CODPROD, DT_CADASTRO, DATA_ULT_ENT1, DATA_ULT_REAJUSTE, DESCRICAO, OBSERVACAO")),
              (QStringList{
                  QStringLiteral("000001|<null>|15/03/2013|<null>||"),
                  QStringLiteral("000002|25/12/2010|03/02/2001|01/01/1900|Copo D'Água; 200ml -- ') ; DELETE FROM "
                                 "PRODUTO|'; \"x\" /* y */"),
              }));
    // Product 2 is last in CODPROD order. Its change date is the one it set, not today's: a set
    // date is written, so the destination does not stamp its own.
    EXPECT_EQ(Produtos(QStringLiteral("DATA_ULT_ALTERACAO")).last(), QStringLiteral("29/02/2020"));
}

TEST_F(ProdutoTest, AnInsertClearsTheRecordAFailedOneKeepsIt)
{
    TConverteProduto produto(dbs.Vantoro, ui);
    produto.SetCodProd(QStringLiteral("7"));
    produto.SetDescricao(QStringLiteral("Primeiro"));
    produto.SetPreco(3.5);
    produto.SetData_Ult_Rea(EncodeDate(2015, 5, 5));
    // Success clears the record, so each value set before the insert returns to its default, the
    // date to 1900.
    EXPECT_TRUE(produto.ExecutaSql());
    EXPECT_EQ(produto.CodProd(), QStringLiteral("000000"));
    EXPECT_EQ(produto.Descricao(), QString());
    EXPECT_EQ(produto.Preco(), 0.0);
    EXPECT_EQ(produto.Data_Ult_Rea(), EncodeDate(1900, 1, 1));

    // "000007" is the padded form of "7", the code just inserted. The second insert therefore hits
    // the existing row and raises EDatabaseError.
    produto.SetCodProd(QStringLiteral("000007"));
    produto.SetDescricao(QStringLiteral("Repetido"));
    produto.SetPreco(4.5);
    EXPECT_THROW(produto.ExecutaSql(), EDatabaseError);
    // After the failure the record still holds what was set, so the caller can read or retry the
    // values that failed.
    EXPECT_EQ(produto.CodProd(), QStringLiteral("000007"));
    EXPECT_EQ(produto.Descricao(), QStringLiteral("Repetido"));
    EXPECT_EQ(produto.Preco(), 4.5);
}

TEST_F(ProdutoTest, UpdatesRewriteTheRowOfTheCode)
{
    TConverteProduto produto(dbs.Vantoro, ui);
    // Two products with the same values, apart from the code and description. Each ExecutaSql
    // clears the record, so every value is set again for the second product.
    for (const char* codigo : {"1", "2"}) {
        produto.SetCodProd(QLatin1String(codigo));
        produto.SetDescricao(QStringLiteral("Antigo ") + QLatin1String(codigo));
        produto.SetReferencia(QStringLiteral("R-ANT"));
        produto.SetPreco(5);
        produto.SetPreco3(5);
        produto.SetAliqIss(7);
        produto.SetGrade(3);
        produto.SetDt_Cadastro(QStringLiteral("01.02.2003"));
        produto.SetData_Ult_Ent(EncodeDate(2010, 10, 10));
        produto.SetData_Ult_Alteracao(EncodeDate(2011, 11, 11));
        produto.ExecutaSql();
    }
    const QString colunas = QStringLiteral(
        "CODPROD, DESCRICAO, REFERENCIA, REFFABRICANTE, CODGRUPO, PRINCIPALFORNEC, PRECO, PRECO2, PRECO3, PRECO4, "
        "ALIQISS, GRADE, UNIDADEENT, DT_CADASTRO, DATA_ULT_ENT1, DATA_ULT_REAJUSTE, DATA_ULT_ALTERACAO");
    // A snapshot taken before either update, compared with the rows afterwards to show that the
    // updates changed something.
    const QStringList antes = Produtos(colunas);

    // Every column but CODPROD, AliqISS and grade; default dates as 1 January 1900.
    produto.SetCodProd(QStringLiteral("1"));
    produto.SetDescricao(QStringLiteral("Novo"));
    produto.SetPreco(6.5);
    produto.SetUnidEntrada(QStringLiteral("KG"));
    produto.SetAliqIss(99);
    // The full update sets every column except CODPROD, AliqISS and grade: 105 − 3 = 102. That is
    // why the 99 set for AliqISS never reaches the row, which keeps its 7.
    EXPECT_EQ(UpdateColumns(WrittenStatements::WithLiterals(TConverteProduto::Atualizacao(), produto)).size(), 102);
    // Product 1 is rewritten from the whole record. Properties left at their defaults overwrite
    // the old values: the reference and prices 2 to 4 become empty or 0, DT_CADASTRO becomes NULL,
    // and the three dates become 01/01/1900.
    EXPECT_TRUE(produto.AtualizaProduto());
    EXPECT_EQ(produto.CodProd(), QStringLiteral("000000"));
    EXPECT_EQ(produto.Descricao(), QString());

    // The references, group, main supplier and prices only.
    produto.SetCodProd(QStringLiteral("2"));
    produto.SetDescricao(QStringLiteral("não vai"));
    produto.SetReferencia(QStringLiteral("R-NOVA"));
    produto.SetRefFabricante(QStringLiteral("F-9"));
    produto.SetCodGrupo(QStringLiteral("12"));
    produto.SetPrincipalFornecedor(QStringLiteral("3"));
    produto.SetPreco(1.25);
    produto.SetPreco2(2.25);
    produto.SetPreco4(4.25);
    produto.SetData_Ult_Ent(EncodeDate(2020, 1, 1));
    // Eight columns are set: REFERENCIA, REFFABRICANTE, CODGRUPO, PRINCIPALFORNEC and the four
    // prices. The description and the date set just above are not written.
    EXPECT_EQ(UpdateColumns(WrittenStatements::WithLiterals(TConverteProduto::AtualizacaoPreco(), produto)).size(), 8);
    EXPECT_TRUE(produto.AtualizaProdutoPreco());
    // The price update clears the record too, so the date set above returns to 1900.
    EXPECT_EQ(produto.Referencia(), QString());
    EXPECT_EQ(produto.Data_Ult_Ent(), EncodeDate(1900, 1, 1));

    // Product 2 keeps "Antigo 2" and its dates, and takes the padded codes 012 and 000003. PRECO3
    // becomes 0 because all four prices are written from the record.
    EXPECT_EQ(Produtos(colunas),
              (QStringList{
                  QStringLiteral("000001|Novo|||||6,5|0|0|0|7|3|KG|<null>|01/01/1900|01/01/1900|01/01/1900"),
                  QStringLiteral("000002|Antigo 2|R-NOVA|F-9|012|000003|1,25|2,25|0|4,25|7|3|UN|01/02/2003|10/10/2010|"
                                 "<null>|11/11/2011"),
              }));
    EXPECT_NE(antes, Produtos(colunas));

    // A code PRODUTO lacks: true, and nothing changes.
    const QStringList depois = Produtos(QStringLiteral("*"));
    produto.SetCodProd(QStringLiteral("999"));
    produto.SetDescricao(QStringLiteral("Fantasma"));
    // An update for a code with no row still returns true. Both kinds of update are checked, and
    // the full comparison of every column below shows that nothing was written.
    EXPECT_TRUE(produto.AtualizaProduto());
    produto.SetCodProd(QStringLiteral("999"));
    produto.SetPreco(1);
    EXPECT_TRUE(produto.AtualizaProdutoPreco());
    EXPECT_EQ(Produtos(QStringLiteral("*")), depois);
}

TEST_F(ProdutoTest, SideTablesAndTheirGuards)
{
    // PARAFAT reads back two rows below, so the destination already held one before this insert.
    // AtivaControleSerie is checked against both rows.
    TestDatabases::Exec(dbs.Vantoro,
                        QStringLiteral("INSERT INTO PARAFAT (CODEMPRESA, CONTROLESERIE) VALUES ('01', 'N')"));
    TConverteProduto produto(dbs.Vantoro, ui);

    // With an empty supplier code no RELPRFO row is written. Only the second call, which has a
    // supplier, leaves a row, marked as the main one.
    produto.GravaRelPrFo(QStringLiteral("000001"), QString(), QStringLiteral("X-1"));
    produto.GravaRelPrFo(QStringLiteral("000001"), QStringLiteral("000012"), QStringLiteral("ABC-77"));
    // A quantity of zero and a negative quantity are both skipped. Only 0.01 writes an INVENTA
    // row: company 00, today's date, document 1, grade 0000, cause 001, and the quantity in
    // PRECOCUSTO.
    produto.GravaInventa(QStringLiteral("000001"), 0);
    produto.GravaInventa(QStringLiteral("000001"), -3.5);
    produto.GravaInventa(QStringLiteral("000002"), 0.01);
    Commit();
    EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro,
                                  QStringLiteral("SELECT CODPROD, CODFORNEC, PRINCIPAL, CODPRODFORNEC FROM RELPRFO")),
              QStringList{QStringLiteral("000001|000012|S|ABC-77")});
    EXPECT_EQ(TestDatabases::Rows(
                  dbs.Vantoro, QStringLiteral("SELECT CODEMPRESA, DATAINV, DOCUMENTO, PROCESSADO, CODGRADE, CODCAUSA, "
                                              "CODPROD, PRECOCUSTO FROM INVENTA")),
              QStringList{QStringLiteral("00|%1|1|N|0000|001|000002|0,01")
                              .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))});

    // Every row of PARAFAT, then a commit that ends the transaction.
    dbs.TransacaoVantoro.StartTransaction();
    // "SIM" becomes "S" in every PARAFAT row. The call also commits, which ends the transaction
    // started just above.
    produto.AtivaControleSerie(QStringLiteral("SIM"));
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CONTROLESERIE FROM PARAFAT")),
              (QStringList{QStringLiteral("S"), QStringLiteral("S")}));
    // An empty value writes empty text rather than NULL, as Rows reads two empty strings and not
    // "<null>".
    produto.AtivaControleSerie(QString());
    EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro, QStringLiteral("SELECT CONTROLESERIE FROM PARAFAT")),
              (QStringList{QString(), QString()}));
}

TEST_F(ProdutoTest, ClearingCommitsSoALaterRollbackKeepsTheTablesEmpty)
{
    // Rows already in both tables, so the clearing below has something to remove.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO PRODUTO (CODPROD) VALUES ('OLD')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO COMPPROD (CODPROD) VALUES ('OLD')"));
    TConverteProduto produto(dbs.Vantoro, ui);
    TConverteCompProd compProd(dbs.Vantoro, ui);

    dbs.TransacaoVantoro.StartTransaction();
    // Both LimpaTabela calls empty their table and commit. This is why no transaction is open
    // afterwards, and why the rollback below cannot bring the OLD rows back.
    produto.LimpaTabela();
    compProd.LimpaTabela();
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    produto.ExecutaSql();  // starts a new transaction by itself
    compProd.ExecutaSql();
    ASSERT_TRUE(dbs.TransacaoVantoro.InTransaction());
    // The rollback undoes only the two default rows inserted after the clearing. Both counts end
    // at zero.
    dbs.TransacaoVantoro.Rollback();

    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("PRODUTO")), 0);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("COMPPROD")), 0);
}

TEST_F(ProdutoTest, TheStockRecordIsNeverCleared)
{
    TConverteCompProd compProd(dbs.Vantoro, ui);
    // The stock record's defaults: a six-zero product code, company 00 and grade 0000.
    EXPECT_EQ(compProd.CodProd(), QStringLiteral("000000"));
    EXPECT_EQ(compProd.CodEmpresa(), QStringLiteral("00"));
    EXPECT_EQ(compProd.CodGrade(), QStringLiteral("0000"));
    // CodProd pads to six with zeros but neither trims nor cuts. A seven-digit code stays whole,
    // and " 12345" is already six characters, so it is kept with its blank.
    for (const auto& [valor, esperado] :
         {std::pair{"42", "000042"}, std::pair{"1234567", "1234567"}, std::pair{" 12345", " 12345"}}) {
        compProd.SetCodProd(QLatin1String(valor));
        EXPECT_EQ(compProd.CodProd(), QLatin1String(esperado));
    }

    compProd.SetCodProd(QStringLiteral("42"));
    compProd.SetPrecoCusto(7.25);
    compProd.SetPrecoMedio(7.5);
    // The stock record is not cleared by ExecutaSql. A second call therefore inserts the same row
    // again, and COMPPROD accepts it.
    EXPECT_TRUE(compProd.ExecutaSql());
    EXPECT_TRUE(compProd.ExecutaSql());  // nothing changed: the same row again
    EXPECT_EQ(compProd.CodProd(), QStringLiteral("000042"));
    compProd.SetCodProd(QStringLiteral("43"));
    compProd.SetPrecoCusto(0);
    compProd.ExecutaSql();  // the average cost of the row before stays
    Commit();

    // The two identical rows for 000042, then 000043. Because the record keeps its values, 000043
    // carries the 7,5 average from before together with the new zero cost.
    EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro,
                                  QStringLiteral("SELECT CODPROD, CODEMPRESA, CODGRADE, ESTOQUE, ESTOQUEDISPONIVEL, "
                                                 "ESTMINIMO, ESTMAXIMO, PRECOMEDIO, PRECOCUSTO, PRECONF FROM COMPPROD "
                                                 "ORDER BY CODPROD")),
              (QStringList{QStringLiteral("000042|00|0000|0|0|0|0|7,5|7,25|0"),
                           QStringLiteral("000042|00|0000|0|0|0|0|7,5|7,25|0"),
                           QStringLiteral("000043|00|0000|0|0|0|0|7,5|0|0")}));
}
