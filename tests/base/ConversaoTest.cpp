// The conversion base: transaction helpers, table clearing, trigger switching.
#include <gtest/gtest.h>

#include "base/classConversao.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

namespace {

// Exposes the marks a converter keeps for itself.
class Conversao : public TConversao {
public:
    using TConversao::TConversao;
    // Exposes ErroGravacao, the mark that a failing statement sets (see the missing-table test).
    bool Erro() const { return ErroGravacao; }
};

class ConversaoTest : public ::testing::Test {
protected:
    TestDatabases dbs;
    RecordingUi ui;
};

// Reads the inactive flag of PRODUTO_BI0 from the system table as text: "1" when disabled, "0"
// when active.
QString TriggerInactive(TIBDatabase& db)
{
    return TestDatabases::Scalar(
        db, QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'PRODUTO_BI0'"));
}

}  // namespace

// Each helper does nothing when the transaction is already in the state it would produce: no error
// and no message.
TEST_F(ConversaoTest, TransactionHelpersTwiceInARowAreHarmless)
{
    Conversao c(dbs.Vantoro, ui);
    dbs.Vantoro.Open();
    TIBTransaction& t = dbs.TransacaoVantoro;
    // Commit and rollback on a transaction that was never started both leave it idle.
    c.PConfirmaTransacao(t);  // not started: nothing happens
    c.PCancelaTransacao(t);
    EXPECT_FALSE(t.InTransaction());
    c.PIniciaTransacao(t);
    c.PIniciaTransacao(t);
    EXPECT_TRUE(t.InTransaction());
    c.PConfirmaTransacao(t);
    c.PConfirmaTransacao(t);
    EXPECT_FALSE(t.InTransaction());
    c.PIniciaTransacao(t);
    c.PCancelaTransacao(t);
    c.PCancelaTransacao(t);
    EXPECT_FALSE(t.InTransaction());
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(ConversaoTest, LimpaTabelaEmptiesAndCommits)
{
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('UN')"));
    Conversao c(dbs.Vantoro, ui);
    // A transaction is started on purpose, to show that PLimpaTabela ends it with its own commit.
    c.PIniciaTransacao(dbs.TransacaoVantoro);
    c.PLimpaTabela(QStringLiteral("UNIDADES"));
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    c.PConfirmaTransacao(dbs.TransacaoVantoro);  // nothing to commit until a statement starts one
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("UNIDADES")), 0);
    EXPECT_FALSE(c.Erro());
    EXPECT_TRUE(ui.Messages.empty());
}

// A failed delete is reported, not raised: one error dialog whose parts are joined by "\r", namely
// the table name, the database's message and a hint.
TEST_F(ConversaoTest, LimpaTabelaOfAMissingTableReportsAndGoesOn)
{
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('CX')"));
    Conversao c(dbs.Vantoro, ui);
    c.PLimpaTabela(QStringLiteral("NAO_EXISTE"));
    EXPECT_TRUE(c.Erro());
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtError);
    const QString& text = ui.Messages[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Erro na Exclusão da tabela NAO_EXISTE.\r"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Table unknown\n-NAO_EXISTE"))) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\rVerifique se a tabela está em Transação."))) << qPrintable(text);

    // the converter stays usable
    c.PLimpaTabela(QStringLiteral("UNIDADES"));
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("UNIDADES")), 0);
}

TEST_F(ConversaoTest, TriggerSwitching)
{
    Conversao c(dbs.Vantoro, ui);
    // Switching the trigger commits, so no transaction is left open afterwards.
    c.DesativaTriggers(dbs.Vantoro, dbs.TransacaoVantoro);
    EXPECT_EQ(TriggerInactive(dbs.Vantoro), QStringLiteral("1"));
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    c.AtivaTriggers(dbs.Vantoro, dbs.TransacaoVantoro);
    EXPECT_EQ(TriggerInactive(dbs.Vantoro), QStringLiteral("0"));
    EXPECT_TRUE(ui.Messages.empty());

    // With the trigger gone, disabling fails; the failure shows a warning and the transaction is
    // rolled back.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TRIGGER PRODUTO_BI0"));
    c.DesativaTriggers(dbs.Vantoro, dbs.TransacaoVantoro);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("Erro ao desativar as Triggers: ")));
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());  // rolled back
}
