// What the shop typed, through the program's real run: a state written out is
// its code, a tax number keeps the letters inside it, an e-mail list is fitted
// to its column, a time of day never reaches the next day, and every value a
// cut or a cleaning changed is reported with the text the source held.
#include <gtest/gtest.h>

#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"

namespace {

QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

// The source text as a literal of the source's statements, or NULL.
QString Literal(const char* s)
{
    return s ? QStringLiteral("'%1'").arg(Text(s).replace(u'\'', QStringLiteral("''"))) : QStringLiteral("NULL");
}

// The findings of a run, one line each: source table, column, text the
// source held, value stored, problem.
struct Findings {
    QStringList Lines;

    explicit Findings(RecordingUi& ui)
    {
        ui.Journal().SetSink([this](const TRunJournal::TEvent& e) {
            if (e.Kind == TRunJournal::TEventKind::Finding)
                Lines << QStringList{e.Table, e.Key, e.Column, e.Before, e.After, e.Reason}.join(u'|');
        });
    }
    // The problem reported for the row's column; empty when none.
    QString Of(const QString& table, int key, const QString& column) const
    {
        const QString head = QStringLiteral("%1|%2|%3|").arg(table).arg(key).arg(column);
        for (const QString& line : Lines)
            if (line.startsWith(head))
                return line.section(u'|', 5);
        return {};
    }
};

}  // namespace

// A state's full name, in any letter case, with or without accents and with
// blanks anywhere, is its code: for both of a client's addresses, for a
// supplier and for the city the lookup adds. Any other value is stored as it
// always was, and is listed with the text the source held.
TEST(TypedStates, AStateWrittenOutIsItsCodeEverywhere)
{
    const struct {
        const char* Typed;
        const char* Client;    // CLIENTE.ESTADO and ESTADOCOB
        const char* Supplier;  // FORNECE.ESTADO
        const char* Problem;   // nullptr: no finding for the client
    } cases[] = {
        {"PARANA", "PR", "PR", nullptr},
        {"Paraná", "PR", "PR", nullptr},
        {"PARAIBA", "PB", "PB", nullptr},
        {"MATO GROSSO", "MT", "MT", nullptr},
        {"mato grosso do sul", "MS", "MS", nullptr},
        {"AMAPA", "AP", "AP", nullptr},
        {"RORAIMA", "RR", "RR", nullptr},
        {"Minas Gerais", "MG", "MG", nullptr},
        {"  Sao   Paulo ", "SP", "SP", nullptr},
        {"Distrito Federal", "DF", "DF", nullptr},
        {"ESPÍRITO SANTO", "ES", "ES", nullptr},
        {"rio grande do norte", "RN", "RN", nullptr},
        {"mg", "MG", "mg", nullptr},
        {"Paulista", "PA", "Pa", "UF da origem que não é sigla nem nome de estado"},
        {"Minas", "MI", "Mi", "UF que não é a sigla"},
        {"  MG", "  ", "  ", "UF gravada em branco"},  // the client's state is not trimmed, nor the supplier's
    };
    TestDatabases dbs;
    int key = 0;
    for (const auto& c : cases) {
        ++key;
        TestDatabases::Exec(
            dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADE, UF, COBRANC_CIDADE, COBRANC_UF) "
                                       "VALUES (%1, 'Cliente %1', 'Curitiba', %2, 'Curitiba', %2)")
                            .arg(key)
                            .arg(Literal(c.Typed)));
        TestDatabases::Exec(
            dbs.Origem,
            QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME, CIDADE, UF) VALUES (%1, 'Fornecedor %1', "
                           "'Curitiba', %2)")
                .arg(key)
                .arg(Literal(c.Typed)));
    }
    RecordingUi ui;
    const Findings findings(ui);
    ASSERT_TRUE(RunTables(dbs, {QStringLiteral("CLIENTES"), QStringLiteral("FORNECEDORES")}, ui))
        << qPrintable(ui.Messages.back().Text);

    const QStringList clientes = TestDatabases::Rows(
        dbs.Vantoro, QStringLiteral("SELECT C.ESTADO, C.ESTADOCOB, CI.ESTADO, CO.ESTADO FROM CLIENTE C JOIN CIDADES CI "
                                    "ON CI.CODCIDADE = C.CODCIDADE JOIN CIDADES CO ON CO.CODCIDADE = C.CODCIDADECOB "
                                    "ORDER BY C.CODCLIENTE"));
    const QStringList fornecedores = TestDatabases::Rows(
        dbs.Vantoro, QStringLiteral("SELECT F.ESTADO, CI.ESTADO FROM FORNECE F JOIN CIDADES CI ON CI.CODCIDADE = "
                                    "F.CODCIDADE ORDER BY F.CODFORNEC"));
    ASSERT_EQ(clientes.size(), qsizetype(std::size(cases)));
    ASSERT_EQ(fornecedores.size(), qsizetype(std::size(cases)));
    key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const QString cliente = Text(c.Client);
        const QString fornecedor = Text(c.Supplier);
        // the city the lookup found or added is in the state the record holds
        EXPECT_EQ(clientes[key], QStringList({cliente, cliente, cliente, cliente}).join(u'|'));
        EXPECT_EQ(fornecedores[key], fornecedor + u'|' + fornecedor.toUpper());
        ++key;
        for (const char* coluna : {"UF", "COBRANC_UF"}) {
            const QString problem = findings.Of(QStringLiteral("CLIENTES"), key, QString::fromLatin1(coluna));
            if (c.Problem)
                EXPECT_TRUE(problem.startsWith(Text(c.Problem))) << coluna << ": " << qPrintable(problem);
            else
                EXPECT_TRUE(problem.isEmpty()) << coluna << ": " << qPrintable(problem);
        }
    }
    // one Curitiba per state, none in Pará for a Paraná
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT ESTADO FROM CIDADES WHERE CIDADE = 'CURITIBA' "
                                                                "AND ESTADO IN ('PR', 'PA', 'PB') ORDER BY ESTADO")),
              (QStringList{QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR")}));
    EXPECT_TRUE(findings.Lines.contains(
        QStringLiteral("CLIENTES|14|UF|Paulista|PA|UF da origem que não é sigla nem nome de estado (gravadas as "
                       "primeiras letras)")))
        << qPrintable(findings.Lines.join(u'\n'));
    EXPECT_TRUE(findings.Lines.contains(QStringLiteral("FORNECEDORES|13|UF|mg|mg|UF em letras minúsculas")))
        << qPrintable(findings.Lines.join(u'\n'));
}

// What is read of a tax number's row: the number and the person type.
const char* const kDocumento = "CGCCPF || '|' || PESSOA_FJ";

// A tax number, a CEP or an e-mail that a cut or a cleaning changed is
// reported with what the source held, also when what was stored looks right;
// a tax number keeps letters typed inside it (no longer someone's CPF), and a
// value of letters alone is no longer emptied in silence.
TEST(TypedDocuments, WhatTheCleaningChangedIsReportedWithTheSourceText)
{
    const QString longo = QString(48, u'x') + QStringLiteral("@empresa.com.br");  // 63, cut at 60: x...@empresa.com
    const struct {
        const char* Name;
        const char* Table;  // the source table
        const char* Column;
        QString Typed;
        const char* Destination;  // what is read of the destination row
        const char* Stored;
        const char* Problem;  // nullptr: no finding
    } cases[] = {
        {"letters inside a CNPJ", "CLIENTES", "CNPJ_CPF", QStringLiteral("111A444B777C35"), kDocumento,
         "111A444B777C35|J", "CNPJ com dígitos verificadores errados (deveriam ser 26)"},
        {"letters inside, masked, one too many", "FORNECEDORES", "CNPJ", QStringLiteral("111.A44.4B7/77C0-35"),
         kDocumento, "111A444B777C03|J",
         "CNPJ com dígitos verificadores errados (deveriam ser 26); CNPJ com 15 caracteres na origem (gravados os "
         "primeiros 14)"},
        {"a word before a CPF", "CLIENTES", "CNPJ_CPF", QStringLiteral("CPF 111.444.777-35"), kDocumento,
         "11144477735|F", nullptr},
        {"a word before a wrong CPF", "CLIENTES", "CNPJ_CPF", QStringLiteral("cpf 111.444.777-36"), kDocumento,
         "11144477736|F", "CPF com dígitos verificadores errados (deveriam ser 35)"},
        {"letters alone", "CLIENTES", "CNPJ_CPF", QStringLiteral("ABABCABCABCDAB"), kDocumento, "|F",
         "CPF/CNPJ sem dígitos na origem (gravado vazio)"},
        {"a valid alphanumeric CNPJ", "FORNECEDORES", "CNPJ", QStringLiteral("12.abc.345/01de-35"), kDocumento,
         "12ABC34501DE35|J", nullptr},
        {"15 digits cut to a valid CNPJ", "FORNECEDORES", "CNPJ", QStringLiteral("545507520001555"), kDocumento,
         "54550752000155|J", "CNPJ com 15 dígitos na origem (gravados os primeiros 14)"},
        {"isento", "CLIENTES", "CNPJ_CPF", QStringLiteral(" Isento "), kDocumento, " ISENTO |F", nullptr},
        {"a CEP of 9 digits", "CLIENTES", "CEP", QStringLiteral("123456789"), "CEP", "12345678",
         "CEP com 9 dígitos na origem (gravados os primeiros 8)"},
        {"a CEP of words", "FORNECEDORES", "CEP", QStringLiteral("sem CEP"), "CEP", "",
         "CEP sem dígitos na origem (gravado vazio)"},
        {"a masked CEP", "CLIENTES", "COBRANC_CEP", QStringLiteral("30.130-010"), "CEPCOB", "30130010", nullptr},
        {"an e-mail cut into another address", "CLIENTES", "E_MAIL1", longo, "EMAIL",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx@empresa.com",
         "e-mail com 63 caracteres na origem (gravados os primeiros 60)"},
        {"an e-mail between quotes", "CLIENTES", "E_MAIL1", QStringLiteral("\"ana@loja.com.br\""), "EMAIL",
         "ana@loja.com.br", nullptr},
        {"an apostrophe deleted", "FORNECEDORES", "E_MAIL1", QStringLiteral("d'avila@loja.com.br"), "EMAIL",
         "davila@loja.com.br", "e-mail alterado na limpeza"},
    };
    TestDatabases dbs;
    int key = 0;
    for (const auto& c : cases) {
        ++key;
        TestDatabases::Exec(dbs.Origem,
                            QStringLiteral("INSERT INTO %1 (CODIGO, NOME, %2) VALUES (%3, 'Linha %3', '%4')")
                                .arg(QString::fromLatin1(c.Table), QString::fromLatin1(c.Column))
                                .arg(key)
                                .arg(QString(c.Typed).replace(u'\'', QStringLiteral("''"))));
    }
    RecordingUi ui;
    const Findings findings(ui);
    ASSERT_TRUE(RunTables(dbs, {QStringLiteral("CLIENTES"), QStringLiteral("FORNECEDORES")}, ui))
        << qPrintable(ui.Messages.back().Text);

    key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ++key;
        const QString table = QString::fromLatin1(c.Table);
        const QString column = QString::fromLatin1(c.Column);
        const bool cliente = table == QLatin1String("CLIENTES");
        const QString stored = TestDatabases::Scalar(
            dbs.Vantoro, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                             .arg(QString::fromLatin1(c.Destination),
                                  cliente ? QStringLiteral("CLIENTE") : QStringLiteral("FORNECE"),
                                  cliente ? QStringLiteral("CODCLIENTE") : QStringLiteral("CODFORNEC"),
                                  QString::number(key).rightJustified(cliente ? 8 : 6, u'0')));
        EXPECT_EQ(stored, QString::fromUtf8(c.Stored));
        const QString problem = findings.Of(table, key, column);
        if (!c.Problem) {
            EXPECT_TRUE(problem.isEmpty()) << qPrintable(problem);
            continue;
        }
        EXPECT_EQ(problem, QString::fromUtf8(c.Problem));
        // with the text the source held beside the value stored
        EXPECT_TRUE(findings.Lines.contains(QStringList{table, QString::number(key), column, c.Typed,
                                                        QString::fromUtf8(c.Stored).section(u'|', 0, 0), problem}
                                                .join(u'|')))
            << qPrintable(findings.Lines.join(u'\n'));
    }
}

// A supplier's e-mail list longer than the destination's column keeps the
// whole addresses that fit, never part of one, and the report names those
// left out; the run goes on.
TEST(TypedEmails, ASupplierListKeepsTheWholeAddressesThatFitItsColumn)
{
    const QStringList enderecos{QStringLiteral("compras@distribuidora-exemplo.com.br"),
                                QStringLiteral("financeiro@distribuidora-exemplo.com.br"),
                                QStringLiteral("vendas@distribuidora.com.br"),
                                QStringLiteral("nfe@dist.com.br"),
                                QStringLiteral("sac@distribuidora.com.br"),
                                QStringLiteral("ti@dist.com.br")};
    const QString lista = enderecos.join(QStringLiteral("; "));  // 165 characters; the first three, 106
    const QString sozinho = QString(118, u'a') + QStringLiteral("@dist.com.br");  // one address of 130
    TestDatabases dbs;
    TestDatabases::Exec(dbs.Origem, QStringLiteral("ALTER TABLE FORNECEDORES ALTER E_MAIL1 TYPE VARCHAR(200)"));
    // the column as a shop's destination declares it
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE FORNECE DROP EMAIL"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("ALTER TABLE FORNECE ADD EMAIL VARCHAR(120)"));
    int key = 0;
    for (const QString& email : {lista, QStringLiteral(" vendas@dist.com.br , sac@dist.com.br "), sozinho})
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME, E_MAIL1) VALUES (%1, "
                                                       "'Fornecedor %1', '%2')")
                                            .arg(++key)
                                            .arg(email));
    RecordingUi ui;
    const Findings findings(ui);
    ASSERT_TRUE(RunTables(dbs, {QStringLiteral("FORNECEDORES")}, ui)) << qPrintable(ui.Messages.back().Text);

    const QString cabem = enderecos.mid(0, 3).join(QStringLiteral("; "));
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT EMAIL FROM FORNECE ORDER BY CODFORNEC")),
              (QStringList{cabem, QStringLiteral("vendas@dist.com.br , sac@dist.com.br"), QString()}));
    const QString varios = QStringLiteral("e-mail com espaço, vírgula ou ponto e vírgula (mais de um endereço?)");
    EXPECT_EQ(
        findings.Lines,
        (QStringList{QStringList{QStringLiteral("FORNECEDORES|1|E_MAIL1"), lista, cabem,
                                 varios + QStringLiteral("; e-mails deixados de fora por não caberem no destino: "
                                                         "nfe@dist.com.br; sac@distribuidora.com.br; ti@dist.com.br")}
                         .join(u'|'),
                     QStringList{QStringLiteral("FORNECEDORES|2|E_MAIL1"),
                                 QStringLiteral(" vendas@dist.com.br , sac@dist.com.br "),
                                 QStringLiteral("vendas@dist.com.br , sac@dist.com.br"), varios}
                         .join(u'|'),
                     QStringList{QStringLiteral("FORNECEDORES|3|E_MAIL1"), sozinho, QString(),
                                 QStringLiteral("e-mails deixados de fora por não caberem no destino: ") + sozinho}
                         .join(u'|')}));
}

// A registration at the last instant of a day is stored on that day: the
// time of day is read to the second, never rounded into the next day (nor
// past the last day a date can have).
TEST(TypedDates, ARegistrationAtTheLastInstantOfADayStaysOnThatDay)
{
    TestDatabases dbs;
    const char* const cadastros[] = {"2019-12-31 23:59:59.9999", "2020-02-28 23:59:59.9995", "2021-06-15 00:00:00.0001",
                                     "9999-12-31 23:59:59.9999"};
    int key = 0;
    for (const char* cadastro : cadastros)
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, DATA_CADASTRO) VALUES (%1, "
                                                       "'Cliente %1', '%2')")
                                            .arg(++key)
                                            .arg(QString::fromLatin1(cadastro)));
    RecordingUi ui;
    ASSERT_TRUE(RunTables(dbs, {QStringLiteral("CLIENTES")}, ui)) << qPrintable(ui.Messages.back().Text);
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT DT_CADASTRO FROM CLIENTE ORDER BY CODCLIENTE")),
              (QStringList{QStringLiteral("31/12/2019 23:59:59"), QStringLiteral("28/02/2020 23:59:59"),
                           QStringLiteral("15/06/2021"), QStringLiteral("31/12/9999 23:59:59")}));
}
