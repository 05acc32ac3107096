#pragma once

#include <QString>
#include <QStringList>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

// Every row of a query as its columns' regional texts joined by "|", NULL
// shown as <null>, read in a transaction of its own.
inline QStringList Linhas(TIBDatabase& db, const QString& sql)
{
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(sql);
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) {
        QStringList valores;
        for (int i = 0; i < q.FieldCount(); ++i)
            valores << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
        out << valores.join(u'|');
    }
    q.Close();
    t.Commit();
    return out;
}
