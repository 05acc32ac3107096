// The supplier record: the setters' cleaning, the insert's columns and the clearing.
#include <gtest/gtest.h>

#include "suppliers/Fornecedor.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/SchemaWidths.h"

using namespace Qt::StringLiterals;

namespace {

using Setter = void (TConverteFornece::*)(const QString&);
using Getter = const QString& (TConverteFornece::*)() const;

// Every FORNECE column by name, in the insert's order, "<null>" for NULL.
QStringList Row(TIBDatabase& db, const QString& codFornec)
{
    // The 28 column names in the order the expected lists below use. Index 0 is CodFornec, 15 is
    // observacao, 23 is codcliente, 24 is ativo, 26 is contacx and 27 is ctctbred. The index
    // assignments in the cleared-row check rely on this order.
    const QString columns[] = {
        u"CodFornec"_s, u"Nome"_s,        u"NomeFantasia"_s, u"Contato"_s,     u"Endereco"_s,    u"Bairro"_s,
        u"Cep"_s,       u"CodCidade"_s,   u"Numero"_s,       u"Complemento"_s, u"Estado"_s,      u"InscMunicipal"_s,
        u"Pessoa_FJ"_s, u"CgcCpf"_s,      u"InscEst"_s,      u"observacao"_s,  u"Fone"_s,        u"Fax"_s,
        u"Celular"_s,   u"Email"_s,       u"HomePage"_s,     u"CampoLivre1"_s, u"CampoLivre2"_s, u"codcliente"_s,
        u"ativo"_s,     u"TipoFornece"_s, u"contacx"_s,      u"ctctbred"_s};
    // One entry per column, in the same order as columns, so two rows compare position by
    // position.
    QStringList out;
    // One scalar query per column. COALESCE maps NULL to the marker "<null>", so an empty text and
    // a NULL compare as different values. codFornec is pasted inside quotes in the SQL, so callers
    // pass plain six-digit codes.
    for (const QString& c : columns)
        out << TestDatabases::Scalar(
            db, u"SELECT COALESCE(%1, '<null>') FROM FORNECE WHERE CODFORNEC = '%2'"_s.arg(c, codFornec));
    return out;
}

}  // namespace

// Every case calls its setter through a member pointer on one shared TConverteFornece and at once
// reads the matching getter. Each expected value therefore reflects only that setter's latest
// call. For example, "12" pads to "000012", "1234567" keeps "123456", and "4'2" loses its
// apostrophe and pads to the eight characters "00000042".
TEST(FornecedorSetters, EachSetterCleansItsValue)
{
    // 2 spaces, 280 'x' and the 19 characters "@fornecedor.com.br " make 301 characters. The
    // expected value is only trimmed, so SetEmail applies no length cut at all.
    const QString email = u"  "_s + QString(280, u'x') + u"@fornecedor.com.br "_s;
    // 5 spaces, 58 'c' and 7 spaces. The expected 55 'c' shows the order of steps: the cut to 60
    // keeps 5 spaces and 55 'c', and trimming then drops those 5 spaces. Trimming first would
    // leave 58.
    const QString complemento = QString(5, u' ') + QString(58, u'c') + QString(7, u' ');  // 70 characters
    // Name labels the failure through SCOPED_TRACE; Set and Get must belong to the same property.
    // Other traced cases: " Pão Quente " plus 40 'p' trims to 51 characters, loses its accent, is
    // upper-cased and is cut to "PAO QUENTE " plus 29 'P' (40). "+55 (31) 3333-4444" is cut to its
    // first 16 characters before its digits are kept, giving "5531333344". The notes lose their
    // apostrophe before the cut to 100, so 12 + 88 characters remain.
    const struct {
        const char* Name;
        Setter Set;
        Getter Get;
        QString In;
        QString Out;
    } cases[] = {
        {"code 12", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, u"12"_s, u"000012"_s},
        {"code: first six", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, u"1234567"_s, u"123456"_s},
        {"code empty", &TConverteFornece::SetCodFornec, &TConverteFornece::CodFornec, u""_s, u"000000"_s},
        {"client code", &TConverteFornece::SetCodCliente, &TConverteFornece::CodCliente, u"4'2"_s, u"00000042"_s},
        {"name d'Oeste", &TConverteFornece::SetNome, &TConverteFornece::Nome, u"  São João d'Oeste  "_s,
         u"SAO JOAO DOESTE"_s},
        {"name: é is not in the accent table", &TConverteFornece::SetNome, &TConverteFornece::Nome, u"José"_s,
         u"JOSé"_s},
        {"name trimmed, then 50", &TConverteFornece::SetNome, &TConverteFornece::Nome, u"   "_s + QString(55, u'n'),
         QString(50, u'N')},
        {"trade name 40", &TConverteFornece::SetNomeFantasia, &TConverteFornece::NomeFantasia,
         u" Pão Quente "_s + QString(40, u'p'), u"PAO QUENTE "_s + QString(29, u'P')},
        {"contact keeps its case", &TConverteFornece::SetContato, &TConverteFornece::Contato,
         u"  Sr. Antônio D'Ávila  "_s, u"Sr. Antônio DÁvila"_s},
        {"contact 30", &TConverteFornece::SetContato, &TConverteFornece::Contato, QString(31, u'c'), QString(30, u'c')},
        {"address not trimmed", &TConverteFornece::SetEndereco, &TConverteFornece::Endereco, u" Rua Joana D'Arc, 12 "_s,
         u" Rua Joana DArc, 12 "_s},
        {"address 50", &TConverteFornece::SetEndereco, &TConverteFornece::Endereco, QString(51, u'r'),
         QString(50, u'r')},
        {"district", &TConverteFornece::SetBairro, &TConverteFornece::Bairro, u"  Jardim São Luís  "_s,
         u"Jardim São Luís"_s},
        {"postal code", &TConverteFornece::SetCep, &TConverteFornece::Cep, u" 37.550-000 "_s, u"37550000"_s},
        {"city code 123", &TConverteFornece::SetCodCidade, &TConverteFornece::CodCidade, u"123"_s, u"00123"_s},
        {"city code empty", &TConverteFornece::SetCodCidade, &TConverteFornece::CodCidade, u""_s, u""_s},
        {"city code: first five", &TConverteFornece::SetCodCidade, &TConverteFornece::CodCidade, u"1234567"_s,
         u"12345"_s},
        {"city name", &TConverteFornece::SetNomeCidade, &TConverteFornece::NomeCidade, u"  Pouso Alegre "_s,
         u"Pouso Alegre"_s},
        {"number 10", &TConverteFornece::SetNumero, &TConverteFornece::Numero, u"1200 fundos"_s, u"1200 fundo"_s},
        {"complement of 70: cut, then trimmed", &TConverteFornece::SetComplemento, &TConverteFornece::Complemento,
         complemento, QString(55, u'c')},
        {"state Minas", &TConverteFornece::SetEstado, &TConverteFornece::Estado, u"Minas"_s, u"Mi"_s},
        {"municipal registration", &TConverteFornece::SetInscMunicipal, &TConverteFornece::InscMunicipal,
         u"12.345-6/7"_s, u"1234567"_s},
        {"person type", &TConverteFornece::SetPessoa_FJ, &TConverteFornece::Pessoa_FJ, u"Jurídica"_s, u"J"_s},
        {"CNPJ", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf, u"12.345.678/0001-90"_s, u"12345678000190"_s},
        {"CPF", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf, u"123.456.789-01"_s, u"12345678901"_s},
        {"tax number: first 14 digits", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf,
         u"12.345.678/0001-905"_s, u"12345678000190"_s},
        {"alphanumeric CNPJ keeps its letters", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf,
         u"12.abc.345/01DE-35"_s, u"12ABC34501DE35"_s},
        {"alphanumeric CNPJ with an apostrophe", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf,
         u"12.ABC.345/01DE-3'5"_s, u"12ABC34501DE35"_s},
        {"letters inside the number are kept", &TConverteFornece::SetCgcCpf, &TConverteFornece::CgcCpf,
         u"12.ABC.345/01DE-3X"_s, u"12ABC34501DE3X"_s},
        {"state written out", &TConverteFornece::SetEstado, &TConverteFornece::Estado, u"  mato  grosso do SUL"_s,
         u"MS"_s},
        {"state cut, its letter case kept", &TConverteFornece::SetEstado, &TConverteFornece::Estado, u"Minas"_s,
         u"Mi"_s},
        {"state registration", &TConverteFornece::SetInscEst, &TConverteFornece::InscEst, u"062.307.904/0081"_s,
         u"0623079040081"_s},
        {"state registration exempt", &TConverteFornece::SetInscEst, &TConverteFornece::InscEst, u"isento"_s,
         u"ISENTO"_s},
        {"telephone", &TConverteFornece::SetFone, &TConverteFornece::Fone, u"(31) 3333-4444"_s, u"3133334444"_s},
        {"telephone of 18: the digits of its first 16", &TConverteFornece::SetFone, &TConverteFornece::Fone,
         u"+55 (31) 3333-4444"_s, u"5531333344"_s},
        {"fax", &TConverteFornece::SetFax, &TConverteFornece::Fax, u"0xx31 3333.4445"_s, u"03133334445"_s},
        {"mobile", &TConverteFornece::SetCelular, &TConverteFornece::Celular, u"(35) 99876-5432"_s, u"35998765432"_s},
        {"long e-mail kept whole", &TConverteFornece::SetEmail, &TConverteFornece::Email, email, email.trimmed()},
        {"home page 30", &TConverteFornece::SetHomePage, &TConverteFornece::HomePage,
         u"http://www.fornecedor-exemplo.com.br"_s, u"http://www.fornecedor-exemplo."_s},
        {"free field 1", &TConverteFornece::SetCampoLivre1, &TConverteFornece::CampoLivre1, u"  abc  "_s, u"abc"_s},
        {"free field 2", &TConverteFornece::SetCampoLivre2, &TConverteFornece::CampoLivre2, QString(21, u'f'),
         QString(20, u'f')},
        {"cash account", &TConverteFornece::SetContaCx, &TConverteFornece::ContaCx, u"  1234567890 "_s, u"1234567"_s},
        {"accounting code", &TConverteFornece::SetCTCTbred, &TConverteFornece::CTCTbred, u" 7'7 "_s, u"77"_s},
        {"notes 100", &TConverteFornece::SetObservacao, &TConverteFornece::Observacao,
         u"Sr. D'Ávila\r\n"_s + QString(100, u'o'), u"Sr. DÁvila\r\n"_s + QString(88, u'o')},
        {"active", &TConverteFornece::SetAtivo, &TConverteFornece::Ativo, u"sim"_s, u"S"_s},
        {"active keeps an apostrophe", &TConverteFornece::SetAtivo, &TConverteFornece::Ativo, u"'"_s, u"'"_s},
        {"supplier type, no limit", &TConverteFornece::SetTipoFornece, &TConverteFornece::TipoFornece,
         u"Fabricante D'Ouro "_s + QString(30, u't'), u"Fabricante DOuro "_s + QString(30, u't')},
        // one value a character longer than its column for each setter that cuts and has no case above
        {"client code 8", &TConverteFornece::SetCodCliente, &TConverteFornece::CodCliente, QString(9, u'1'),
         QString(8, u'1')},
        {"district 30", &TConverteFornece::SetBairro, &TConverteFornece::Bairro, QString(31, u'b'), QString(30, u'b')},
        {"postal code 8", &TConverteFornece::SetCep, &TConverteFornece::Cep, QString(9, u'3'), QString(8, u'3')},
        {"city name 30", &TConverteFornece::SetNomeCidade, &TConverteFornece::NomeCidade, QString(31, u'n'),
         QString(30, u'n')},
        {"municipal registration 15", &TConverteFornece::SetInscMunicipal, &TConverteFornece::InscMunicipal,
         QString(16, u'2'), QString(15, u'2')},
        {"state registration 15", &TConverteFornece::SetInscEst, &TConverteFornece::InscEst, QString(16, u'2'),
         QString(15, u'2')},
        {"fax 16", &TConverteFornece::SetFax, &TConverteFornece::Fax, QString(17, u'4'), QString(16, u'4')},
        {"mobile 16", &TConverteFornece::SetCelular, &TConverteFornece::Celular, QString(17, u'9'), QString(16, u'9')},
        {"free field 1: 20", &TConverteFornece::SetCampoLivre1, &TConverteFornece::CampoLivre1, QString(21, u'f'),
         QString(20, u'f')},
        {"accounting code 7", &TConverteFornece::SetCTCTbred, &TConverteFornece::CTCTbred, QString(8, u'7'),
         QString(7, u'7')},
    };
    // Only the setters and getters run here; nothing is written, so the databases just satisfy the
    // constructor.
    TestDatabases dbs;
    RecordingUi ui;
    TConverteFornece fornecedor(dbs.Vantoro, ui);
    for (const auto& c : cases) {
        // Attaches the case's name to any failure raised in this iteration.
        SCOPED_TRACE(c.Name);
        (fornecedor.*c.Set)(c.In);
        EXPECT_EQ((fornecedor.*c.Get)(), c.Out);
    }
}

// Each property goes into its own column, as text, never NULL; writing
// clears the record but for the four properties the clearing keeps.
TEST(FornecedorRecord, EveryPropertyLandsInItsColumnAndTheRecordIsCleared)
{
    // The record is checked first in its freshly constructed state, then written twice.
    TestDatabases dbs;
    RecordingUi ui;
    TConverteFornece f(dbs.Vantoro, ui);
    // A new record's code already holds the zero-padded default, while its texts, including the
    // city code, are empty.
    EXPECT_EQ(f.CodFornec(), u"000000"_s);
    EXPECT_EQ(f.Nome(), QString());
    EXPECT_EQ(f.CodCidade(), QString());

    // Every setter is called once, so each column of the insert gets a distinct value. NomeCidade
    // has no column of its own, and Row never reads it.
    f.SetCodFornec(u"1"_s);
    f.SetNome(u"Nome"_s);
    f.SetNomeFantasia(u"Fantasia"_s);
    f.SetContato(u"Contato"_s);
    f.SetEndereco(u"Endereco"_s);
    f.SetBairro(u"Bairro"_s);
    f.SetCep(u"37550-000"_s);
    f.SetCodCidade(u"7"_s);
    f.SetNomeCidade(u"Cidade sem coluna"_s);
    f.SetNumero(u"Numero"_s);
    f.SetComplemento(u"Complemento"_s);
    f.SetEstado(u"MG"_s);
    f.SetInscMunicipal(u"111"_s);
    f.SetPessoa_FJ(u"J"_s);
    f.SetCgcCpf(u"222"_s);
    f.SetInscEst(u"333"_s);
    f.SetFone(u"444"_s);
    f.SetFax(u"555"_s);
    f.SetCelular(u"666"_s);
    f.SetEmail(u"a@b.c"_s);
    f.SetHomePage(u"www"_s);
    f.SetCampoLivre1(u"Livre1"_s);
    f.SetCampoLivre2(u"Livre2"_s);
    f.SetContaCx(u"Cx"_s);
    f.SetCTCTbred(u"Ctb"_s);
    f.SetObservacao(u"Obs"_s);
    f.SetAtivo(u"s"_s);
    f.SetTipoFornece(u"Tipo"_s);
    f.SetCodCliente(u"9"_s);
    // The first write inserts code 000001 and must report success.
    EXPECT_TRUE(f.GravaFornecedor());

    // A successful write clears the record: the code returns to "000000" and the listed texts
    // become empty.
    EXPECT_EQ(f.CodFornec(), u"000000"_s);
    for (const QString& cleared : {f.Nome(), f.NomeFantasia(), f.Cep(), f.CodCidade(), f.NomeCidade(), f.Estado(),
                                   f.Pessoa_FJ(), f.CgcCpf(), f.Fone(), f.Email(), f.Observacao(), f.TipoFornece()})
        EXPECT_EQ(cleared, QString());
    // Only CodCliente, Ativo, ContaCx and CTCTbred survive the clearing, with the values their
    // setters already cleaned.
    EXPECT_EQ(f.CodCliente(), u"00000009"_s);
    EXPECT_EQ(f.Ativo(), u"S"_s);
    EXPECT_EQ(f.ContaCx(), u"Cx"_s);
    EXPECT_EQ(f.CTCTbred(), u"Ctb"_s);

    // the cleared record, written as it stands: empty texts, not NULL
    EXPECT_TRUE(f.GravaFornecedor());
    // Commits both inserts before Row reads them back.
    dbs.TransacaoVantoro.Commit();

    // The stored values are the setters' cleaned ones. Nome and NomeFantasia are upper-cased,
    // Contato keeps its case, the postal code keeps digits only, the city code "7" pads to "00007"
    // and "s" becomes "S".
    EXPECT_EQ(Row(dbs.Vantoro, u"000001"_s),
              (QStringList{u"000001"_s,   u"NOME"_s,  u"FANTASIA"_s, u"Contato"_s,     u"Endereco"_s, u"Bairro"_s,
                           u"37550000"_s, u"00007"_s, u"Numero"_s,   u"Complemento"_s, u"MG"_s,       u"111"_s,
                           u"J"_s,        u"222"_s,   u"333"_s,      u"Obs"_s,         u"444"_s,      u"555"_s,
                           u"666"_s,      u"a@b.c"_s, u"www"_s,      u"Livre1"_s,      u"Livre2"_s,   u"00000009"_s,
                           u"S"_s,        u"Tipo"_s,  u"Cx"_s,       u"Ctb"_s}));
    // The second insert wrote the cleared record: every column holds the empty text, never
    // "<null>", except the five kept values set below.
    QStringList cleared(28, QString());
    // The code is back at its default, so this second row is stored under "000000".
    cleared[0] = u"000000"_s;
    // Indices 23, 24, 26 and 27 are codcliente, ativo, contacx and ctctbred in Row's order.
    cleared[23] = u"00000009"_s;
    cleared[24] = u"S"_s;
    cleared[26] = u"Cx"_s;
    cleared[27] = u"Ctb"_s;
    EXPECT_EQ(Row(dbs.Vantoro, u"000000"_s), cleared);
}

// "5" and "0005" both pad to "000005", so the second insert collides with the first row.
TEST(FornecedorRecord, ARejectedInsertRaisesAndKeepsTheRecord)
{
    TestDatabases dbs;
    RecordingUi ui;
    TConverteFornece f(dbs.Vantoro, ui);
    f.SetCodFornec(u"5"_s);
    f.SetNome(u"Primeiro"_s);
    // The first write's result is not checked; it only has to occupy code 000005.
    f.GravaFornecedor();
    f.SetCodFornec(u"0005"_s);
    f.SetNome(u"Repetido"_s);
    // The rejected insert reaches the caller as EDatabaseError instead of a false return.
    EXPECT_THROW(f.GravaFornecedor(), EDatabaseError);
    // A failed write skips the clearing: the code and the second name, upper-cased by SetNome, are
    // still in the record.
    EXPECT_EQ(f.CodFornec(), u"000005"_s);
    EXPECT_EQ(f.Nome(), u"REPETIDO"_s);
}

// Every text column's longest value fits the destination's column; an
// unlimited one (0) is left to the destination to accept or refuse.
TEST(FornecedorRecord, WidthsFitTheDestination)
{
    TestDatabases dbs;
    // Tabela describes the destination columns without needing a record, so the databases serve
    // only the schema comparison.
    const TDestinationTable t = TConverteFornece::Tabela();
    // One entry per column Row reads; the test stops here if the count differs, before comparing
    // widths.
    ASSERT_EQ(t.Columns.size(), 28u);
    // The helper is expected to report all 28 columns as fitting the destination's schema.
    EXPECT_EQ(ExpectFitsTheDestinationSchema(dbs.Vantoro, t), 28);
}
