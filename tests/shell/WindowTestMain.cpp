// The window tests run inside the program's own application object, so that a
// failure escaping an event handler meets the same general error report.
#include <gtest/gtest.h>

#include "shell/GuiApplication.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Offscreen unless asked otherwise (test discovery runs without the test environment).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
