/*
 * Runs the window program's event loop and turns any exception thrown inside an event handler into
 * an error shown to the user. It also loads a named style sheet from the resources.
 */
#include "shell/GuiApplication.h"

#include <QFile>
#include <QMessageBox>
#include <QStyleFactory>

#include "db/DatabaseError.h"
#include "shell/TelaPrincipal.h"

GuiApplication::GuiApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Conversor Lavrantino"));
}

bool GuiApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt cannot carry an exception through its event loop: stop it here.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportException(e);
    } catch (...) {
        ReportException(Exception(QStringLiteral("Erro inesperado.")));
    }
    // After an exception the event counts as unhandled, so false is returned.
    return false;
}

void GuiApplication::ReportException(const std::exception& e)
{
    // Once a main window is set, it shows the error; before that, a standalone critical message
    // box does.
    if (FPrincipal) {
        FPrincipal->PMostraExcecao(e);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Conversor Lavrantino"), ExceptionMessage(e),
                    QMessageBox::Ok);
    box.exec();
}

QString ApplyVisualStyle(QApplication& app, const QString& name)
{
    QFile file(QStringLiteral(":/estilos/") + name + QStringLiteral(".qss"));
    // Returns the failure text, or an empty string once the sheet is applied; if Fusion cannot be
    // created, the current style stays.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível aplicar o estilo visual \"%1\": %2").arg(name, file.errorString());
    const QString sheet = QString::fromUtf8(file.readAll());
    // Style sheets are drawn most faithfully over Fusion on every platform.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    app.setStyleSheet(sheet);
    return {};
}
