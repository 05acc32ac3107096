// The manual page written from a help text laid out as conversor's.
#include <gtest/gtest.h>

#include "tools/ManualPage.h"

TEST(ManualPage, EachPartOfTheHelpBecomesItsPartOfThePage)
{
    const QString help = QStringLiteral(
        "Uso:\n"
        "  prog                 abre a janela\n"
        "  prog --fonte ARQUIVO [--simular]\n"
        "       [--pasta PASTA]\n"
        "\n"
        "Converte sem abrir a janela.\n"
        "\n"
        "Opções:\n"
        "  --fonte ARQUIVO   o banco de origem,\n"
        "                    um arquivo *.FDB.\n"
        "  --pular-rejeitados\n"
        "                    segue com --fonte=X.\n"
        "\n"
        ".ponto e \\barra no início.\n"
        "\n"
        "Código de saída:\n"
        "  0  sucesso;\n"
        "     nada mais.\n");
    const QString expected = QStringLiteral(
        ".\\\" Written from \"prog --help\" at build time; do not edit.\n"
        ".TH PROG 1 \"2026-12-17\" \"Prog 1.2\" \"Comandos do usu\\[u00E1]rio\"\n"
        ".nh\n"
        ".ad l\n"
        ".SH NOME\n"
        "prog \\- converte dados\n"
        ".SH SINOPSE\n"
        ".nf\n"
        "\\fBprog\\fR                 abre a janela\n"
        "\\fBprog\\fR \\fB\\-\\-fonte\\fR \\fIARQUIVO\\fR [\\fB\\-\\-simular\\fR]\n"
        "     [\\fB\\-\\-pasta\\fR \\fIPASTA\\fR]\n"
        ".fi\n"
        ".SH DESCRI\\[u00C7]\\[u00C3]O\n"
        ".PP\n"
        "Converte sem abrir a janela.\n"
        ".SH OP\\[u00C7]\\[u00D5]ES\n"
        ".TP\n"
        "\\fB\\-\\-fonte\\fR \\fIARQUIVO\\fR\n"
        "o banco de origem,\n"
        "um arquivo *.FDB.\n"
        ".TP\n"
        "\\fB\\-\\-pular\\-rejeitados\\fR\n"
        "segue com \\fB\\-\\-fonte\\fR=X.\n"
        ".PP\n"
        "\\&.ponto e \\ebarra no in\\[u00ED]cio.\n"
        ".SH C\\[u00D3]DIGO DE SA\\[u00CD]DA\n"
        ".TP\n"
        "\\fB0\\fR\n"
        "sucesso;\n"
        "nada mais.\n");
    const TManualHeader header{QStringLiteral("prog"), QStringLiteral("converte dados"), QStringLiteral("Prog 1.2"),
                               QStringLiteral("2026-12-17")};
    EXPECT_EQ(ManualPage(help, header).toStdString(), expected.toStdString());
}
