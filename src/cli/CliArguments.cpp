/*
 * Turns the command-line words into a TCliArguments, and a --tables list into the controller's
 * parameter names. ParseCliArguments accepts value options as "--opt=value" or "--opt value", and
 * flags only without "=". FindTable matches a name against the drivers the controller registers.
 * CliTables resolves each listed name through FindTable, drops repeats and returns the result in
 * the order of TabelasDisponiveis.
 */
#include "cli/CliArguments.h"

#include "base/ConversionDriver.h"
#include "run/ClassesConversaoController.h"

namespace {

// The registered conversion a user's table name means, or nothing.
const TConversionDriver* FindTable(const QString& name)
{
    // The name is trimmed and lower-cased. Param is lower-cased too, but Name and the aliases are
    // compared as stored, so they match only if they are stored in lower case.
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

// The driver names for the error messages, in the controller's driver order.
QStringList KnownNames()
{
    QStringList names;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        names << d.Name;
    return names;
}

// Joins the names as a Portuguese list: {"a","b","c"} gives "a, b e c". A single name is returned
// alone, and an empty list gives an empty string.
QString JoinNames(const QStringList& names)
{
    if (names.size() <= 1)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
}

}  // namespace

bool ParseCliArguments(const QStringList& args, TCliArguments& out, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        QString value;
        bool hasValue = false;
        // Only a word starting with "--" is split, at its first "=": "--dest=x=y" gives the option
        // "--dest" and the value "x=y", because section(u'=', 1) keeps everything after the first
        // separator.
        if (a.startsWith(QLatin1String("--")) && a.contains(u'=')) {
            value = a.section(u'=', 1);
            a = a.section(u'=', 0, 0);
            hasValue = true;
        }
        // take refuses a second occurrence of the same option. Without an inline value it consumes
        // the next word, whatever it is, even one starting with "--", by advancing the loop's i.
        auto take = [&](QString& target, bool& given) {
            if (given) {
                error = QStringLiteral("a opção %1 foi informada mais de uma vez.").arg(a);
                return false;
            }
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    error = QStringLiteral("falta o valor da opção %1.").arg(a);
                    return false;
                }
                value = args.at(++i);
            }
            target = value;
            given = true;
            return true;
        };
        // Help is accepted even with an "=value" part. A flag below written with "=" fails its
        // !hasValue test and ends in the unknown-argument branch.
        if (a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("--ajuda")) {
            out.Help = true;
        } else if (a == QLatin1String("--version") && !hasValue) {
            out.Version = true;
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
        } else if (a == QLatin1String("--desfazer") && !hasValue) {
            out.Desfazer = true;
        } else if (a == QLatin1String("--recusar-se-apagar") && !hasValue) {
            out.RecusarSeApagar = true;
        } else if (a == QLatin1String("--sem-conferencia") && !hasValue) {
            out.SemConferencia = true;
        } else if (a == QLatin1String("--conferir") && !hasValue) {
            out.Conferir = true;
        } else if (a == QLatin1String("--set-password") && !hasValue) {
            out.SetPassword = true;
        } else {
            // The message quotes the word as typed, including any "=value", not the split option
            // name.
            error = QStringLiteral("argumento desconhecido \"%1\". Veja conversor --help.").arg(args.at(i));
            return false;
        }
    }
    return true;
}

QStringList CliTables(const QString& list, QString& error)
{
    const QStringList available = TClassesConversaoController::TabelasDisponiveis();
    const QString known = JoinNames(KnownNames() << QStringLiteral("all"));
    QStringList wanted;  // parameter names
    for (const QString& item : list.split(u',')) {
        const QString name = item.trimmed();
        // Empty items are skipped, so "clientes,,produtos" or a trailing comma is accepted.
        if (name.isEmpty())
            continue;
        // "all" or "todas" replaces whatever was gathered so far with every available table. Names
        // after it are still checked, so an unknown one still fails, but a table already in the
        // list is not added twice.
        if (name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0) {
            wanted = available;
            continue;
        }
        const TConversionDriver* d = FindTable(name);
        if (!d) {
            error = QStringLiteral("tabela desconhecida \"%1\". Use %2.").arg(name, known);
            return {};
        }
        if (!wanted.contains(d->Param))
            wanted << d->Param;
    }
    // A list made only of commas or blanks ends here.
    if (wanted.isEmpty()) {
        error = QStringLiteral("nenhuma tabela informada em --tables. Use %1.").arg(known);
        return {};
    }
    // The run order is the controller's; keep the list in that order too.
    QStringList ordered;
    // Example: "produtos,clientes" comes out in the order of TabelasDisponiveis. A wanted name
    // that is not in that list is dropped here.
    for (const QString& p : available)
        if (wanted.contains(p))
            ordered << p;
    return ordered;
}
