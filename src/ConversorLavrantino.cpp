// Start-up of the program: the window without arguments, the command line with them.
#include <QMessageBox>

#include "cli/Cli.h"
#include "gui/GuiApplication.h"
#include "gui/TelaPrincipal.h"

namespace {

int RunWindowProgram(int argc, char* argv[])
{
    GuiApplication app(argc, argv);
    // A top-level Qt window has its own button on the task bar.
    const QString falhaEstilo = ApplyVisualStyle(app, QStringLiteral("Turquoise Gray"));
    if (!falhaEstilo.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Conversor Lavrantino"), falhaEstilo, QMessageBox::Ok);
        box.exec();
    }
    FPrincipal = new TFPrincipal;
    FPrincipal->show();
    FPrincipal->LembraEscolhas(TFPrincipal::PreferenciasDoPrograma());
    const int status = app.exec();
    delete FPrincipal;  // detaches both databases, rolling back what was left open
    return status;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1)
        return RunCommandLine(argc, argv);
    return RunWindowProgram(argc, argv);
}
