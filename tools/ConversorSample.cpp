// conversor-sample: creates sample source and destination databases.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

#include "db/DatabaseError.h"
#include "tools/SampleData.h"

namespace {

// The one help text, printed to stdout for -h/--help and to stderr after an unknown option or when
// no folder is given.
const char kUso[] =
    "Uso: conversor-sample PASTA [--scale N] [--overwrite] [--no-forced-writes]\n"
    "\n"
    "Cria na PASTA um banco de origem ORIGEM.FDB (tabelas CLIENTES, FORNECEDORES,\n"
    "GRUPO_PRODUTOS e PRODUTOS com dados de exemplo de uma loja) e um banco de\n"
    "destino Vantoro VANTORO.FB vazio, a partir dos esquemas do projeto. Os dados\n"
    "são sempre os mesmos para a mesma escala.\n"
    "\n"
    "  --scale N           tamanho: N=1 são algumas centenas de linhas; cada tabela\n"
    "                      cresce na proporção de N (grupos: no máximo 800).\n"
    "                      Padrão: 1.\n"
    "  --overwrite         substitui ORIGEM.FDB e VANTORO.FB se já existirem.\n"
    "  --no-forced-writes  deixa os arquivos sem gravação forçada (forced writes).\n"
    "  -h, --help          mostra esta ajuda.\n";

// Converts to the local 8-bit encoding and flushes at once, so progress lines on stderr and the
// summary on stdout appear in the order they are written.
void Print(FILE* f, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fflush(f);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own name, so only real arguments are parsed.
    const QStringList args = app.arguments().mid(1);
    SampleData::TSampleOptions options;
    QString folder;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            Print(stdout, QString::fromUtf8(kUso));
            return 0;
        }
        // The value comes after '=' or from the next argument. If neither is present, the value
        // stays empty, toInt fails and the program exits 2. For example, --scale=3 gives Scale 3,
        // while --scale 0 or --scale abc is rejected.
        if (a == QLatin1String("--scale") || a.startsWith(QLatin1String("--scale="))) {
            QString value;
            if (a.contains(u'='))
                value = a.section(u'=', 1);
            else if (i + 1 < args.size())
                value = args.at(++i);
            bool ok = false;
            options.Scale = value.toInt(&ok);
            if (!ok || options.Scale < 1) {
                Print(stderr, QStringLiteral("conversor-sample: --scale espera um número inteiro maior que zero, "
                                             "não \"%1\".\n")
                                  .arg(value));
                return 2;
            }
        } else if (a == QLatin1String("--overwrite")) {
            options.Overwrite = true;
        } else if (a == QLatin1String("--no-forced-writes")) {
            options.ForcedWrites = false;
        } else if (a.startsWith(u'-')) {
            Print(stderr,
                  QStringLiteral("conversor-sample: opção desconhecida \"%1\".\n\n").arg(a) + QString::fromUtf8(kUso));
            return 2;
        } else if (folder.isEmpty()) {
            folder = a;
        } else {
            Print(stderr, QStringLiteral("conversor-sample: informe uma só pasta.\n"));
            return 2;
        }
    }
    // With no folder, the full help goes to stderr with status 2, the same status as the other
    // usage errors.
    if (folder.isEmpty()) {
        Print(stderr, QString::fromUtf8(kUso));
        return 2;
    }

    // Local files are created and filled by the embedded engine, which takes
    // the user name as given and checks no password.
    options.Progress = [](const QString& text) { Print(stderr, text + u'\n'); };
    // Measures only CreateSample, which includes schema creation and forced writes; the summary
    // prints it in seconds with one decimal.
    QElapsedTimer timer;
    timer.start();
    try {
        // The counts come back from CreateSample, which derives them from the scale, so the
        // summary matches what was inserted.
        const SampleData::TSampleCounts c = SampleData::CreateSample(folder, options);
        Print(stdout, QStringLiteral("Amostra criada em %1 (%2 s): %3 clientes, %4 fornecedores, %5 grupos de "
                                     "produtos, %6 produtos.\n")
                          .arg(folder)
                          .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                          .arg(c.Clientes)
                          .arg(c.Fornecedores)
                          .arg(c.Grupos)
                          .arg(c.Produtos));
        return 0;
    } catch (const std::exception& e) {
        Print(stderr, QStringLiteral("conversor-sample: ") + ExceptionMessage(e) + u'\n');
        return 1;
    }
}
