// The window tests run inside the program's own application object, so that a
// failure escaping an event handler meets the same general error report.
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gui/GuiApplication.h"

// Where the settings of this test process go (see main).
QString gPastaPreferencias;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Offscreen unless asked otherwise (test discovery runs without the test
    // environment; the run under Xvfb asks for xcb).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuiApplication app(argc, argv);
    // What the window remembers goes to a folder of this process: never the
    // settings of whoever runs the tests.
    QTemporaryDir preferencias;
    if (!preferencias.isValid())
        return 1;
    gPastaPreferencias = preferencias.path();
    for (QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope escopo : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(formato, escopo, gPastaPreferencias);
    return RUN_ALL_TESTS();
}
