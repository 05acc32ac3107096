// The cities clients and suppliers name, through the program's real run: a
// city of the destination is found whatever the letter case, the accents and
// the blanks it was typed with, a name longer than the destination's column
// finds one row, and a new city is numbered beside codes of letters.
#include <gtest/gtest.h>

#include "support/Fixtures.h"
#include "support/LiteralWriter.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"

namespace {

class CidadesTest : public ::testing::Test {
protected:
    void Destino(const QString& sql) { TestDatabases::Exec(dbs.Vantoro, sql); }
    void Cidades(std::initializer_list<std::tuple<const char*, const char*, const char*>> linhas)
    {
        for (const auto& [codigo, cidade, estado] : linhas)
            Destino(QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES (%1, %2, %3)")
                        .arg(Texto(codigo), Texto(cidade), Texto(estado)));
    }
    // A client with its city and state, and those of its billing address when given.
    void Cliente(int codigo, const char* cidade, const char* uf, const char* cidadeCob = nullptr,
                 const char* ufCob = nullptr)
    {
        TestDatabases::Exec(
            dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADE, UF, "
                                       "COBRANC_CIDADE, COBRANC_UF) VALUES (%1, 'Cliente', %2, %3, "
                                       "%4, %5)")
                            .arg(QString::number(codigo), Texto(cidade), Texto(uf), Texto(cidadeCob), Texto(ufCob)));
    }
    void Fornecedor(int codigo, const char* cidade, const char* uf)
    {
        TestDatabases::Exec(dbs.Origem,
                            QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME, CIDADE, UF) VALUES (%1, "
                                           "'Fornecedor', %2, %3)")
                                .arg(QString::number(codigo), Texto(cidade), Texto(uf)));
    }
    bool Converte()
    {
        ui.Journal().SetSink([this](const TRunJournal::TEvent& e) {
            if (e.Kind == TRunJournal::TEventKind::Warning)
                avisos << e.Table + u' ' + QString::number(e.Row) + u' ' + e.Reason;
        });
        return RunTables(dbs, {QStringLiteral("CLIENTES"), QStringLiteral("FORNECEDORES")}, ui);
    }
    QString Mensagem() const { return ui.Messages.empty() ? QString() : ui.Messages.back().Text; }
    // Each client's city codes, then each supplier's.
    QStringList CodigosDasCidades()
    {
        return TestDatabases::Column(dbs.Vantoro,
                                     QStringLiteral("SELECT 'C' || CODCLIENTE || '|' || CODCIDADE || '|' || "
                                                    "COALESCE(CODCIDADECOB, '') FROM CLIENTE ORDER BY CODCLIENTE")) +
               TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT 'F' || CODFORNEC || '|' || CODCIDADE FROM "
                                                                 "FORNECE ORDER BY CODFORNEC"));
    }
    QStringList CidadesGravadas()
    {
        return TestDatabases::Column(
            dbs.Vantoro, QStringLiteral("SELECT CODCIDADE || '|' || CIDADE || '|' || ESTADO FROM CIDADES ORDER BY 1"));
    }

    static QString Texto(const char* valor)
    {
        return valor ? SqlLiteral::Text(QString::fromUtf8(valor)) : QStringLiteral("NULL");
    }

    TestDatabases dbs;
    RecordingUi ui;
    QStringList avisos;  // the report's warnings: source table, source row, text
};

}  // namespace

// A destination city whose code is letters (EXTER, the shop's "abroad")
// takes no part in the next code.
TEST_F(CidadesTest, ACodeOfLettersDoesNotStopTheNumbering)
{
    Cidades({{"00007", "LAVRAS", "MG"}, {"EXTER", "EXTERIOR", "EX"}});
    Cliente(1, "Contagem", "MG");
    Cliente(2, "Lavras", "MG", "Buenos Aires", "EX");
    Fornecedor(1, "Betim", "MG");

    ASSERT_TRUE(Converte()) << qPrintable(Mensagem());
    EXPECT_EQ(CodigosDasCidades(), (QStringList{"C00000001|00008|", "C00000002|00007|00009", "F000001|00010"}));
    EXPECT_EQ(CidadesGravadas(), (QStringList{"00007|LAVRAS|MG", "00008|CONTAGEM|MG", "00009|BUENOS AIRES|EX",
                                              "00010|BETIM|MG", "EXTER|EXTERIOR|EX"}));
}

// A city name longer than the destination's CIDADES.CIDADE is looked up and
// stored cut to it: clients and suppliers of that city find the one row, and
// the report says what was cut.
TEST_F(CidadesTest, ANameLongerThanItsColumnIsCutToIt)
{
    Destino(QStringLiteral("ALTER TABLE CIDADES DROP CIDADE"));
    Destino(QStringLiteral("ALTER TABLE CIDADES ADD CIDADE VARCHAR(40)"));
    for (const char* coluna : {"CLIENTES ALTER CIDADE", "CLIENTES ALTER COBRANC_CIDADE", "FORNECEDORES ALTER CIDADE"})
        TestDatabases::Exec(dbs.Origem, QStringLiteral("ALTER TABLE %1 TYPE VARCHAR(80)").arg(QLatin1String(coluna)));
    Cliente(1, "Ribeirão das Neves (Distrito de Justinópolis)", "MG", "Ribeirão das Neves (Distrito de Justinópolis)",
            "MG");
    Cliente(2, "Ribeirão das Neves (Distrito de Justinópolis), MG", "MG");
    Fornecedor(1, "Ribeirão das Neves (Distrito de Justinópolis)", "MG");

    ASSERT_TRUE(Converte()) << qPrintable(Mensagem());
    EXPECT_EQ(CodigosDasCidades(), (QStringList{"C00000001|00001|00001", "C00000002|00001|", "F000001|00001"}));
    EXPECT_EQ(CidadesGravadas(), QStringList{"00001|RIBEIRãO DAS NEVES (DISTRITO DE JUSTINóP|MG"});
    const QString corte = QStringLiteral(
        " / MG\" procurada e gravada como \"RIBEIRãO DAS NEVES (DISTRITO DE JUSTINóP / MG\", na largura que o "
        "destino dá a CIDADES (CIDADE: 40 caracteres).");
    EXPECT_EQ(avisos, (QStringList{
                          "CLIENTES 1 Cidade \"RIBEIRãO DAS NEVES (DISTRITO DE JUSTINóPOLIS)" + corte,
                          "CLIENTES 2 Cidade \"RIBEIRãO DAS NEVES (DISTRITO DE JUSTINóPOLIS), MG" + corte,
                          "FORNECEDORES 1 Cidade \"RIBEIRãO DAS NEVES (DISTRITO DE JUSTINóPOLIS)" + corte,
                      }));
}

// The shop's own cities, kept upper-cased with their accents: a city typed
// without them, in another letter case or with blanks doubled is the city of
// the same state whose name is equal but for those, when there is one such
// city; of two the run takes neither and adds the city, and says so. Every
// city found so is counted once per spelling.
TEST_F(CidadesTest, CitiesAreFoundWhateverTheirAccentsAndBlanks)
{
    Cidades({{"00001", "SÃO PAULO", "SP"},
             {"00002", "SÃO JOÃO DEL REI", "MG"},
             {"00003", "BRASÍLIA", "DF"},
             {"00004", "RIBEIRÃO PRETO", "SP"},
             {"00005", "VILA BELA DA SANTÍSSIMA TRINDADE", "MT"},
             {"00006", "CONTAGEM", "MG"},
             {"00007", "SANTA RITA", "PB"},
             {"00008", "Santa  Rita", "PB"}});
    Cliente(1, "São Paulo", "SP", "sao paulo", "sp");
    Cliente(2, "sao joao del rei", "MG");
    Cliente(3, "BRASILIA", "DF");
    Cliente(4, "  Ribeirao   Preto ", "SP");
    Cliente(5, "Vila Bela da Santissima Trindade", "MT");
    Cliente(6, "Contagem", "MG");
    Cliente(7, "Santa Ritá", "PB");
    Cliente(8, "Sao Paulo", "RJ");
    Fornecedor(1, "Sao Joao del Rei", "MG");
    Fornecedor(2, "SAO PAULO", "SP");

    ASSERT_TRUE(Converte()) << qPrintable(Mensagem());
    EXPECT_EQ(CodigosDasCidades(),
              (QStringList{"C00000001|00001|00001", "C00000002|00002|", "C00000003|00003|", "C00000004|00004|",
                           "C00000005|00005|", "C00000006|00006|", "C00000007|00009|", "C00000008|00010|",
                           "F000001|00002", "F000002|00001"}));
    EXPECT_EQ(CidadesGravadas().mid(8), (QStringList{"00009|SANTA RITá|PB", "00010|SAO PAULO|RJ"}));
    const QString semAcentos = QStringLiteral(", sem diferenciar maiúsculas de minúsculas, acentos nem brancos.");
    EXPECT_EQ(
        avisos,
        (QStringList{
            "CLIENTES 1 Cidade \"SãO PAULO / SP\" encontrada como \"SÃO PAULO / SP\" (código 00001), sem "
            "diferenciar maiúsculas de minúsculas nem brancos nas pontas.",
            "CLIENTES 1 Cidade \"SAO PAULO / SP\" encontrada como \"SÃO PAULO / SP\" (código 00001)" + semAcentos,
            "CLIENTES 2 Cidade \"SAO JOAO DEL REI / MG\" encontrada como \"SÃO JOÃO DEL REI / MG\" (código "
            "00002)" +
                semAcentos,
            "CLIENTES 3 Cidade \"BRASILIA / DF\" encontrada como \"BRASÍLIA / DF\" (código 00003)" + semAcentos,
            "CLIENTES 4 Cidade \"  RIBEIRAO   PRETO  / SP\" encontrada como \"RIBEIRÃO PRETO / SP\" (código "
            "00004)" +
                semAcentos,
            "CLIENTES 5 Cidade \"VILA BELA DA SANTISSIMA TRINDADE / MT\" encontrada como \"VILA BELA DA "
            "SANTÍSSIMA TRINDADE / MT\" (código 00005)" +
                semAcentos,
            "CLIENTES 7 Cidade \"SANTA RITá / PB\" cadastrada como nova: 2 cidades só diferem dela em "
            "maiúsculas e minúsculas, acentos ou brancos (\"SANTA RITA / PB\" (00007), \"Santa  Rita / PB\" "
            "(00008)), e nenhuma foi escolhida.",
            "FORNECEDORES 1 Cidade \"SAO JOAO DEL REI / MG\" encontrada como \"SÃO JOÃO DEL REI / MG\" "
            "(código 00002)" +
                semAcentos,
            "FORNECEDORES 2 Cidade \"SAO PAULO / SP\" encontrada como \"SÃO PAULO / SP\" (código 00001)" + semAcentos,
        }));
    EXPECT_EQ(ui.Journal().RespelledTotal(QStringLiteral("CIDADES")), 6);
}
