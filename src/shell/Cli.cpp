/*
 * Command-line entry point: it reads the arguments, then prints help, stores the database
 * password, or runs the conversion without the window. RunCommandLine parses the arguments and
 * dispatches. Help takes precedence, --set-password must stand alone, and giving none of source,
 * destination or tables prints the help and exits with 2. Convert checks the arguments, makes the
 * dry-run copy if one is asked for, and opens both databases. It then creates the report and the
 * safety copy and hands a parameter list to TClassesConversaoController. Finally it prints, for
 * each table, counts read from the databases and from the run journal. Every early return before
 * the controller is called gives kBadArguments; an exception escaping Convert gives kRunFailed.
 */
#include "shell/Cli.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// On Windows the POSIX names are mapped to the C runtime's underscore forms, so the same
// isatty(fileno(...)) calls compile on both platforms.
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

#include "base/StringList.h"
#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "shell/ClassesConversaoController.h"
#include "shell/DryRunCopy.h"
#include "shell/PasswordSetting.h"
#include "shell/RunReport.h"
#include "shell/SafetyCopy.h"
#include "shell/TerminalUi.h"

namespace {

enum ExitCode { kSuccess = 0, kRunFailed = 1, kBadArguments = 2 };

// Printed to stdout with exit 0 for --help, and to stderr with exit 2 when none of --source,
// --dest and --tables is given.
const char kAjuda[] =
    "Uso:\n"
    "  conversor                 abre a janela do programa\n"
    "  conversor --source ORIGEM.FDB --dest VANTORO.FB --tables TABELAS\n"
    "            [--relatorio PASTA] [--simular]\n"
    "  conversor --set-password\n"
    "  conversor --help\n"
    "\n"
    "Converte o cadastro de clientes, fornecedores, grupos de produtos e produtos\n"
    "do banco de dados do sistema anterior (origem) para o banco de dados do\n"
    "Vantoro (destino), sem abrir a janela.\n"
    "\n"
    "Opções:\n"
    "  --source ARQUIVO  banco de dados de origem, do sistema anterior (*.FDB).\n"
    "  --dest ARQUIVO    banco de dados de destino, do Vantoro (*.FB).\n"
    "  --tables LISTA    tabelas a converter, separadas por vírgula, em maiúsculas\n"
    "                    ou minúsculas: clientes, fornecedores, grupos, produtos;\n"
    "                    ou all para todas as que esta versão converte. A ordem é\n"
    "                    sempre clientes, fornecedores, grupos, produtos.\n"
    "                    ATENÇÃO: cada tabela do destino que a conversão alimenta\n"
    "                    é esvaziada antes de receber os dados da origem.\n"
    "  --relatorio PASTA pasta onde gravar o relatório da conversão (criada se\n"
    "                    preciso; os arquivos de um relatório anterior nela são\n"
    "                    substituídos). Sem esta opção, o relatório vai para uma\n"
    "                    pasta ao lado do destino, com a data e a hora no nome:\n"
    "                    VANTORO.FB.relatorio-AAAAMMDD-HHMMSS; com um destino num\n"
    "                    servidor, para uma pasta assim na pasta atual.\n"
    "  --simular         faz a conversão inteira numa cópia temporária do destino\n"
    "                    e grava o relatório, sem alterar o destino. O destino\n"
    "                    precisa ser um arquivo deste computador, fechado nos\n"
    "                    outros programas.\n"
    "  --sem-copia       não faz a cópia de segurança do destino antes de esvaziar\n"
    "                    as tabelas (veja abaixo).\n"
    "  --pular-rejeitados\n"
    "                    uma linha da origem que o destino recusa (chave\n"
    "                    repetida, valor que uma regra do destino não aceita) não\n"
    "                    é gravada, e a conversão continua: nada dela fica no\n"
    "                    destino (os cadastros de apoio que ela criou ficam), e ela\n"
    "                    vai para linhas-nao-gravadas.csv com a mensagem do\n"
    "                    destino. A saída diz quantas foram recusadas; a conversão\n"
    "                    termina com sucesso, código de saída 0. Sem esta opção,\n"
    "                    a primeira linha recusada termina a conversão com erro.\n"
    "  --charset-destino CONJUNTO\n"
    "                    conjunto de caracteres em que o texto é gravado num\n"
    "                    destino que não declara nenhum (NONE), um byte por\n"
    "                    caractere: WIN1252 (o padrão, o do Windows em\n"
    "                    português), ISO8859_1 ou ASCII. Um destino com\n"
    "                    conjunto de caracteres declarado recebe o texto nele\n"
    "                    mesmo.\n"
    "  --set-password    lê a senha do banco de dados (usuário SYSDBA) da entrada\n"
    "                    padrão, sem mostrá-la, e a guarda no chaveiro do sistema.\n"
    "  -h, --help        mostra esta ajuda.\n"
    "\n"
    "As opções também podem ser escritas como --source=ARQUIVO.\n"
    "\n"
    "Cópia de segurança: antes de esvaziar qualquer tabela, o destino é copiado\n"
    "para a mesma pasta, com o nome VANTORO.FB.antes-AAAAMMDD-HHMMSS (a data e a\n"
    "hora da conversão); o caminho da cópia aparece na saída de erros. Se não há\n"
    "espaço em disco para ela, a conversão não começa. Um destino num servidor\n"
    "(servidor:/caminho) não é copiado.\n"
    "\n"
    "Senha: as duas conexões usam o usuário SYSDBA e a senha da variável de\n"
    "ambiente ISC_PASSWORD, se definida; senão a guardada no chaveiro do sistema\n"
    "com --set-password; senão a senha padrão. Arquivos locais são abertos pelo\n"
    "Firebird embutido, que não confere a senha; um servidor (servidor:/caminho)\n"
    "confere.\n"
    "\n"
    "O andamento aparece na saída de erros: uma barra com a porcentagem num\n"
    "terminal, linhas de tempos em tempos num arquivo. A mensagem final e as\n"
    "linhas de cada tabela saem na saída padrão, com o resumo do relatório e o\n"
    "caminho da sua pasta.\n"
    "\n"
    "Relatório de cada conversão: resumo.txt e planilhas (valores separados por\n"
    "\";\", UTF-8) com as linhas da origem não gravadas e o motivo, o código de\n"
    "cada linha no destino, os CPF, CNPJ, CEP, UF e e-mails com problema (nada é\n"
    "alterado por causa deles), os valores ajustados ao destino, os cadastros de\n"
    "apoio criados (cidades, grupos, unidades) e os avisos. Antes de esvaziar\n"
    "qualquer tabela, a conversão recusa começar se dois registros da origem\n"
    "ficariam com o mesmo código no destino, e lista todos eles.\n"
    "\n"
    "Código de saída:\n"
    "  0  conversão concluída com sucesso;\n"
    "  1  a conversão terminou com erro: o destino volta ao último ponto\n"
    "     confirmado (as tabelas já esvaziadas continuam vazias);\n"
    "  2  argumentos inválidos, banco de dados que não pôde ser aberto, pasta\n"
    "     do relatório que não pôde ser criada, destino que a simulação não\n"
    "     pode copiar, ou cópia de segurança que não pôde ser feita: nada foi\n"
    "     alterado.\n";

void Print(std::FILE* f, const QString& text)
{
    // Text is converted to UTF-8 and flushed at once, so lines on stderr and stdout appear in the
    // order they were printed.
    std::fputs(text.toUtf8().constData(), f);
    std::fflush(f);
}

void Error(const QString& text)
{
    Print(stderr, QStringLiteral("conversor: ") + text + u'\n');
}

// The registered conversion a user's table name means, or nothing.
const TConversionDriver* FindTable(const QString& name)
{
    // The trimmed, lower-cased name is compared with Name and with each alias as they stand, and
    // with Param lower-cased. For example, "GRUPOSPRODUTOS" matches through Param.
    const QString n = name.trimmed().toLower();
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        if (n == d.Name || n == d.Param.toLower())
            return &d;
        for (const QString& alias : d.Aliases)
            if (n == alias)
                return &d;
    }
    return nullptr;
}

QStringList KnownNames()
{
    QStringList names;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        names << d.Name;
    return names;
}

QString JoinNames(const QStringList& names)
{
    if (names.size() <= 1)
        return names.join(QString());
    // Joins names as a Portuguese list: {"a","b","c"} gives "a, b e c", a single name is returned
    // alone, and an empty list gives an empty string.
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
}

// Each Given flag tells an option left out apart from one given empty, and lets Parse refuse a
// repeated option.
struct Arguments {
    QString Source;
    QString Dest;
    QString Tables;
    QString Report;
    bool SourceGiven = false;
    bool DestGiven = false;
    bool TablesGiven = false;
    bool ReportGiven = false;
    bool Simulate = false;
    bool Help = false;
    bool SetPassword = false;
    bool SemCopia = false;
    bool PularRejeitados = false;
    QString CharsetDestino;
    bool CharsetDestinoGiven = false;
};

// Returns false (with the message printed) when the arguments cannot be read.
bool Parse(const QStringList& args, Arguments& out)
{
    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        QString value;
        bool hasValue = false;
        // "--opt=value" is split at the first '='. The value keeps any later '=': "--source=a=b"
        // gives the option "--source" with the value "a=b".
        if (a.startsWith(QLatin1String("--")) && a.contains(u'=')) {
            value = a.section(u'=', 1);
            a = a.section(u'=', 0, 0);
            hasValue = true;
        }
        // When there is no inline value, the next argument is taken whatever it looks like, so
        // "--dest --tables x" sets Dest to "--tables" and then fails on "x".
        auto take = [&](QString& target, bool& given) {
            if (given) {
                Error(QStringLiteral("a opção %1 foi informada mais de uma vez.").arg(a));
                return false;
            }
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    Error(QStringLiteral("falta o valor da opção %1.").arg(a));
                    return false;
                }
                value = args.at(++i);
            }
            target = value;
            given = true;
            return true;
        };
        if (a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("--ajuda")) {
            out.Help = true;
        } else if (a == QLatin1String("--source")) {
            if (!take(out.Source, out.SourceGiven))
                return false;
        } else if (a == QLatin1String("--dest")) {
            if (!take(out.Dest, out.DestGiven))
                return false;
        } else if (a == QLatin1String("--tables")) {
            if (!take(out.Tables, out.TablesGiven))
                return false;
        } else if (a == QLatin1String("--relatorio")) {
            if (!take(out.Report, out.ReportGiven))
                return false;
        } else if (a == QLatin1String("--charset-destino")) {
            if (!take(out.CharsetDestino, out.CharsetDestinoGiven))
                return false;
        } else if (a == QLatin1String("--simular") && !hasValue) {
            out.Simulate = true;
        } else if (a == QLatin1String("--sem-copia") && !hasValue) {
            out.SemCopia = true;
        } else if (a == QLatin1String("--pular-rejeitados") && !hasValue) {
            out.PularRejeitados = true;
        } else if (a == QLatin1String("--set-password") && !hasValue) {
            out.SetPassword = true;
        } else {
            Error(QStringLiteral("argumento desconhecido \"%1\". Veja conversor --help.").arg(args.at(i)));
            return false;
        }
    }
    return true;
}

// The parameter names to convert, in run order, or an empty list after an
// error message.
QStringList SelectTables(const QString& list)
{
    const QStringList available = TClassesConversaoController::TabelasDisponiveis();
    const QString known = JoinNames(KnownNames() << QStringLiteral("all"));
    QStringList wanted;  // parameter names
    // Empty items are skipped, so "clientes,,grupos," is accepted. "all" or "todas" replaces the
    // list with every available table, and later items are still looked up and checked.
    for (const QString& item : list.split(u',')) {
        const QString name = item.trimmed();
        if (name.isEmpty())
            continue;
        if (name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0) {
            wanted = available;
            continue;
        }
        const TConversionDriver* d = FindTable(name);
        if (!d) {
            Error(QStringLiteral("tabela desconhecida \"%1\". Use %2.").arg(name, known));
            return {};
        }
        if (!wanted.contains(d->Param))
            wanted << d->Param;
    }
    // For example, "--tables ," leaves nothing selected.
    if (wanted.isEmpty()) {
        Error(QStringLiteral("nenhuma tabela informada em --tables. Use %1.").arg(known));
        return {};
    }
    // The run order is the controller's; keep the list in that order too.
    QStringList ordered;
    // The list is rebuilt in the controller's order: "produtos,clientes" comes out in the order of
    // TabelasDisponiveis.
    for (const QString& p : available)
        if (wanted.contains(p))
            ordered << p;
    return ordered;
}

// --- The password ----------------------------------------------------------------

#ifndef _WIN32
struct termios gSavedTerminal;
// The signal handler reads this flag to know whether echo is off and the saved settings must be
// put back.
volatile std::sig_atomic_t gEchoOff = 0;

// Puts back the saved terminal settings if echo was off, restores the default action and raises
// the signal again, so the process ends as the signal would have ended it.
void RestoreTerminalAndExit(int sig)
{
    if (gEchoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

// One line from standard input; on a terminal without echo, after the prompt.
bool ReadSecretLine(const QString& prompt, QString& line)
{
    const bool terminal = isatty(fileno(stdin));
    std::string text;
    if (terminal) {
        Print(stderr, prompt);
#ifdef _WIN32
        HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        GetConsoleMode(in, &mode);
        // Echo is turned off for this one read, and the old console mode is put back whatever the
        // read returns.
        SetConsoleMode(in, mode & ~DWORD(ENABLE_ECHO_INPUT));
        const bool ok = bool(std::getline(std::cin, text));
        SetConsoleMode(in, mode);
#else
        ::tcgetattr(STDIN_FILENO, &gSavedTerminal);
        struct termios quiet = gSavedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL still echoes the Enter key, so later output starts on a new line even though the
        // typed text stays hidden.
        quiet.c_lflag |= ECHONL;
        // The handlers are installed and gEchoOff is set before echo goes off, so a Ctrl-C at any
        // point after that restores the terminal.
        auto oldInt = std::signal(SIGINT, RestoreTerminalAndExit);
        auto oldTerm = std::signal(SIGTERM, RestoreTerminalAndExit);
        gEchoOff = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        const bool ok = bool(std::getline(std::cin, text));
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
        gEchoOff = 0;
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
#endif
        if (!ok)
            return false;
    } else if (!std::getline(std::cin, text)) {
        return false;
    }
    // A trailing carriage return is dropped, so a CRLF line such as one piped from a Windows file
    // gives the same password.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = QString::fromStdString(text);
    return true;
}

int SetPassword()
{
    const bool terminal = isatty(fileno(stdin));
    QString password;
    if (!ReadSecretLine(QStringLiteral("Senha do banco de dados (usuário SYSDBA): "), password)) {
        Error(QStringLiteral("nenhuma senha foi lida da entrada padrão."));
        return kBadArguments;
    }
    if (password.isEmpty()) {
        Error(QStringLiteral("a senha não pode ser vazia; nada foi guardado."));
        return kBadArguments;
    }
    // Confirmation is asked only on a terminal; piped input is read once.
    if (terminal) {
        QString again;
        if (!ReadSecretLine(QStringLiteral("Repita a senha: "), again) || again != password) {
            Error(QStringLiteral("as senhas não conferem; nada foi guardado."));
            return kBadArguments;
        }
    }
    try {
        // A failure to store gives kRunFailed rather than kBadArguments: the arguments were fine.
        StoreDatabasePassword(password);
    } catch (const std::exception& e) {
        Error(ExceptionMessage(e));
        return kRunFailed;
    }
    Print(stdout, QStringLiteral("Senha guardada no chaveiro do sistema. Ela vale para as próximas conversões, "
                                 "a menos que a variável ISC_PASSWORD esteja definida.\n"));
    return kSuccess;
}

// --- The conversion --------------------------------------------------------------

int CountRows(TIBDatabase& db, const QString& table)
{
    // The count uses its own transaction, which is committed right after reading, apart from the
    // databases' default transactions.
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.Open();
    const int n = int(q.Fields(0).AsInteger());
    q.Close();
    t.Commit();
    return n;
}

// Every row read is accounted for: written, left out on purpose, or the one
// the run stopped at.
QString Conferencia(const TRunJournal& journal, const QString& source)
{
    const auto& tables = journal.Tables();
    // A table missing from the journal's list never started, so it has no counts to check.
    if (std::find(tables.begin(), tables.end(), source) == tables.end())
        return QStringLiteral("conferência: a conversão desta tabela não começou.");
    const TRunJournal::TTableCounts c = journal.Counts(source);
    QString line = QStringLiteral("conferência: %1 lidas = %2 gravadas + %3 não gravadas")
                       .arg(c.Read)
                       .arg(c.Written)
                       .arg(c.Skipped);
    // Whatever was read and is neither written nor skipped is the row the run stopped at. For
    // example, 100 read, 97 written and 2 skipped give 1 with an error.
    const int comErro = c.Read - c.Written - c.Skipped;
    if (comErro > 0)
        line += QStringLiteral(" + %1 com erro (a conversão parou nela)").arg(comErro);
    return line + u'.';
}

int Convert(const Arguments& args)
{
    // The destination checks of the window's "Converter", with its texts.
    if (args.Dest.trimmed().isEmpty()) {
        Print(stderr, QStringLiteral("O caminho do banco de dados está vazio!\n"));
        return kBadArguments;
    }
    if (!args.TablesGiven) {
        Error(QStringLiteral("informe as tabelas a converter com --tables (veja conversor --help)."));
        return kBadArguments;
    }
    const QStringList tables = SelectTables(args.Tables);
    if (tables.isEmpty())
        return kBadArguments;
    if (args.Source.trimmed().isEmpty()) {
        Error(QStringLiteral("informe o banco de dados de origem com --source (veja conversor --help)."));
        return kBadArguments;
    }
    // The code page of a destination that declares no character set.
    const QString codePage = args.CharsetDestinoGiven ? args.CharsetDestino : QStringLiteral("WIN1252");
    if (!TConnectionCharset::CodePage(codePage)) {
        Error(QStringLiteral("conjunto de caracteres \"%1\" desconhecido em --charset-destino. Use %2.")
                  .arg(codePage, TConnectionCharset::CodePageList()));
        return kBadArguments;
    }
    if (SameDatabaseFile(args.Source, args.Dest)) {
        Error(QStringLiteral("a origem e o destino são o mesmo arquivo: \"%1\".").arg(args.Dest));
        return kBadArguments;
    }

    // A dry run converts a copy, made before anything attaches the destination.
    std::optional<TDryRunCopy> simulacao;
    if (args.Simulate) {
        try {
            // If the copy cannot be made the run exits with 2. When it succeeds, destino points to
            // the copy, while the report folder below still uses args.Dest.
            simulacao.emplace(args.Dest);
        } catch (const std::exception& e) {
            Error(ExceptionMessage(e));
            return kBadArguments;
        }
    }
    const QString destino = simulacao ? simulacao->Path() : args.Dest;

    TIBDatabase ibdOrigem;
    TIBTransaction ibtTransacaoOrigem(&ibdOrigem);
    TIBDatabase ibdVantoro;
    TIBTransaction ibtTransacaoVantoro(&ibdVantoro);
    // The code page for NONE is set only on the destination connection.
    ibdVantoro.SetCodePageForNone(codePage);
    ibdOrigem.SetDefaultTransaction(&ibtTransacaoOrigem);
    ibdVantoro.SetDefaultTransaction(&ibtTransacaoVantoro);
    ApplyLogin(ibdOrigem);
    ApplyLogin(ibdVantoro);

    // Open both files as the window's "Abrir" buttons do.
    ibdOrigem.SetDatabaseName(args.Source);
    try {
        ibdOrigem.Open();
        // The source transaction starts only when the connection tests as connected. An open error
        // exits with 2 and names the source file.
        if (ibdOrigem.TestConnected())
            ibtTransacaoOrigem.SetActive(true);
    } catch (const std::exception& e) {
        Error(QStringLiteral("não foi possível abrir o banco de dados de origem \"%1\":\n%2")
                  .arg(args.Source, ExceptionMessage(e)));
        return kBadArguments;
    }
    ibdVantoro.SetDatabaseName(destino);
    try {
        // An open exception is printed but not returned on. The connection test below then
        // decides, so both a thrown error and a silent failure end in the same message and exit 2.
        ibdVantoro.Open();
    } catch (const std::exception& e) {
        Print(stderr, ExceptionMessage(e) + u'\n');
    }
    if (!ibdVantoro.TestConnected()) {
        Print(stderr, QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o "
                                     "arquivo selecionado é válido! \n"));
        return kBadArguments;
    }
    ibtTransacaoVantoro.SetActive(true);

    // The bare names are listed first; FEfetuaConversao selects only the entries whose value is
    // "S", added below for each chosen table.
    TStringList params;
    for (const char* name :
         {"CLIENTES", "FORNECEDORES", "GRUPOSPRODUTOS", "PRODUTOS", "CAMINHO BD DESTINO", "CAMINHO BD ORIGEM"})
        params.Add(QString::fromLatin1(name));
    for (const QString& t : tables)
        params.Add(t + QStringLiteral("=S"));
    if (args.PularRejeitados)
        params.Add(TClassesConversaoController::PularRejeitados + QStringLiteral("=S"));

    // The last argument tells the ui whether stderr is a terminal.
    TerminalUi ui(stderr, stdout, isatty(fileno(stderr)));
    std::optional<TRunReport> relatorio;
    try {
        // The folder is chosen from the real destination path and the current time, even in a dry
        // run, and its creation failing exits with 2 before anything is written.
        relatorio.emplace(TRunReport::ChooseFolder(args.Dest, args.Report, QDateTime::currentDateTime()),
                          TRunReport::TInfo{args.Source, args.Dest, args.Simulate, TRunReport::TablesOf(params)},
                          ui.Journal());
    } catch (const std::exception& e) {
        Error(QStringLiteral("o relatório da conversão não pôde ser criado: ") + ExceptionMessage(e));
        return kBadArguments;
    }
    std::optional<TSafetyCopy> copia;
    // A dry run works on a temporary copy: the destination itself is never touched.
    if (!args.SemCopia && !args.Simulate) {
        try {
            copia = MakeSafetyCopy(ibdVantoro, ibtTransacaoVantoro);
        } catch (const std::exception& e) {
            Error(ExceptionMessage(e) + QStringLiteral("\nA conversão não foi iniciada: nada foi alterado. Libere "
                                                       "espaço ou, se já tem uma cópia do destino, use --sem-copia."));
            return kBadArguments;
        }
        Print(stderr, copia->Note() + u'\n');
    }

    TClassesConversaoController controller;
    const bool ok =
        controller.FEfetuaConversao(params, ibdOrigem, ibtTransacaoOrigem, ibdVantoro, ibtTransacaoVantoro, ui);
    // The report is finished whether the run succeeded or not.
    relatorio->Finish(&ibdVantoro);

    // What each table holds now, asked of the databases themselves.
    const TRunJournal& journal = ui.Journal();
    // Selected tables are reported in the program's driver order. A source count that fails prints
    // an "unknown" text, while a destination count that fails is left out of the line.
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        if (!tables.contains(d.Param))
            continue;
        const QString& source = d.Requirements.SourceTable;
        QString line = d.Name + QStringLiteral(": ");
        try {
            line += QStringLiteral("%1 linhas lidas de %2").arg(CountRows(ibdOrigem, source)).arg(source);
        } catch (const std::exception&) {
            line += QStringLiteral("linhas lidas de %1 desconhecidas").arg(source);
        }
        const TRunJournal::TTableCounts counts = journal.Counts(source);
        // For example, 3 skipped with 1 rejected prints " (3 não gravadas, 1 recusada pelo
        // destino)".
        if (counts.Skipped > 0)
            line += QStringLiteral(" (%1 não %2%3)")
                        .arg(counts.Skipped)
                        .arg(counts.Skipped == 1 ? QStringLiteral("gravada") : QStringLiteral("gravadas"),
                             counts.Rejected == 0 ? QString()
                                                  : QStringLiteral(", %1 %2 pelo destino")
                                                        .arg(counts.Rejected)
                                                        .arg(counts.Rejected == 1 ? QStringLiteral("recusada")
                                                                                  : QStringLiteral("recusadas")));
        for (const TDestinationTable& dest : d.Requirements.DestinationTables) {
            try {
                line += (args.Simulate ? QStringLiteral("; %1 teria %2 linhas")
                                       : QStringLiteral("; %1 tem agora %2 linhas"))
                            .arg(dest.Name)
                            .arg(CountRows(ibdVantoro, dest.Name));
            } catch (const std::exception&) {
            }
        }
        Print(stdout, line + u'\n');
        // Adds a line per table that sums the adjusted values over their columns and lists each
        // column with its own count.
        const auto fitted = journal.FittedColumns(source);
        if (!fitted.empty()) {
            QStringList columns;
            int total = 0;
            for (const auto& [column, count] : fitted) {
                columns << QStringLiteral("%1 (%2)").arg(column).arg(count);
                total += count;
            }
            Print(stdout, QStringLiteral("  %1 %2 com caracteres que o destino não guarda, %3: %4\n")
                              .arg(total)
                              .arg(total == 1 ? QStringLiteral("valor ajustado") : QStringLiteral("valores ajustados"),
                                   columns.size() == 1 ? QStringLiteral("na coluna") : QStringLiteral("nas colunas"),
                                   columns.join(QStringLiteral(", "))));
        }
        Print(stdout, QStringLiteral("  ") + Conferencia(journal, source) + u'\n');
    }
    // The restore hint appears only after a failed run for which the safety copy was actually
    // made.
    if (!ok && copia && copia->Made)
        Print(stdout, copia->RestoreHint() + u'\n');
    Print(stdout, relatorio->TerminalLines().join(u'\n') + u'\n');
    return ok ? kSuccess : kRunFailed;
}

}  // namespace

int RunCommandLine(int argc, char* argv[])
{
    // The QCoreApplication must exist before app.arguments(); mid(1) drops the program name.
    QCoreApplication app(argc, argv);
    Arguments args;
    if (!Parse(app.arguments().mid(1), args))
        return kBadArguments;
    if (args.Help) {
        Print(stdout, QString::fromUtf8(kAjuda));
        return kSuccess;
    }
    if (args.SetPassword) {
        // Combining --set-password with any other option is refused, so a password run never
        // starts a conversion.
        if (args.SourceGiven || args.DestGiven || args.TablesGiven || args.ReportGiven || args.Simulate ||
            args.SemCopia || args.CharsetDestinoGiven || args.PularRejeitados) {
            Error(QStringLiteral("--set-password não se combina com as outras opções."));
            return kBadArguments;
        }
        return SetPassword();
    }
    // With none of the three main options given, the help goes to stderr and the exit code is 2,
    // unlike --help.
    if (!args.SourceGiven && !args.DestGiven && !args.TablesGiven) {
        Print(stderr, QString::fromUtf8(kAjuda));
        return kBadArguments;
    }
    try {
        return Convert(args);
    } catch (const std::exception& e) {
        // A failure outside the run's own error handling (starting the
        // destination transaction, for one).
        Print(stderr, ExceptionMessage(e) + u'\n');
        return kRunFailed;
    }
}
