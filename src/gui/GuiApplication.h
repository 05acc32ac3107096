#pragma once

#include <QApplication>
#include <QTranslator>
#include <exception>

// The window program's application object. A failure that escapes an event
// handler ends at the general error report (a message box with the failure's
// text) instead of ending the program. Qt's own dialogs and buttons speak
// Brazilian Portuguese, as the program does, whatever the system's locale.
class GuiApplication : public QApplication {
public:
    GuiApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The general error report: an error box with the failure's text, shown
    // by the main window when there is one.
    static void ReportException(const std::exception& e);

private:
    QTranslator FTraducaoQt;  // Qt's texts in Portuguese (Debian: qt6-translations-l10n)
};

// Applies a visual style the program carries among its resources. Returns the
// empty text on success, else why it could not be applied; the application
// keeps its plain look then.
QString ApplyVisualStyle(QApplication& app, const QString& name);
