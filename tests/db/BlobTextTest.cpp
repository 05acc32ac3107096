// Text BLOBs read through AsString: the suppliers' notes of the source database.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "db/DatabaseError.h"
#include "support/Fixtures.h"

namespace {

// A note of about 100 kB: far more than one BLOB segment, accents included.
QString LongNote()
{
    const QString line = QStringLiteral("Entrega às terças; pagamento em 30 dias; ação promocional até março. ");
    QString note;
    while (note.size() < 100 * 1024)
        note += line;
    return note;
}

}  // namespace

TEST(BlobText, SupplierNotesOfEverySizeAndCharacterSet)
{
    TestDatabases dbs;
    TIBDatabase& db = dbs.Origem;
    // Legacy data also comes in a BLOB without a character set, holding Windows-1252 bytes.
    TestDatabases::Exec(db,
                        QStringLiteral("ALTER TABLE FORNECEDORES ADD OBS_NONE BLOB SUB_TYPE TEXT CHARACTER SET NONE"));

    const QString longNote = LongNote();
    struct Case {
        int codigo;
        const char* name;
        QString value;  // what AsString must give
    } cases[] = {
        {1, "NULL", QString()},
        {2, "empty", QString()},
        {3, "short", QStringLiteral("Ligar antes")},
        {4, "WIN1252 with accents", QStringLiteral("Conceição, São João, açaí: não é € nem “aspas”")},
        {5, "longer than one segment", longNote},
    };
    TIBTransaction t(&db);
    TIBQuery w(&db);
    w.SetTransaction(&t);
    w.SQL().SetText(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, OBSERVACOES) VALUES (:C, :O)"));
    for (const Case& c : cases) {
        w.ParamByName(QStringLiteral("C")).SetAsInteger(c.codigo);
        if (c.codigo == 1)
            w.ParamByName(QStringLiteral("O")).Clear();
        else if (c.codigo == 5)
            w.ParamByName(QStringLiteral("O")).SetAsString(longNote.left(1000));  // grown below
        else
            w.ParamByName(QStringLiteral("O")).SetAsString(c.value);
        w.ExecSQL();
    }
    // A parameter is at most 32 kB: the long note grows by doubling inside the database.
    w.SQL().SetText(
        QStringLiteral("UPDATE FORNECEDORES SET OBSERVACOES = OBSERVACOES || OBSERVACOES WHERE CODIGO = 5"));
    QString grown = longNote.left(1000);
    while (grown.size() < longNote.size()) {
        w.ExecSQL();
        grown += grown;
    }
    cases[4].value = grown;
    ASSERT_GT(grown.toUtf8().size(), 100 * 1024);
    w.SQL().SetText(QStringLiteral(
        "INSERT INTO FORNECEDORES (CODIGO, OBS_NONE) VALUES (6, x'53E36F204A6FE36F2093616C968094')"));  // Windows-1252
    w.ExecSQL();
    w.SQL().SetText(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, OBS_NONE) VALUES (7, x'53C3A36F')"));  // UTF-8
    w.ExecSQL();
    t.Commit();

    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(QStringLiteral("SELECT CODIGO, OBSERVACOES, OBS_NONE FROM FORNECEDORES ORDER BY CODIGO"));
    q.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO")).AsInteger(), c.codigo);
        const TField& obs = q.FieldByName(QStringLiteral("OBSERVACOES"));
        EXPECT_EQ(obs.IsNull(), c.codigo == 1);
        const QString text = obs.AsString();
        EXPECT_EQ(text.size(), c.value.size());
        EXPECT_TRUE(text == c.value) << qPrintable(text.left(80));
        EXPECT_EQ(obs.AsString(), text);  // a second read gives the same
        q.Next();
    }
    SCOPED_TRACE("charset NONE");
    EXPECT_EQ(q.FieldByName(QStringLiteral("OBS_NONE")).AsString(), QStringLiteral("São João “al–€”"));
    q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("OBS_NONE")).AsString(), QStringLiteral("São"));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("OBSERVACOES")).IsNull());
    q.Next();
    EXPECT_TRUE(q.Eof());
    t.Commit();
}
