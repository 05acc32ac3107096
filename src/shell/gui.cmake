# The main window, start-up helpers and their resources: the only code that
# includes QtWidgets.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(conversor_gui STATIC
    TelaPrincipal.cpp TelaPrincipal.h
    DeletionQuestion.cpp DeletionQuestion.h
    GuiApplication.cpp GuiApplication.h
    LongMessageDialog.cpp LongMessageDialog.h
    OptionsDialog.cpp OptionsDialog.h
    ResultsDialog.cpp ResultsDialog.h
    RunClock.cpp RunClock.h
    WindowPictures.cpp WindowPictures.h
)
set_target_properties(conversor_gui PROPERTIES AUTOMOC ON)
set_source_files_properties(resources/TurquoiseGray.qss PROPERTIES QT_RESOURCE_ALIAS "Turquoise Gray.qss")
qt_add_resources(conversor_gui conversor_gui_estilos
    PREFIX /estilos
    FILES resources/TurquoiseGray.qss
)
target_link_libraries(conversor_gui PUBLIC conversor_shell Qt6::Widgets)
conversor_warnings(conversor_gui)
