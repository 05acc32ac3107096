/*
 * Gives reliability tests a small filled source and one run of the conversion controller.
 * FillSmallSource writes a fixed set of rows through TestDatabases::Exec and closes the source.
 * RunConversion then attaches its own connections to both files and starts one transaction on
 * each. It hands them, with the ticked table list, to RunController, and keeps the result and
 * messages in the outcome.
 */
#include "SmallRun.h"

#include "db/IBTransaction.h"
#include "run/ClassesConversaoController.h"
#include "support/Fixtures.h"
#include "support/RunTables.h"
#include "support/TestFiles.h"

void FillSmallSource(TIBDatabase& origem)
{
    // Client 2's name is blanks only. Product 101 names a group, Frios, that no GRUPO_PRODUTOS row
    // holds, and gives its supplier by name. Product 102's unit is lowercase.
    const char* statements[] = {
        "INSERT INTO CLIENTES (CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, UF, CEP, TELEFONE, CNPJ_CPF, DATA_CADASTRO, "
        "LIMITE_CREDITO) VALUES (1, 'Maria da Silva', 'Rua das Flores, 10', 'Centro', 'Curitiba', 'PR', "
        "'80010-000', '(41) 3333-4444', '529.982.247-25', '2019-03-15', 1500.5)",
        "INSERT INTO CLIENTES (CODIGO, NOME, CIDADE, UF) VALUES (2, '   ', 'Curitiba', 'PR')",
        "INSERT INTO CLIENTES (CODIGO, NOME, NOME_FANTASIA, CIDADE, UF, CNPJ_CPF) VALUES (3, 'Comércio Irmãos Souza "
        "Ltda', 'Souza', 'Ponta Grossa', 'PR', '11.222.333/0001-81')",
        "INSERT INTO FORNECEDORES (CODIGO, NOME, CIDADE, UF, CNPJ) VALUES (1, 'Distribuidora Alfa', 'Londrina', 'PR', "
        "'11.444.777/0001-61')",
        "INSERT INTO FORNECEDORES (CODIGO, NOME, CIDADE, UF) VALUES (2, 'Beta Alimentos', 'Curitiba', 'PR')",
        "INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES ('1', 'Bebidas')",
        "INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES ('2', 'Limpeza')",
        "INSERT INTO PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, GRUPO, PRECO_CUSTO, PRECO_VENDA, ESTOQUE_MINIMO, "
        "UNIDADE, MARCA, INATIVO, FORNECEDOR) VALUES ('100', '7891000100103', 'Refrigerante 2L', 'Bebidas', 3.1, "
        "6.99, 12, 'UN', 'Marca A', 'N', '1')",
        "INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO, PRECO_VENDA, UNIDADE, FORNECEDOR) VALUES ('101', "
        "'Queijo prato', 'Frios', 39.9, 'KG', 'Beta Alimentos')",
        "INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO, PRECO_VENDA, UNIDADE) VALUES ('102', 'Detergente 500ml', "
        "'Limpeza', 2.49, 'cx')",
    };
    for (const char* sql : statements)
        TestDatabases::Exec(origem, QString::fromUtf8(sql));
    origem.Close();
}

TStringList AllTables()
{
    return Tick(TClassesConversaoController::TabelasDisponiveis());
}

void RunConversion(const TSmallFiles& files, TRunOutcome& outcome, const TStringList& params)
{
    // Each transaction is declared after its database, so it is destroyed before that database
    // when the function returns.
    TIBDatabase origem;
    TIBTransaction transacaoOrigem(&origem);
    TIBDatabase vantoro;
    TIBTransaction transacaoVantoro(&vantoro);
    LoginTo(origem, files.Source);
    LoginTo(vantoro, files.Dest);
    // Each file gets its login before it opens, and opens before its transaction starts, so
    // RunController receives both already inside a transaction.
    origem.Open();
    transacaoOrigem.StartTransaction();
    vantoro.Open();
    transacaoVantoro.StartTransaction();
    outcome.Ok = RunController(origem, transacaoOrigem, vantoro, transacaoVantoro, params, outcome.Ui);
}
