#include "gui/GuiApplication.h"

#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyleFactory>

#include "db/DatabaseError.h"
#include "gui/TelaPrincipal.h"
#include "run/ProgramVersion.h"

GuiApplication::GuiApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Conversor Lavrantino"));
    setApplicationVersion(ProgramVersion());
    // The desktop entry and the icon the package installs, by their names.
    setDesktopFileName(QStringLiteral("conversor-lavrantino"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("conversor-lavrantino")));
    // Without the translations Qt's own texts stay in English.
    if (FTraducaoQt.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FTraducaoQt);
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
    return false;
}

void GuiApplication::ReportException(const std::exception& e)
{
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
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível aplicar o estilo visual \"%1\": %2").arg(name, file.errorString());
    const QString sheet = QString::fromUtf8(file.readAll());
    // Style sheets are drawn most faithfully over Fusion on every platform.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    app.setStyleSheet(sheet);
    return {};
}
