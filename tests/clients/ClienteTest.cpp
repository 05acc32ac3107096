// The client record's cleaning, its writer on a real destination, and the complement.
#include <QDate>
#include <gtest/gtest.h>

#include "clients/Cliente.h"
#include "clients/ComplClientes.h"
#include "db/DatabaseError.h"
#include "db/FormatSettings.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/SchemaWidths.h"
#include "support/WrittenStatements.h"

namespace {

using Setter = void (TConverteCliente::*)(const QString&);
using Getter = const QString& (TConverteCliente::*)() const;

// Today as the record keeps a date: day.month.year.
QString Hoje()
{
    // The pattern pads day and month to two digits and joins them with dots, the same form the
    // date getters give back, as in "10/03/1985" read back as "10.03.1985"; tests compare it
    // against dates the record fills in with today when none is given.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// gtest builds a new fixture for each TEST_F, so every test here opens its own databases and
// collects its own messages, and nothing one test writes is seen through another's members.
class ClienteTest : public ::testing::Test {
protected:
    // CLIENTE rows, the columns a test names joined by "|".
    QStringList Clientes(const QString& colunas)
    {
        // The column list is pasted into the SQL as it is, so a test may pass expressions such as
        // CAST(LIMITECREDITO * 10 AS INTEGER); ordering by CODCLIENTE lets an expected list be
        // compared by position, 00000001 before 00000002.
        return TestDatabases::Rows(
            dbs.Vantoro, QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM CLIENTE ORDER BY CODCLIENTE"));
    }

    // Holds the source (Origem), the destination (Vantoro) and TransacaoVantoro, which tests
    // commit before reading rows back and query with InTransaction.
    TestDatabases dbs;
    // Collects the messages the record would show; a clean write leaves Messages empty, which
    // InsertLeavesEmptyDatesOutAndUpdateSetsThemNull checks at its end.
    RecordingUi ui;
};

}  // namespace

// Table-driven: every case gets a new record, calls one setter through a member pointer and reads
// the matching getter, so a value left by one case never reaches the next.
TEST(ClienteSetters, EachPropertyCleansItsValueAsItIsSet)
{
    // Never connected; the records built on it are only set and read here, never asked to write.
    TIBDatabase semBanco;  // setters touch no database
    RecordingUi ui;
    // setenta is 70 'a's; with a leading blank it becomes a name trimmed, upper-cased and cut to
    // 60 'A'. quarenta is two blanks and 40 'b's (42 characters): the billing district trims to 40
    // 'b' then cuts to 30, while the plain district keeps the blanks and cuts to 2 blanks plus 28
    // 'b'.
    const QString setenta(70, u'a');
    const QString quarenta = QStringLiteral("  ") + QString(40, u'b');
    // Set and Get have the Setter and Getter signatures, so only QString properties fit the table;
    // the credit limit, which takes a double, is tested on its own below.
    struct Case {
        const char* Name;
        Setter Set;
        Getter Get;
        // Passed to the setter exactly as written, blanks, quotes and line breaks included.
        QString In;
        // The getter's value after the one setter call. Traced: "A-12" pads to eight as
        // "0000A-12", then keeps only digits, "000012", six characters and not padded again;
        // "A\"-12" instead ends as "00000012" because cleaning after the cut pads once more.
        QString Out;
    } cases[] = {
        {"code padded", &TConverteCliente::SetCodCliente, &TConverteCliente::CodCliente, QStringLiteral("123"),
         QStringLiteral("00000123")},
        {"code padded first, then reduced to digits", &TConverteCliente::SetCodCliente, &TConverteCliente::CodCliente,
         QStringLiteral("A-12"), QStringLiteral("000012")},
        {"code of 10 digits", &TConverteCliente::SetCodCliente, &TConverteCliente::CodCliente,
         QStringLiteral("1234567890"), QStringLiteral("12345678")},
        // the cut pads and strips the rest (0000A-12 -> 000012), then the final steps pad again
        {"code cleaned after the cut", &TConverteCliente::SetCodCliente, &TConverteCliente::CodCliente,
         QStringLiteral("A\"-12"), QStringLiteral("00000012")},
        {"district of quotes only", &TConverteCliente::SetBairro, &TConverteCliente::Bairro, QStringLiteral("\"\"\""),
         QString()},
        {"name of quotes only", &TConverteCliente::SetNome, &TConverteCliente::Nome, QStringLiteral("\"\""), QString()},
        {"e-mail of quotes only", &TConverteCliente::SetEmail, &TConverteCliente::Email, QStringLiteral("\""),
         QString()},
        {"name trimmed, upper-cased, accents gone", &TConverteCliente::SetNome, &TConverteCliente::Nome,
         QStringLiteral("  joão da conceição d'ávila \r\n"), QStringLiteral("JOAO DA CONCEICAO D'AVILA")},
        {"name: lower-case é is not in the accent table", &TConverteCliente::SetNome, &TConverteCliente::Nome,
         QStringLiteral("José"), QStringLiteral("JOSé")},
        {"name of 70 characters", &TConverteCliente::SetNome, &TConverteCliente::Nome, QStringLiteral(" ") + setenta,
         QString(60, u'A')},
        {"name with quotes cut one by one", &TConverteCliente::SetNome, &TConverteCliente::Nome,
         QStringLiteral("Mercearia \"Bom Preço\" "), QStringLiteral("MERCEARIA BOM PRECO")},
        {"trade name", &TConverteCliente::SetNomeFantasia, &TConverteCliente::NomeFantasia,
         QStringLiteral(" padaria são jorge"), QStringLiteral("PADARIA SAO JORGE")},
        {"contact keeps its case", &TConverteCliente::SetContato, &TConverteCliente::Contato,
         QStringLiteral("  Sr. Paulo  "), QStringLiteral("Sr. Paulo")},
        {"billing district trimmed, then 30", &TConverteCliente::SetBairroCob, &TConverteCliente::BairroCob, quarenta,
         QString(30, u'b')},
        {"district not trimmed", &TConverteCliente::SetBairro, &TConverteCliente::Bairro, quarenta,
         QStringLiteral("  ") + QString(28, u'b')},
        {"state mg", &TConverteCliente::SetEstado, &TConverteCliente::Estado, QStringLiteral("mg"),
         QStringLiteral("MG")},
        {"state written out", &TConverteCliente::SetEstado, &TConverteCliente::Estado, QStringLiteral("Minas Gerais"),
         QStringLiteral("MG")},
        {"a state's name is not cut after a double quote", &TConverteCliente::SetEstadoCob,
         &TConverteCliente::EstadoCob, QStringLiteral("\"Paraná\""), QStringLiteral("PR")},
        {"state keeps a leading blank", &TConverteCliente::SetEstado, &TConverteCliente::Estado, QStringLiteral(" mg"),
         QStringLiteral(" M")},
        {"delivery state trims", &TConverteCliente::SetEstadoEntr, &TConverteCliente::EstadoEntr, QStringLiteral(" mg"),
         QStringLiteral("MG")},
        {"billing state", &TConverteCliente::SetEstadoCob, &TConverteCliente::EstadoCob, QStringLiteral("sp "),
         QStringLiteral("SP")},
        {"CEP", &TConverteCliente::SetCep, &TConverteCliente::Cep, QStringLiteral("30.130-010"),
         QStringLiteral("30130010")},
        {"billing CEP", &TConverteCliente::SetCepCob, &TConverteCliente::CepCob, QStringLiteral("  37550-000"),
         QStringLiteral("37550000")},
        // the cut strips the word's quote with everything else, leaving nothing of it
        {"CEP isento between quotes", &TConverteCliente::SetCep, &TConverteCliente::Cep, QStringLiteral("\"isento\""),
         QString()},
        {"CPF", &TConverteCliente::SetCgcCpf, &TConverteCliente::CgcCpf, QStringLiteral("123.456.789-01"),
         QStringLiteral("12345678901")},
        {"CNPJ", &TConverteCliente::SetCgcCpf, &TConverteCliente::CgcCpf, QStringLiteral("12.345.678/0001-90"),
         QStringLiteral("12345678000190")},
        {"alphanumeric CNPJ keeps its letters", &TConverteCliente::SetCgcCpf, &TConverteCliente::CgcCpf,
         QStringLiteral("12.abc.345/01de-35"), QStringLiteral("12ABC34501DE35")},
        {"tax number isento", &TConverteCliente::SetCgcCpf, &TConverteCliente::CgcCpf, QStringLiteral("isento"),
         QStringLiteral("ISENTO")},
        {"state registration", &TConverteCliente::SetInscEst, &TConverteCliente::InscEst,
         QStringLiteral("062.307.904/0081"), QStringLiteral("0623079040081")},
        {"telephone", &TConverteCliente::SetFone, &TConverteCliente::Fone, QStringLiteral("(31) 3333-4444"),
         QStringLiteral("3133334444")},
        {"telephone: digits of its first 16 characters", &TConverteCliente::SetFone, &TConverteCliente::Fone,
         QStringLiteral("3333-4444 / 9999-8888"), QStringLiteral("333344449999")},
        {"telephone between quotes", &TConverteCliente::SetFone, &TConverteCliente::Fone,
         QStringLiteral("\"(31) 3333-4444\""), QStringLiteral("3133334444")},
        {"mobile", &TConverteCliente::SetCelular, &TConverteCliente::Celular, QStringLiteral("(35) 99999-8888"),
         QStringLiteral("35999998888")},
        {"city code padded", &TConverteCliente::SetCodCidade, &TConverteCliente::CodCidade, QStringLiteral("12"),
         QStringLiteral("00012")},
        {"city code cut", &TConverteCliente::SetCodCidade, &TConverteCliente::CodCidade, QStringLiteral("1234567"),
         QStringLiteral("12345")},
        {"empty city code", &TConverteCliente::SetCodCidadeCob, &TConverteCliente::CodCidadeCob, QString(), QString()},
        {"person type", &TConverteCliente::SetPessoa_FJ, &TConverteCliente::Pessoa_FJ, QStringLiteral("Juridica"),
         QStringLiteral("J")},
        // cut to 20 with the second quote still in, which the next cut takes out
        {"free field cut after each cut", &TConverteCliente::SetCampoLivre1, &TConverteCliente::CampoLivre1,
         QStringLiteral("Masculino \"M\" ou Feminino"), QStringLiteral("Masculino M ou Femi")},
        {"birth date", &TConverteCliente::SetDT_Nascimento, &TConverteCliente::DT_Nascimento,
         QStringLiteral("10/03/1985"), QStringLiteral("10.03.1985")},
        {"empty birth date stays empty", &TConverteCliente::SetDT_Nascimento, &TConverteCliente::DT_Nascimento,
         QString(), QString()},
        {"unreadable birth date kept as given", &TConverteCliente::SetDT_Nascimento, &TConverteCliente::DT_Nascimento,
         QStringLiteral("1/3/85 ou 86"), QStringLiteral("1.3.85 ou 86")},
        {"birth date of digits only kept as given", &TConverteCliente::SetDT_Nascimento,
         &TConverteCliente::DT_Nascimento, QStringLiteral("15031985"), QStringLiteral("15031985")},
        {"registration date keeps its time of day", &TConverteCliente::SetDT_Cadastro, &TConverteCliente::DT_Cadastro,
         QStringLiteral("10/03/2015 14:25:36"), QStringLiteral("10.03.2015 14:25:36")},
        {"empty registration date is today", &TConverteCliente::SetDT_Cadastro, &TConverteCliente::DT_Cadastro,
         QString(), Hoje()},
        {"unreadable date of the last sale is dropped", &TConverteCliente::SetDt_Ult_Venda,
         &TConverteCliente::Dt_Ult_Venda, QStringLiteral("abc"), QString()},
        {"date of the last change from a day number", &TConverteCliente::SetDt_Ult_Alteracao,
         &TConverteCliente::Dt_Ult_Alteracao, QStringLiteral("40000"), QStringLiteral("06.07.2009")},
        // one value a character longer than its column for each setter that cuts:
        // a cut one character late would fail the insert
        {"trade name 50", &TConverteCliente::SetNomeFantasia, &TConverteCliente::NomeFantasia, QString(51, u'F'),
         QString(50, u'F')},
        {"contact 50", &TConverteCliente::SetContato, &TConverteCliente::Contato, QString(51, u'c'), QString(50, u'c')},
        {"address 60", &TConverteCliente::SetEndereco, &TConverteCliente::Endereco, QString(61, u'e'),
         QString(60, u'e')},
        {"delivery address 60", &TConverteCliente::SetEnderecoEntr, &TConverteCliente::EnderecoEntr, QString(61, u'e'),
         QString(60, u'e')},
        {"billing address 60", &TConverteCliente::SetEnderecoCob, &TConverteCliente::EnderecoCob, QString(61, u'e'),
         QString(60, u'e')},
        {"delivery district 30", &TConverteCliente::SetBairroEntr, &TConverteCliente::BairroEntr, QString(31, u'b'),
         QString(30, u'b')},
        {"city name 30", &TConverteCliente::SetNomeCidade, &TConverteCliente::NomeCidade, QString(31, u'n'),
         QString(30, u'n')},
        {"delivery city name 30", &TConverteCliente::SetNomeCidadeEntr, &TConverteCliente::NomeCidadeEntr,
         QString(31, u'n'), QString(30, u'n')},
        {"billing city name 30", &TConverteCliente::SetNomeCidadeCob, &TConverteCliente::NomeCidadeCob,
         QString(31, u'n'), QString(30, u'n')},
        {"delivery city code 5", &TConverteCliente::SetCodCidadeEntr, &TConverteCliente::CodCidadeEntr,
         QString(6, u'7'), QString(5, u'7')},
        {"billing city code 5", &TConverteCliente::SetCodCidadeCob, &TConverteCliente::CodCidadeCob, QString(6, u'7'),
         QString(5, u'7')},
        {"delivery state 2", &TConverteCliente::SetEstadoEntr, &TConverteCliente::EstadoEntr, QString(3, u'M'),
         QString(2, u'M')},
        {"CEP 8", &TConverteCliente::SetCep, &TConverteCliente::Cep, QString(9, u'3'), QString(8, u'3')},
        {"delivery CEP 8", &TConverteCliente::SetCepEntr, &TConverteCliente::CepEntr, QString(9, u'3'),
         QString(8, u'3')},
        {"billing CEP 8", &TConverteCliente::SetCepCob, &TConverteCliente::CepCob, QString(9, u'3'), QString(8, u'3')},
        {"tax number 18", &TConverteCliente::SetCgcCpf, &TConverteCliente::CgcCpf, QString(19, u'1'),
         QString(18, u'1')},
        {"state registration 15", &TConverteCliente::SetInscEst, &TConverteCliente::InscEst, QString(16, u'2'),
         QString(15, u'2')},
        {"municipal registration 15", &TConverteCliente::SetInscMunicipal, &TConverteCliente::InscMunicipal,
         QString(16, u'2'), QString(15, u'2')},
        {"telephone 16", &TConverteCliente::SetFone, &TConverteCliente::Fone, QString(17, u'4'), QString(16, u'4')},
        {"fax 16", &TConverteCliente::SetFax, &TConverteCliente::Fax, QString(17, u'4'), QString(16, u'4')},
        {"mobile prefix 4", &TConverteCliente::SetPrefixCelular, &TConverteCliente::PrefixCelular, QString(5, u'9'),
         QString(4, u'9')},
        {"mobile 20", &TConverteCliente::SetCelular, &TConverteCliente::Celular, QString(21, u'9'), QString(20, u'9')},
        {"e-mail 60", &TConverteCliente::SetEmail, &TConverteCliente::Email, QString(61, u'm'), QString(60, u'm')},
        {"home page 30", &TConverteCliente::SetHomePage, &TConverteCliente::HomePage, QString(31, u'w'),
         QString(30, u'w')},
        {"active flag 1", &TConverteCliente::SetAtivo, &TConverteCliente::Ativo, QString(2, u'S'), QString(1, u'S')},
        {"blocked flag 1", &TConverteCliente::SetCliBloqueado, &TConverteCliente::CliBloqueado, QString(2, u'N'),
         QString(1, u'N')},
        {"service tax flag 1", &TConverteCliente::SetRetemISS, &TConverteCliente::RetemISS, QString(2, u'S'),
         QString(1, u'S')},
        {"remark 100", &TConverteCliente::SetObsercacao, &TConverteCliente::Observacao, QString(101, u'o'),
         QString(100, u'o')},
        {"free field 1: 20", &TConverteCliente::SetCampoLivre1, &TConverteCliente::CampoLivre1, QString(21, u'l'),
         QString(20, u'l')},
        {"free field 2: 20", &TConverteCliente::SetCampoLivre2, &TConverteCliente::CampoLivre2, QString(21, u'l'),
         QString(20, u'l')},
        {"free field 3: 60", &TConverteCliente::SetCampoLivre3, &TConverteCliente::CampoLivre3, QString(61, u'l'),
         QString(60, u'l')},
        {"free field 4: 60", &TConverteCliente::SetCampoLivre4, &TConverteCliente::CampoLivre4, QString(61, u'l'),
         QString(60, u'l')},
        {"free field 5: 40", &TConverteCliente::SetCampoLivre5, &TConverteCliente::CampoLivre5, QString(41, u'l'),
         QString(40, u'l')},
        {"free field 6: 40", &TConverteCliente::SetCampoLivre6, &TConverteCliente::CampoLivre6, QString(41, u'l'),
         QString(40, u'l')},
        {"free field 7: 40", &TConverteCliente::SetCampoLivre7, &TConverteCliente::CampoLivre7, QString(41, u'l'),
         QString(40, u'l')},
        {"free field 8: 40", &TConverteCliente::SetCampoLivre8, &TConverteCliente::CampoLivre8, QString(41, u'l'),
         QString(40, u'l')},
        {"free field 9: 40", &TConverteCliente::SetCampoLivre9, &TConverteCliente::CampoLivre9, QString(41, u'l'),
         QString(40, u'l')},
        {"free field 10: 40", &TConverteCliente::SetCampoLivre10, &TConverteCliente::CampoLivre10, QString(41, u'l'),
         QString(40, u'l')},
        {"partner 50", &TConverteCliente::SetNomeSocio, &TConverteCliente::NomeSocio, QString(51, u's'),
         QString(50, u's')},
        {"country code 4", &TConverteCliente::SetCodPais, &TConverteCliente::CodPais, QString(5, u'5'),
         QString(4, u'5')},
    };
    // Each case runs even when an earlier one fails, since only EXPECT_EQ checks inside the loop.
    for (const Case& c : cases) {
        // Names the case in the failure output, as every case uses the same two lines below.
        SCOPED_TRACE(c.Name);
        // A new record per case matters: some setters, such as SetCodPais, keep the old value when
        // given an empty one, so a shared record would carry values across cases.
        TConverteCliente cliente(semBanco, ui);
        (cliente.*c.Set)(c.In);
        // Calls the getter through the pointer-to-member, the counterpart of the setter call
        // above.
        EXPECT_EQ((cliente.*c.Get)(), c.Out);
    }
}

// Contrasts setters that ignore empty input with one that clears on it.
TEST(ClienteSetters, CountryAndClassCodesKeepTheirValueWhenSetEmpty)
{
    TIBDatabase semBanco;
    RecordingUi ui;
    TConverteCliente cliente(semBanco, ui);
    // "55" is padded with zeros to four characters.
    cliente.SetCodPais(QStringLiteral("55"));
    EXPECT_EQ(cliente.CodPais(), QStringLiteral("0055"));
    // Both an empty string and one of blanks and a tab count as empty and leave "0055" in place.
    cliente.SetCodPais(QString());
    cliente.SetCodPais(QStringLiteral("  \t"));
    EXPECT_EQ(cliente.CodPais(), QStringLiteral("0055"));
    // The reset does not touch the country code either, so it survives from one record to the
    // next.
    cliente.LimpaVariavel();
    EXPECT_EQ(cliente.CodPais(), QStringLiteral("0055"));
    // a quote is not a blank: the code is set from what remains
    cliente.SetCodPais(QStringLiteral("\""));
    // Padding the empty remainder to four gives "0000": a lone quote, unlike blank input, does
    // replace the code.
    EXPECT_EQ(cliente.CodPais(), QStringLiteral("0000"));

    // The class code behaves the same: "007" stays after an empty set.
    cliente.SetCodClasCli(QStringLiteral("007"));
    cliente.SetCodClasCli(QString());
    EXPECT_EQ(cliente.CodClasCli(), QStringLiteral("007"));
    // Birth date is the contrast: an empty value clears a date already set.
    cliente.SetDT_Nascimento(QStringLiteral("10/03/1985"));
    cliente.SetDT_Nascimento(QString());
    EXPECT_EQ(cliente.DT_Nascimento(), QString());
}

// Checks which properties LimpaVariavel returns to a new record's values, which it leaves as set,
// and that the two lists are disjoint.
TEST(ClienteSetters, LimpaVariavelResetsThroughTheSettersAndKeepsTheRest)
{
    TIBDatabase semBanco;
    RecordingUi ui;
    TConverteCliente cliente(semBanco, ui);
    // Reads the 17 reset properties in a fixed order; the mid() slices below depend on it, indices
    // 9 and 10 being the last-sale and validity dates.
    auto reset = [&] {
        return QStringList{cliente.Pessoa_FJ(),
                           cliente.Ativo(),
                           cliente.CliBloqueado(),
                           cliente.MalaDiretaEletr(),
                           cliente.ProtestarCliente(),
                           cliente.RetemISS(),
                           cliente.CodCliente(),
                           cliente.DT_Cadastro(),
                           cliente.Dt_Ult_Alteracao(),
                           cliente.Dt_Ult_Venda(),
                           cliente.DT_ValCad(),
                           cliente.DT_Nascimento(),
                           cliente.Nome(),
                           cliente.CodCidade(),
                           cliente.CodCidadeCob(),
                           cliente.Observacao(),
                           cliente.CampoLivre10()};
    };
    // A new record's values: person F, active S, blocked, mailing and protest N, service tax
    // empty, code of eight zeros, registration and last-change dates today, everything else empty.
    const QStringList novo = {QStringLiteral("F"),
                              QStringLiteral("S"),
                              QStringLiteral("N"),
                              QStringLiteral("N"),
                              QStringLiteral("N"),
                              QString(),
                              QStringLiteral("00000000"),
                              Hoje(),
                              Hoje(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString()};
    // A record just constructed already holds exactly these values.
    EXPECT_EQ(reset(), novo);
    // The credit limit, a double, starts at zero.
    EXPECT_EQ(cliente.LimiteCredito(), 0.0);

    // Every one of the 17 properties is given a value unlike its default, so the reset's effect on
    // each can be seen.
    cliente.SetPessoa_FJ(QStringLiteral("J"));
    cliente.SetAtivo(QStringLiteral("N"));
    cliente.SetCliBloqueado(QStringLiteral("S"));
    cliente.SetMalaDiretaEletr(QStringLiteral("S"));
    cliente.SetProtestarCliente(QStringLiteral("S"));
    cliente.SetRetemISS(QStringLiteral("S"));
    cliente.SetCodCliente(QStringLiteral("42"));
    cliente.SetDT_Cadastro(QStringLiteral("01/02/2003"));
    cliente.SetDt_Ult_Alteracao(QStringLiteral("01/02/2003"));
    cliente.SetDt_Ult_Venda(QStringLiteral("05/06/2007"));
    cliente.SetDT_ValCad(QStringLiteral("31/12/2030"));
    cliente.SetDT_Nascimento(QStringLiteral("10/03/1985"));
    cliente.SetNome(QStringLiteral("Ana"));
    cliente.SetCodCidade(QStringLiteral("1"));
    cliente.SetCodCidadeCob(QStringLiteral("2"));
    cliente.SetObsercacao(QStringLiteral("obs"));
    cliente.SetCampoLivre10(QStringLiteral("livre"));
    // properties the reset does not touch
    cliente.SetContato(QStringLiteral("Paulo"));
    cliente.SetCodFornec(QStringLiteral("F1"));
    cliente.SetNomeCidade(QStringLiteral("Cambuí"));
    cliente.SetInscMunicipal(QStringLiteral("123"));
    cliente.SetCodSegmento(QStringLiteral("SEG"));
    cliente.SetCodVendend1(QStringLiteral("V1"));
    cliente.SetNomeMae(QStringLiteral("Mãe"));
    cliente.SetNomePai(QStringLiteral("Pai"));
    cliente.SetNomeSocio(QStringLiteral("Sócio"));
    cliente.SetCodClasCli(QStringLiteral("001"));
    // Credit limit set to 250 to check that the reset keeps it too.
    cliente.SetLimiteCredito(250);

    // The call whose effect the assertions below measure.
    cliente.LimpaVariavel();
    const QStringList depois = reset();
    // Indices 0 to 8, flags through last-change date, are back to a new record's values, dates
    // today again.
    EXPECT_EQ(depois.mid(0, 9), novo.mid(0, 9));
    // The last-sale and validity dates are the two reset properties that keep their values, read
    // in dotted form.
    EXPECT_EQ(depois.mid(9, 2), (QStringList{QStringLiteral("05.06.2007"), QStringLiteral("31.12.2030")}));
    // Birth date, name, city codes, remark and free field 10 are empty again.
    EXPECT_EQ(depois.mid(11), novo.mid(11));
    // Untouched properties keep what was set; "Cambuí" comes back as given, so the city name
    // setter neither upper-cases nor strips accents.
    EXPECT_EQ((QStringList{cliente.Contato(), cliente.CodFornec(), cliente.NomeCidade(), cliente.InscMunicipal(),
                           cliente.CodSegmento(), cliente.CodVendend1(), cliente.NomeMae(), cliente.NomePai(),
                           cliente.NomeSocio(), cliente.CodClasCli()}),
              (QStringList{QStringLiteral("Paulo"), QStringLiteral("F1"), QStringLiteral("Cambuí"),
                           QStringLiteral("123"), QStringLiteral("SEG"), QStringLiteral("V1"), QStringLiteral("Mãe"),
                           QStringLiteral("Pai"), QStringLiteral("Sócio"), QStringLiteral("001")}));
    // The credit limit of 250 survives the reset.
    EXPECT_EQ(cliente.LimiteCredito(), 250.0);
}

// An insert that omits a column leaves that column's default, while an update writing NULL shows
// as <null>; defaults make the two distinguishable.
TEST_F(ClienteTest, InsertLeavesEmptyDatesOutAndUpdateSetsThemNull)
{
    // Defaults show which columns the insert leaves out.
    for (const char* coluna : {"DT_NASCIMENTO", "DT_ULTVENDA", "DT_VALCAD"})
        TestDatabases::Exec(
            dbs.Vantoro,
            QStringLiteral("ALTER TABLE CLIENTE ALTER %1 SET DEFAULT '01.01.2000'").arg(QLatin1String(coluna)));
    // Columns read back for both rows, in the order of the expected strings below.
    const QString datas = QStringLiteral(
        "CODCLIENTE, NOME, DT_NASCIMENTO, DT_ULTVENDA, DT_VALCAD, DT_CADASTRO, DATA_ULT_ALTERACAO, CONTATO, EMAIL, "
        "CLIBLOQUEADO, MALADIRETAELETR, PROTESTARCLIENTE");
    // Rows render dates with slashes, so today's date is built in that form here, not with Hoje().
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    // The first client has no birth, last-sale or validity date, so the insert should leave those
    // three columns out.
    TConverteCliente cliente(dbs.Vantoro, ui);
    cliente.SetCodCliente(QStringLiteral("1"));
    cliente.SetNome(QStringLiteral("Maria D'Avila"));
    cliente.SetDT_Cadastro(QStringLiteral("10/03/2015 14:25:36"));
    cliente.SetCliBloqueado(QStringLiteral("S"));
    cliente.SetMalaDiretaEletr(QStringLiteral("S"));
    cliente.SetProtestarCliente(QStringLiteral("S"));
    // Action 1 is the insert; it returns true on success.
    EXPECT_TRUE(cliente.ExecutaSql(1));
    // A successful write resets the record, so the code returns to eight zeros and the blocked
    // flag to N.
    EXPECT_EQ(cliente.CodCliente(), QStringLiteral("00000000"));  // reset after the write
    EXPECT_EQ(cliente.CliBloqueado(), QStringLiteral("N"));

    // The second client fills all three dates, which the insert then writes.
    cliente.SetCodCliente(QStringLiteral("2"));
    cliente.SetNome(QStringLiteral("Joana"));
    cliente.SetDT_Nascimento(QStringLiteral("10/03/1985"));
    cliente.SetDt_Ult_Venda(QStringLiteral("05/06/2007"));
    cliente.SetDT_ValCad(QStringLiteral("31/12/2030"));
    EXPECT_TRUE(cliente.ExecutaSql(1));
    // Commits the writes before reading them back.
    dbs.TransacaoVantoro.Commit();
    // Row 1: three defaults, the registration date with its time, last change today, and flags
    // S|N|N: blocked is written as set but mailing and protest come out N though set to S. Row 2,
    // with no registration date set, shows today in both date columns.
    EXPECT_EQ(
        Clientes(datas),
        (QStringList{QStringLiteral("00000001|MARIA D'AVILA|01/01/2000|01/01/2000|01/01/2000|10/03/2015 14:25:36|") +
                         hoje + QStringLiteral("|||S|N|N"),
                     QStringLiteral("00000002|JOANA|10/03/1985|05/06/2007|31/12/2030|") + hoje + u'|' + hoje +
                         QStringLiteral("|||N|N|N")}));

    // The update names every column but the code: empty dates become NULL,
    // the blocked flag is always N. (A fresh record: the reset keeps the date
    // of the last sale and the validity date.)
    TConverteCliente atualiza(dbs.Vantoro, ui);
    // A new record, since the reset after the inserts would keep the earlier last-sale and
    // validity dates.
    atualiza.SetCodCliente(QStringLiteral("2"));
    atualiza.SetNome(QStringLiteral("Joana D'Arc"));
    atualiza.SetContato(QStringLiteral("Pedro"));
    atualiza.SetCliBloqueado(QStringLiteral("S"));
    atualiza.SetMalaDiretaEletr(QStringLiteral("S"));
    // Rendering with literals shows the quote in D'Arc doubled and the name upper-cased.
    EXPECT_TRUE(WrittenStatements::WithLiterals(TConverteCliente::Atualizacao(), atualiza)
                    .startsWith(QStringLiteral("UPDATE CLIENTE SET nome = 'JOANA D''ARC', ")));
    // The row is found by the code padded to eight, "2" becoming '00000002'.
    EXPECT_TRUE(WrittenStatements::WithLiterals(TConverteCliente::Atualizacao(), atualiza)
                    .endsWith(QStringLiteral(" WHERE codcliente = '00000002'")));
    // Action 2 is the update; it writes every column but the code.
    EXPECT_TRUE(atualiza.ExecutaSql(2));
    dbs.TransacaoVantoro.Commit();
    // The three dates are now NULL, contact is Pedro, and the blocked flag reads N though set to
    // S; registration and last change are today because the new record defaulted them.
    EXPECT_EQ(Clientes(datas).at(1), QStringLiteral("00000002|JOANA D'ARC|<null>|<null>|<null>|") + hoje + u'|' + hoje +
                                         QStringLiteral("|Pedro||N|N|N"));
    // No write above produced a message for the user.
    EXPECT_TRUE(ui.Messages.empty());
}

// LimiteCredito must reach the database as a number, not as text formatted with the current
// decimal separator.
TEST_F(ClienteTest, CreditLimitIsANumberWhateverTheDecimalSeparator)
{
    // A reference to the shared settings, changed below and read by ExecutaSql.
    TFormatSettings& fs = FormatSettings();
    // Copied so the separator can be put back at the end for tests that follow.
    const TFormatSettings antes = fs;
    TConverteCliente cliente(dbs.Vantoro, ui);
    // Sets the code, a name and the limit, then runs the given action, insert (1) or update (2).
    auto grava = [&](const QString& codigo, double limite, int acao) {
        cliente.SetCodCliente(codigo);
        cliente.SetNome(QStringLiteral("Cliente ") + codigo);
        cliente.SetLimiteCredito(limite);
        EXPECT_TRUE(cliente.ExecutaSql(acao));
    };
    // Both separators go through insert and update, four rows in all.
    for (QChar separador : {u',', u'.'}) {
        SCOPED_TRACE(QString(separador).toStdString());
        fs.DecimalSeparator = separador;
        // Codes 1 and 3 take 1500.5 directly on insert.
        grava(separador == u',' ? QStringLiteral("1") : QStringLiteral("3"), 1500.5, 1);
        const QString outro = separador == u',' ? QStringLiteral("2") : QStringLiteral("4");
        // Codes 2 and 4 are inserted with 0 and then updated to 1500.5, covering the update path
        // with each separator.
        grava(outro, 0, 1);
        grava(outro, 1500.5, 2);
    }
    // Restores the separator before the rows are read back.
    fs = antes;
    dbs.TransacaoVantoro.Commit();
    // Multiplying by ten and casting to integer turns 1500.5 into 15005, so the check does not
    // depend on how a decimal is printed.
    EXPECT_EQ(Clientes(QStringLiteral("CODCLIENTE, CAST(LIMITECREDITO * 10 AS INTEGER)")),
              (QStringList{QStringLiteral("00000001|15005"), QStringLiteral("00000002|15005"),
                           QStringLiteral("00000003|15005"), QStringLiteral("00000004|15005")}));
}

// A failed insert leaves the record as it was, so its values are still there when the error is
// handled.
TEST_F(ClienteTest, ARejectedWriteRaisesAndLeavesTheRecordFilled)
{
    TConverteCliente cliente(dbs.Vantoro, ui);
    // Client 7 is written first, so the next insert collides with it.
    cliente.SetCodCliente(QStringLiteral("7"));
    cliente.SetNome(QStringLiteral("Primeiro"));
    EXPECT_TRUE(cliente.ExecutaSql(1));

    // "0007" pads to "00000007", the same key as the row already written.
    cliente.SetCodCliente(QStringLiteral("0007"));
    cliente.SetNome(QStringLiteral("Repetido"));
    cliente.SetDT_Nascimento(QStringLiteral("10/03/1985"));
    // The duplicate insert must raise EDatabaseError; reaching the next line means it was
    // accepted.
    try {
        cliente.ExecutaSql(1);
        ADD_FAILURE() << "a second client 00000007 was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY")))
            << qPrintable(e.Message());
    }
    // No reset after the failure: code, name and dotted birth date are all still as set.
    EXPECT_EQ(cliente.CodCliente(), QStringLiteral("00000007"));
    EXPECT_EQ(cliente.Nome(), QStringLiteral("REPETIDO"));
    EXPECT_EQ(cliente.DT_Nascimento(), QStringLiteral("10.03.1985"));

    // an action that is neither insert nor update writes nothing and keeps the record
    cliente.SetCodCliente(QStringLiteral("8"));
    // Actions 3 and 0 are neither insert nor update; each raises and writes nothing.
    EXPECT_THROW(cliente.ExecutaSql(3), Exception);
    EXPECT_THROW(cliente.ExecutaSql(0), Exception);
    // The record still holds the new code and the earlier name after both refused actions.
    EXPECT_EQ(cliente.CodCliente(), QStringLiteral("00000008"));
    EXPECT_EQ(cliente.Nome(), QStringLiteral("REPETIDO"));
    dbs.TransacaoVantoro.Commit();
    // Only the first client was stored; neither the duplicate nor client 8 reached the table.
    EXPECT_EQ(Clientes(QStringLiteral("CODCLIENTE, NOME")), QStringList{QStringLiteral("00000007|PRIMEIRO")});
}

// GravaNCliente adds a row to NCLIENTE on each call; LimpaTabela empties CLIENTE and ends the
// transaction.
TEST_F(ClienteTest, NClienteAddsARowEachCallAndLimpaTabelaCommits)
{
    TConverteCliente cliente(dbs.Vantoro, ui);
    // Counts 12 and 0 each give a row, company code "00".
    cliente.GravaNCliente(12);
    cliente.GravaNCliente(0);
    // One client row, so the first LimpaTabela has something to delete.
    cliente.SetCodCliente(QStringLiteral("1"));
    EXPECT_TRUE(cliente.ExecutaSql(1));
    cliente.LimpaTabela();
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());  // "Commit;" ended it
    cliente.LimpaTabela();                               // empty table: deletes nothing, still commits
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    // Both clear calls together leave CLIENTE empty.
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("CLIENTE")), 0);
    // NCLIENTE keeps both rows through LimpaTabela; descending order puts 12 before 0.
    EXPECT_EQ(TestDatabases::Rows(
                  dbs.Vantoro,
                  QStringLiteral("SELECT CODEMPRESA, NUMEROCLIENTES FROM NCLIENTE ORDER BY NUMEROCLIENTES DESC")),
              (QStringList{QStringLiteral("00|12"), QStringLiteral("00|0")}));
}

// The complement record: cleared table, a write of a new record's values, a filled write, setter
// cuts, and a failed write.
TEST_F(ClienteTest, ComplementWritesItsRowAndResets)
{
    // A leftover row that LimpaTabela must remove.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO COMPCLIE (CODCLIENTE) VALUES ('OLD')"));
    TConverteCompClie compl_(dbs.Vantoro, ui);
    // Clears COMPCLIE and commits, as the two checks below show.
    compl_.LimpaTabela();
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("COMPCLIE")), 0);

    EXPECT_TRUE(compl_.ExecutaSql());  // right after creation: 1 January 1900, empty texts

    // Trimmed and padded to eight, stored as "00000042".
    compl_.SetCodcliente(QStringLiteral(" 42 "));
    // 300 characters, stored at full length as the CHAR_LENGTH read-back shows.
    compl_.SetRefComerciais(QString(300, u'r'));
    compl_.SetRefBancarias(QStringLiteral("Banco do Brasil"));
    // Stored as "ADMINISTRA", the first ten characters.
    compl_.SetUsuario(QStringLiteral("ADMINISTRADOR"));
    // The time is dropped and the date kept with slashes, unlike the client record's dotted dates.
    compl_.SetData_lib(QStringLiteral("31/12/2020 10:30"));
    compl_.SetEnderecoNfe(QStringLiteral("Rua Sete"));
    // Stored as "12345", its first five characters.
    compl_.SetNumeroNfe(QStringLiteral("123456"));
    compl_.SetComplementoNfe(QStringLiteral("fundos"));
    EXPECT_EQ(compl_.Data_lib(), QStringLiteral("31/12/2020"));
    // A successful write resets the record, bringing the release date back to 01/01/1900.
    EXPECT_TRUE(compl_.ExecutaSql());
    EXPECT_EQ(compl_.Data_lib(), QStringLiteral("01/01/1900"));

    // Nine characters are cut to the first eight.
    compl_.SetCodcliente(QStringLiteral("123456789"));
    EXPECT_EQ(compl_.Codcliente(), QStringLiteral("12345678"));
    // Letters and dash survive and are padded, "00000A-1", unlike the client code which keeps only
    // digits.
    compl_.SetCodcliente(QStringLiteral("A-1"));
    EXPECT_EQ(compl_.Codcliente(), QStringLiteral("00000A-1"));
    // An empty release date makes the write raise EConvertError.
    compl_.SetData_lib(QString());
    EXPECT_THROW(compl_.ExecutaSql(), EConvertError);
    // After the failed write the record keeps its code.
    EXPECT_EQ(compl_.Codcliente(), QStringLiteral("00000A-1"));  // not reset
    dbs.TransacaoVantoro.Commit();

    // The row of the new-record write has an empty code and sorts first; the "00000A-1" row was
    // never written.
    EXPECT_EQ(
        TestDatabases::Rows(dbs.Vantoro,
                            QStringLiteral("SELECT CODCLIENTE, CHAR_LENGTH(REFCOMERCIAIS), REFBANCARIAS, USUARIO, "
                                           "DATA_LIB, ENDERECONFE, NUMERONFE, COMPLEMENTONFE FROM COMPCLIE "
                                           "ORDER BY CODCLIENTE")),
        (QStringList{QStringLiteral("|0|||01/01/1900|||"),
                     QStringLiteral("00000042|300|Banco do Brasil|ADMINISTRA|31/12/2020|Rua Sete|12345|fundos")}));
}

// What the setters can leave fits the destination's columns.
TEST_F(ClienteTest, TheWidthsTheSettersLeaveFitTheDestination)
{
    // Both the client table and its complement are checked, each by its own column list.
    for (const TDestinationTable& tabela : {TConverteCliente::Tabela(), TConverteCompClie::Tabela()}) {
        // Stops here on an empty list, which would make the width check pass with nothing
        // compared.
        ASSERT_FALSE(tabela.Columns.empty()) << tabela.Name.toStdString();
        // Compares each listed column's width with the destination's schema.
        ExpectFitsTheDestinationSchema(dbs.Vantoro, tabela);
    }
}
