// Creates a database at the given path, attaches it and reads from it, as
// whichever user runs this program. Exit status 0 on success. With
// --lock-folder, says whether that user may keep the engine's locks there.
#include <cstdio>
#include <cstring>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/Platform.h"

int main(int argc, char* argv[])
{
    // Whether this user may keep the engine's lock files in a folder.
    if (argc == 3 && std::strcmp(argv[1], "--lock-folder") == 0) {
        std::printf("%s\n", Platform::LockFolderUsable(QString::fromLocal8Bit(argv[2])) ? "usable" : "unusable");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: fb_attach_probe FILE | --lock-folder FOLDER\n");
        return 2;
    }
    try {
        const QString path = QString::fromLocal8Bit(argv[1]);
        TCreateDatabaseOptions options;
        options.Password = QStringLiteral("x");
        CreateDatabaseFile(path, options);
        TIBDatabase db;
        TIBTransaction t(&db);
        db.SetDatabaseName(path);
        db.Params() << QStringLiteral("password=x");
        TIBQuery q(&db);
        q.SQL().SetText(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        q.Open();
        std::printf("%s\n", q.Fields(0).AsString() == QLatin1String("1") ? "ok" : "unexpected");
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
